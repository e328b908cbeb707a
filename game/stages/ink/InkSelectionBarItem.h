#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/ui/EventHandlers.h"
#include "game/core/TutorialInkBottle.h"

// The tappable part of an ink bottle. A tap picks its ink: the check mark moves to it, the
// tools get its colour and the pick is reported to analytics. Exactly one item is selected at a
// time; the selected one listens for the next pick to let go of its check mark.
class InkSelectionBarItem : public engine::Component, public engine::ui::IPointerClickHandler, public TutorialInkBottle {
public:
    static constexpr const char* TYPE = "ink";
    static constexpr const char* RARITY = "common";
    static constexpr const char* UNLOCK_TYPE = "standard_free";

    InkSelectionBarItem() = default;
    InkSelectionBarItem(const InkSelectionBarItem& o);

    void Init(engine::Color a_color, const std::string& a_name);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnPointerClick(engine::ui::PointerEventData& e) override;

    void Select();
    void SendItemData();
    void Unselect();

    bool isSelected() const { return _isSelected; }
    bool isLastSelectedInkOnContourStep() const { return _isLastSelectedInkOnContourStep; }
    engine::Color color() const { return _color; }
    const std::string& inkName() const { return _name; }

    // The check mark: the image on the item's first child (taken when first woken if not set).
    engine::Ref<engine::GameObject> _checkMark;

private:
    engine::Routine SelectAgain(uint64_t picksAtShow);

    static inline uint64_t s_picks = 0;  // every selection of any item, to tell a newer pick

    engine::Color _color = engine::Color::white();
    std::string _name;
    bool _isSelected = false;
    bool _isLastSelectedInkOnContourStep = false;
};
