/*
 * Opens an album photo large when the event bus asks for it and closes it again, moving three
 * pieces side by side: the frame, the dimmer behind it and the share button. Awake finds the
 * buttons on the objects the scene settings point to, OnEnable subscribes Show, and Show keeps the
 * photo's number for a later Share. Show and Close both stop a piece's running tweens before
 * starting their own, so a quick closing or reopening takes over from wherever the piece stands.
 */
#include "game/presentation/AlbumPhotoPresentationPopup.h"

#include "engine/core/Log.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiTweens.h"
#include "game/core/EventBus.h"

using engine::TransformTweens;
using engine::ui::UiTweens;

void AlbumPhotoPresentationPopup::Awake() {
    if (auto* rt = _shareButton.get()) _share = rt->gameObject()->GetComponent<engine::ui::Button>();
    if (auto* area = _closeArea.get()) _close = area->gameObject()->GetComponent<engine::ui::Button>();
    if (auto* b = _share.get()) b->onClick.AddListener<&AlbumPhotoPresentationPopup::Share>(this);
    if (auto* b = _close.get()) {
        b->onClick.AddListener<&AlbumPhotoPresentationPopup::Close>(this);
        // The dimmer refuses taps until Show has faded it in, so a quick second tap does not close
        // a photo that is still opening.
        b->SetInteractable(false);
    }
    if (auto* b = _closeButton.get()) b->onClick.AddListener<&AlbumPhotoPresentationPopup::Close>(this);
}

void AlbumPhotoPresentationPopup::OnEnable() {
    EventBus::OnAlbumPhotoPresentationPopupShowed.Subscribe<&AlbumPhotoPresentationPopup::Show>(this);
}

void AlbumPhotoPresentationPopup::OnDisable() {
    EventBus::OnAlbumPhotoPresentationPopupShowed.Unsubscribe<&AlbumPhotoPresentationPopup::Show>(this);
    if (auto* b = _share.get()) b->onClick.RemoveListener<&AlbumPhotoPresentationPopup::Share>(this);
    if (auto* b = _close.get()) b->onClick.RemoveListener<&AlbumPhotoPresentationPopup::Close>(this);
    if (auto* b = _closeButton.get()) b->onClick.RemoveListener<&AlbumPhotoPresentationPopup::Close>(this);
    // The share button's pulse loops without end, so nothing but an explicit kill stops it.
    if (auto* rt = _shareButton.get()) engine::Tweens::Kill(rt);
}

bool AlbumPhotoPresentationPopup::closeAreaAcceptsTaps() const {
    auto* b = _close.get();
    return b && b->interactable();
}

void AlbumPhotoPresentationPopup::Show(std::shared_ptr<engine::Sprite> photo, int photoNumber) {
    if (auto* image = _photo.get()) image->sprite = std::move(photo);
    _photoNumber = photoNumber;
    auto* popup = _popup.get();
    auto* area = _closeArea.get();
    if (popup) popup->gameObject()->SetActive(true);
    if (area) area->gameObject()->SetActive(true);
    if (popup) {
        // A closing tween still under way would switch the frame off at its end, just after this
        // call switched it on.
        engine::Tweens::Kill(popup);
        engine::Sequence::Create()
            .Append(TransformTweens::Scale(popup, 1.1f, 0.25f))
            .Append(TransformTweens::Scale(popup, 1.0f, 0.1f))
            .SetTarget(popup);
    }
    if (area) {
        engine::Tweens::Kill(area);
        engine::Ref<engine::ui::Button> close = _close;
        // The reference is resolved again when the fade ends, as the button may be gone by then.
        UiTweens::Fade(area, _showCloseAreaAlphaValue, 0.25f).OnComplete([close] {
            if (auto* b = close.get()) b->SetInteractable(true);
        });
    }
    if (auto* share = _shareButton.get()) {
        engine::Tweens::Kill(share);
        engine::Ref<engine::ui::RectTransform> ref = share;
        // Waits 0.25 s while the frame grows, then grows itself for 0.25 s. The endless pulse
        // starts only at 0.5 s because both tweens drive the same scale.
        engine::Sequence::Create()
            .AppendInterval(0.25f)
            .AppendCallback([] { EventBus::OnSingleHapticCalled.Raise(HapticType::Selection); })
            .Append(TransformTweens::Scale(share, 1.0f, 0.25f))
            .AppendCallback([ref] {
                if (auto* s = ref.get())
                    TransformTweens::PunchScale(s, {0.1f, 0.1f, 0}, 1.0f, 1, 1.0f).SetLoops(-1, engine::LoopType::Restart);
            })
            .SetTarget(share);
    }
    engine::Log::Info("Album photo {} opened", photoNumber);
}

void AlbumPhotoPresentationPopup::Close() {
    EventBus::OnSingleHapticCalled.Raise(HapticType::Selection);
    if (auto* b = _close.get()) b->SetInteractable(false);
    if (auto* area = _closeArea.get()) {
        // Closing early through the close button must drop the fade-in, whose completion would
        // make the dimmer tappable again.
        engine::Tweens::Kill(area);
        engine::Ref<engine::ui::Image> ref = area;
        UiTweens::Fade(area, _hideCloseAreaAlphaValue, 0.15f).OnComplete([ref] {
            if (auto* a = ref.get()) a->gameObject()->SetActive(false);
        });
    }
    if (auto* share = _shareButton.get()) {
        engine::Tweens::Kill(share);
        TransformTweens::Scale(share, 0.0f, 0.15f);
    }
    if (auto* popup = _popup.get()) {
        engine::Tweens::Kill(popup);
        engine::Ref<engine::ui::RectTransform> ref = popup;
        // The frame goes inactive only after it has shrunk; doing it at once would hide the 0.15 s
        // animation.
        TransformTweens::Scale(popup, 0.0f, 0.15f).OnComplete([ref] {
            if (auto* p = ref.get()) p->gameObject()->SetActive(false);
        });
    }
}

void AlbumPhotoPresentationPopup::Share() {
    EventBus::OnSingleHapticCalled.Raise(HapticType::Selection);
    EventBus::OnSharePopupShowed.Raise(SharePopupCallPath::album, _photoNumber);
}
