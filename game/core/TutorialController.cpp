/*
 * Keeps one hand object and one current step, and places the hand from the scene record of that
 * step. Callers may first redirect a record to an item that exists only at run time, then advance.
 * The record must be changed before the advance, because NextStage() reads it just once, when the
 * step is shown.
 */
#include "game/core/TutorialController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Quaternion.h"
#include "game/core/TutorialInkBottle.h"
#include "game/core/TutorialTattooItem.h"

// Returns the first match, as a pointer into the vector, so it must not be kept across a change of
// the list.
TutorialStep* TutorialController::FindRecord(TutorialSteps step) {
    for (auto& r : m_tutorialStep)
        if (r.step == step) return &r;
    return nullptr;
}

// Does not advance anything: it shows `m_currentStep`, which the caller has already set. Without a
// record the hand stays as it was, though the step has moved on.
void TutorialController::NextStage() {
    TutorialStep* record = FindRecord(m_currentStep);
    if (!record) {
        engine::Log::Info("Can't find step with this stage name");
        return;
    }
    engine::Transform* hand = m_tutorialHand.get();
    if (!hand) return;
    hand->gameObject()->SetActive(true);
    if (engine::Transform* parent = record->stepParent.get()) hand->SetParent(parent, false);
    hand->SetLocalPosition({record->position.x, record->position.y, 0});
    hand->SetRotation(engine::Quaternion::Euler({0, 0, record->rotation}));
    hand->SetLocalScale({record->scale, record->scale, 1});
}

void TutorialController::MoveNextTutorialStep(TutorialSteps a_step) {
    // Steps compare by their enumeration values and may be skipped: at SelectTatto (3),
    // ChooseTatto (2) is ignored and SelectCountourColor (5) is accepted.
    if (a_step <= m_currentStep) return;
    m_currentStep = a_step;
    NextStage();
}

void TutorialController::MoveNextTutorialStep(TutorialSteps a_step, engine::Transform* a_transform) {
    engine::Transform* target = nullptr;
    if (a_transform) {
        for (TutorialTattooItem* item : a_transform->gameObject()->GetComponentsInChildren<TutorialTattooItem>(true)) {
            if (item->IsLockedForTutorial()) continue;
            // The item interface is not a component itself, so the cast crosses over to the
            // component that implements it to reach its transform.
            if (auto* c = dynamic_cast<engine::Component*>(item)) {
                target = c->transform();
                break;
            }
        }
    }
    // With no unlocked item, neither the record nor the current step changes.
    if (!target) {
        engine::Log::Error("Can't find opened packs");
        return;
    }
    if (TutorialStep* record = FindRecord(a_step)) record->stepParent = target;
    MoveNextTutorialStep(a_step);
}

void TutorialController::HideTutorialStep(TutorialSteps a_step) {
    // The step itself is kept, so asking for the same step again does not bring the hand back;
    // only a later one does.
    if (a_step != m_currentStep) return;
    if (engine::Transform* hand = m_tutorialHand.get()) hand->gameObject()->SetActive(false);
}

void TutorialController::SetParentToColorBottle(TutorialSteps a_step, engine::Transform* a_transform) {
    engine::Transform* target = nullptr;
    if (a_transform) {
        auto bottles = a_transform->gameObject()->GetComponentsInChildren<TutorialInkBottle>(true);
        if (!bottles.empty())
            if (auto* c = dynamic_cast<engine::Component*>(bottles.front())) target = c->transform();
    }
    if (!target) {
        engine::Log::Error("Can't find color bottle packs");
        return;
    }
    // Only the record changes. The hand moves when this step is next shown, so call this before
    // advancing to it.
    if (TutorialStep* record = FindRecord(a_step)) record->stepParent = target;
}

void TutorialController::ShowSelectTattoStep() {
    if (m_currentStep > TutorialSteps::ChooseTatto) return;
    m_currentStep = TutorialSteps::SelectTatto;
    NextStage();
}
