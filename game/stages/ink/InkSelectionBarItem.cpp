#include "game/stages/ink/InkSelectionBarItem.h"

#include "engine/core/Log.h"
#include "engine/routine/Wait.h"
#include "game/analytics/AppMetricaEventSender.h"
#include "game/core/EventBus.h"

InkSelectionBarItem::InkSelectionBarItem(const InkSelectionBarItem& o)
    : engine::Component(o), _checkMark(o._checkMark), _color(o._color), _name(o._name) {}

void InkSelectionBarItem::Init(engine::Color a_color, const std::string& a_name) {
    _color = a_color;
    _name = a_name;
}

void InkSelectionBarItem::Awake() {
    if (!_checkMark && gameObject()->childCount() > 0) _checkMark = gameObject()->child(0);
    if (engine::GameObject* mark = _checkMark.get()) mark->SetActive(_isSelected);
}

void InkSelectionBarItem::OnEnable() {
    // Shown again for the painting step: the contour's ink comes back selected and announced.
    if (_isLastSelectedInkOnContourStep) {
        _isLastSelectedInkOnContourStep = false;
        StartCoroutine(SelectAgain(s_picks));
    }
}

engine::Routine InkSelectionBarItem::SelectAgain(uint64_t picksAtShow) {
    co_await engine::Wait(0.75);
    // A pick the player made meanwhile stands; bringing the old ink back would overrule it.
    if (s_picks != picksAtShow || _isSelected) co_return;
    Select();
    SendItemData();
}

void InkSelectionBarItem::OnDisable() {
    if (_isSelected) {
        Unselect();
        _isLastSelectedInkOnContourStep = true;
    }
}

void InkSelectionBarItem::OnDestroy() {
    // The unselect handler outlives the disable only while selected; never leave it behind.
    while (EventBus::OnInkBarItemUnselected.Unsubscribe<&InkSelectionBarItem::Unselect>(this)) {
    }
}

void InkSelectionBarItem::OnPointerClick(engine::ui::PointerEventData&) {
    if (_isSelected) return;
    Select();
    SendItemData();
}

void InkSelectionBarItem::Select() {
    ++s_picks;
    _isSelected = true;
    if (engine::GameObject* mark = _checkMark.get()) mark->SetActive(true);
    engine::Log::Info("Ink chosen: {}", _name);
    EventBus::OnSingleHapticCalled.Raise(HapticType::Selection);
    EventBus::OnInkBarItemUnselected.Raise();
    EventBus::OnScrollTooltipHided.Raise();
    EventBus::OnToolInkChanged.Raise(_color);
    // Subscribed only now, so the raise above let go of the previous item and not of this one.
    EventBus::OnInkBarItemUnselected.Subscribe<&InkSelectionBarItem::Unselect>(this);
    EventBus::OnFirstInkSelected.Raise();
}

void InkSelectionBarItem::Unselect() {
    EventBus::OnInkBarItemUnselected.Unsubscribe<&InkSelectionBarItem::Unselect>(this);
    _isSelected = false;
    if (engine::GameObject* mark = _checkMark.get()) mark->SetActive(false);
}

void InkSelectionBarItem::SendItemData() {
    AppMetricaEventSender* sender = AppMetricaEventSender::Instance();
    if (!sender) return;
    ParamMap item{{"name", _name}, {"rarity", RARITY}, {"unlock_type", UNLOCK_TYPE}};
    sender->SendItemSelectEvent(ParamMap{{TYPE, item}});
}
