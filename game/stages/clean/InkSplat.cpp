/*
 * Stamps an ink blot by painting for a moment through a randomly chosen splat mask. Each
 * OnInkSplatPainted event starts one Stamp coroutine, which picks the shape, switches brush and
 * mask on together and turns both off 0.2 s later.
 */
#include "game/stages/clean/InkSplat.h"

#include "engine/core/ForcedDraws.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/routine/Wait.h"
#include "game/core/EventBus.h"

void InkSplat::OnEnable() { EventBus::OnInkSplatPainted.Subscribe<&InkSplat::PaintSplat>(this); }

// A stamp may be under way, so brush and mask are switched off here too and can't stay on.
void InkSplat::OnDisable() {
    EventBus::OnInkSplatPainted.Unsubscribe<&InkSplat::PaintSplat>(this);
    if (engine::SphereBrush* brush = _hitNearby.get()) brush->SetEnabled(false);
    if (engine::PaintMask* mask = _mask.get()) mask->gameObject()->SetActive(false);
}

void InkSplat::PaintSplat() {
    if (_splat.empty() || !_mask || !_hitNearby) {
        engine::Log::Warning("Ink splat: no splat shapes or brush; the spill leaves no mark");
        return;
    }
    StartCoroutine(Stamp());
}

engine::Routine InkSplat::Stamp() {
    // The upper bound is exclusive; PaintSplat has already made sure the list isn't empty.
    const int i = engine::ForcedDraws::Exclusive("splat", 0, static_cast<int>(_splat.size()));
    if (engine::PaintMask* mask = _mask.get()) mask->SetTexture(_splat[static_cast<size_t>(i)]);
    co_await engine::Wait(0.1);
    // References are fetched again after each wait, since their objects may have gone meanwhile.
    engine::SphereBrush* brush = _hitNearby.get();
    if (brush) brush->gameObject()->SetActive(true);
    if (engine::PaintMask* mask = _mask.get()) mask->gameObject()->SetActive(true);
    if (brush) {
        brush->SetEnabled(true);
        brush->Paint();
    }
    co_await engine::Wait(0.2);
    if (engine::SphereBrush* b = _hitNearby.get()) b->SetEnabled(false);
    if (engine::PaintMask* mask = _mask.get()) mask->gameObject()->SetActive(false);
}
