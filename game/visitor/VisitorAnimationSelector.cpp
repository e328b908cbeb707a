/*
 * Plays the visitor's animations on request from the event bus. Each request reaches Change while
 * the component is enabled; it drops some repeats, remembers the number and fires the matching
 * trigger on the animator that Awake found. The closing presentation takes a longer path: the pose
 * depends on the skin type and the tattooed area, both asked for over the bus at that moment.
 * Awake has to run before the first request, or there is no animator to receive the trigger.
 */
#include "game/visitor/VisitorAnimationSelector.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/scene3d/Animator.h"
#include "game/core/EventBus.h"

using engine::Animator;

// Triggers are addressed by the hash of their name, taken once here. The names must match the
// triggers in the visitor's state machine letter for letter.
VisitorAnimationSelector::VisitorAnimationSelector()
    : _walkToTable(Animator::StringToHash("WalkToTable")),
      _walkToSelectionTattooArea(Animator::StringToHash("WalkToSelectionTattooArea")),
      _sitDown(Animator::StringToHash("SitDown")),
      _sittingOnChair(Animator::StringToHash("SittingOnChair")),
      _standUp(Animator::StringToHash("StandUp")),
      _defaultFinalPose(Animator::StringToHash("DefaultFinalPose")),
      _showLeftSide(Animator::StringToHash("ShowLeftSide")),
      _showRightSide(Animator::StringToHash("ShowRightSide")),
      _showFrontSide(Animator::StringToHash("ShowFrontSide")),
      _showPartRightSide(Animator::StringToHash("ShowPartRightSide")),
      _idleEmotion(Animator::StringToHash("IdleEmotion")),
      _goodEmotion(Animator::StringToHash("GoodEmotion")),
      _badEmotion(Animator::StringToHash("BadEmotion")) {}

void VisitorAnimationSelector::Awake() {
    engine::Transform* t = transform();
    // Only the first child is looked at, so the animated model has to stay child 0 of the
    // visitor's root.
    if (t->childCount() > 0) _animator = t->GetChild(0)->gameObject()->GetComponent<Animator>();
    if (!_animator)
        engine::Log::Warning("Visitor '{}' has no animation state machine on its first child; its animations are not shown",
                             gameObject()->name());
}

void VisitorAnimationSelector::OnEnable() {
    EventBus::OnVisitorAnimChanged.Subscribe<&VisitorAnimationSelector::Change>(this);
}

void VisitorAnimationSelector::OnDisable() {
    EventBus::OnVisitorAnimChanged.Unsubscribe<&VisitorAnimationSelector::Change>(this);
}

void VisitorAnimationSelector::SetTrigger(int id) {
    // Without an animator the request ends here quietly; Awake has already logged the reason.
    if (Animator* a = _animator.get()) a->SetTrigger(id);
}

void VisitorAnimationSelector::Change(Animation animation) {
    const int number = static_cast<int>(animation);
    // Walking and sitting down play again when asked twice; poses and reactions do not.
    if (_currentAnimNumber >= 3 && number == _currentAnimNumber) return;
    _currentAnimNumber = number;
    switch (animation) {
        case Animation::WalkToTable: SetTrigger(_walkToTable); break;
        case Animation::WalkToSelectionTattooArea: SetTrigger(_walkToSelectionTattooArea); break;
        case Animation::SitDown: SetTrigger(_sitDown); break;
        case Animation::SittingOnChair: SetTrigger(_sittingOnChair); break;
        case Animation::Idle: SetTrigger(_idleEmotion); break;
        case Animation::Good: SetTrigger(_goodEmotion); break;
        case Animation::Bad: SetTrigger(_badEmotion); break;
        case Animation::StandUp: SetTrigger(_standUp); break;
        case Animation::Final_Presentation: SetFinalPose(); break;
    }
}

void VisitorAnimationSelector::SetFinalPose() {
    // With nobody to answer there is no pose to choose: the visitor keeps the one he has.
    const auto skinType = EventBus::OnVisitorSkinTypeNumberGetted.TryAsk();
    // Both answers are needed, since the same area number leads to different poses for different
    // skin types.
    const auto area = EventBus::OnTattooAreaNumberGetted.TryAsk();
    if (!skinType || !area) return;
    // 0 means that the area number is in neither case list, and no trigger is fired.
    if (const int trigger = FinalPoseTrigger(*skinType, *area)) SetTrigger(trigger);
}

// The two skin groups number their areas separately: 1 to 19 for type 0, 1 to 27 for the others.
// Area 9 gives the default pose for type 0 but the partial right side for type 1, and area 25
// gives type 0 no pose.
int VisitorAnimationSelector::FinalPoseTrigger(int skinTypeNumber, int areaNumber) const {
    if (skinTypeNumber == 0) {
        switch (areaNumber) {
            case 1: case 4: case 5: case 6: case 7: case 8: case 9: case 14: case 17: return _defaultFinalPose;
            case 2: case 12: case 13: case 18: case 19: return _showLeftSide;
            case 3: case 10: case 11: case 15: case 16: return _showRightSide;
            default: return 0;
        }
    }
    switch (areaNumber) {
        case 1: case 2: case 3: case 4: case 5: return _showLeftSide;
        case 6: case 7: case 8: case 15: case 16: case 17: return _showRightSide;
        case 9: case 10: case 25: return _showPartRightSide;
        case 11: case 12: case 13: case 14: case 23: case 24: case 26: case 27: return _defaultFinalPose;
        case 18: case 19: case 20: case 21: case 22: return _showFrontSide;
        default: return 0;
    }
}
