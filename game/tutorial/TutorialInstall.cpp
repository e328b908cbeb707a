#include "game/tutorial/TutorialInstall.h"

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/TutorialController.h"
#include "game/tutorial/TutorialHandArt.h"
#include "game/tutorial/TutorialHandTap.h"

namespace ui = engine::ui;

TutorialController* InstallTutorial(engine::GameObject& canvas) {
    engine::GameObject* root = engine::GameObject::Create("Tutorial", &canvas);
    root->SetActive(false);
    // The hand is the point it touches; the picture hangs from the fingertip under it.
    ui::RectTransform* hand = ui::RectTransform::Create("TutorialHand", root, {0.5f, 0.5f}, {0, 0}, {0, 0});
    const float scale = 1.15f;
    ui::RectTransform* picture = ui::RectTransform::Create("TutorialHandPicture", hand->gameObject(), {0.5f, 0.5f}, {0, 0},
                                                           {TutorialHandArt::WIDTH * scale, TutorialHandArt::HEIGHT * scale});
    picture->SetPivot(TutorialHandArt::FingertipPivot());
    auto* image = picture->gameObject()->AddComponent<ui::Image>();
    image->sprite = TutorialHandArt::Hand();
    image->raycastTarget = false;
    hand->gameObject()->AddComponent<TutorialHandTap>()->_picture = picture;
    hand->gameObject()->SetActive(false);

    auto* tutorial = root->AddComponent<TutorialController>();
    tutorial->m_tutorialHand = hand;
    // Fingertip positions under each step's parent (the pack, the tattoo, the confirm button, the
    // bottle, the apply button). The hand leans in from the lower right, clear of what it shows;
    // on a bottle it is smaller, to fit inside the bar's scroll view that clips it; at the two
    // buttons it reaches down from above, clear of the banner and of the bar.
    const float fromBelow = 25, fromAbove = 155;
    tutorial->m_tutorialStep = {
        {nullptr, {55, -30}, fromBelow, 1, TutorialSteps::ChoosePack},
        {nullptr, {35, -35}, fromBelow, 1, TutorialSteps::ChooseTatto},
        {nullptr, {215, 70}, fromAbove, 1, TutorialSteps::SelectTatto},
        {nullptr, {10, 25}, fromBelow, 0.7f, TutorialSteps::SelectBottle},
        {nullptr, {150, 20}, fromAbove, 1, TutorialSteps::SelectCountourColor},
    };
    root->SetActive(true);
    return tutorial;
}
