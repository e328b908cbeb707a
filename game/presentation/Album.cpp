/*
 * Opens and closes the album screen on bus events and on its close button. The _shown flag makes a
 * repeated Show or Hide do nothing until the other has run. Show activates the widgets, then
 * animates panel, book and close button on separate timelines. Hide plays the way out, deactivates
 * the widgets and raises OnStartCanvasShowed. Tween completions hold Refs, so a widget destroyed
 * in the meantime is skipped.
 */
#include "game/presentation/Album.h"

#include "engine/core/Log.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiTweens.h"
#include "game/core/EventBus.h"

using engine::TransformTweens;
using engine::ui::UiTweens;

void Album::Awake() {
    if (auto* b = _closeButton.get()) b->onClick.AddListener<&Album::Hide>(this);
}

void Album::OnEnable() {
    // Show can arrive only while this component is enabled. It must therefore not sit on or under
    // the objects Hide deactivates, or the album could not be opened again by event.
    EventBus::OnAlbumShowed.Subscribe<&Album::Show>(this);
    EventBus::OnAlbumHided.Subscribe<&Album::Hide>(this);
}

void Album::OnDisable() {
    EventBus::OnAlbumShowed.Unsubscribe<&Album::Show>(this);
    EventBus::OnAlbumHided.Unsubscribe<&Album::Hide>(this);
    if (auto* b = _closeButton.get()) b->onClick.RemoveListener<&Album::Hide>(this);
}

void Album::Show() {
    if (_shown) return;
    _shown = true;
    auto* panel = _panel.get();
    auto* book = _album.get();
    auto* background = _background.get();
    if (panel) panel->gameObject()->SetActive(true);
    if (book) book->gameObject()->SetActive(true);
    if (background) background->gameObject()->SetActive(true);
    if (panel) {
        engine::Tweens::Kill(panel);
        engine::Ref<engine::ui::Image> bg = background;
        const float alpha = _showBackgroundAlphaValue;
        // The background starts to fade only once the panel has arrived: 0.35 seconds of slide
        // plus 0.25 of fade, complete at 0.6.
        UiTweens::AnchorPosX(panel, static_cast<float>(_showPanelXPos), 0.35f).OnComplete([bg, alpha] {
            if (auto* b = bg.get()) UiTweens::Fade(b, alpha, 0.25f);
        });
    }
    if (book) {
        engine::Tweens::Kill(book);
        const engine::Vector3 scale{_showAlbumScale.x, _showAlbumScale.y, 1};
        // The book waits 0.25 seconds, turns until 0.4 and scales until 0.5. Making it the
        // sequence's target lets the Kill calls on the book stop the whole chain, the wait
        // included.
        engine::Sequence::Create()
            .AppendInterval(0.25f)
            .Append(TransformTweens::LocalRotate(book, {0, 0, static_cast<float>(_showAlbumZRot)}, 0.15f))
            .Append(TransformTweens::Scale(book, scale, 0.1f))
            .SetTarget(book);
    }
    if (auto* b = _closeButton.get()) {
        auto* close = b->transform();
        engine::Tweens::Kill(close);
        // The button comes last: it starts at 0.75 seconds, when book and background are done,
        // overshoots to 1.1 at 1.0 and settles at 1.1 seconds. Hide leaves it at scale zero, so on
        // reopening it grows from nothing.
        engine::Sequence::Create()
            .AppendInterval(0.75f)
            .Append(TransformTweens::Scale(close, 1.1f, 0.25f))
            .Append(TransformTweens::Scale(close, 1.0f, 0.1f))
            .SetTarget(close);
    }
    engine::Log::Info("Album shown");
}

void Album::Hide() {
    if (!_shown) return;
    _shown = false;
    EventBus::OnSingleHapticCalled.Raise(HapticType::Selection);
    auto* book = _album.get();
    if (book) {
        // Stops an opening sequence still waiting or playing, which would otherwise turn and scale
        // the book back.
        engine::Tweens::Kill(book);
        TransformTweens::Scale(book, engine::Vector3{_hideAlbumScale.x, _hideAlbumScale.y, 1}, 0.1f);
    }
    if (auto* b = _closeButton.get()) {
        engine::Tweens::Kill(b->transform());
        TransformTweens::Scale(b->transform(), 0.0f, 0.1f);
    }
    if (auto* background = _background.get()) {
        engine::Ref<engine::ui::Image> bg = background;
        UiTweens::Fade(background, _hideBackgroundAlphaValue, 0.01f).OnComplete([bg] {
            if (auto* b = bg.get()) b->gameObject()->SetActive(false);
        });
    }
    // Has to stay below the Kill on the book, which would cancel it. It lasts as long as the
    // panel's slide, at whose end the book is deactivated.
    if (book) TransformTweens::LocalRotate(book, {0, 0, static_cast<float>(_hideAlbumZRot)}, 0.25f);
    if (auto* panel = _panel.get()) {
        engine::Tweens::Kill(panel);
        engine::Ref<engine::ui::RectTransform> panelRef = panel;
        engine::Ref<engine::ui::RectTransform> bookRef = book;
        // The start screen is called back only after the slide has ended and the widgets are off,
        // so the two do not overlap.
        UiTweens::AnchorPosX(panel, static_cast<float>(_hidePanelXPos), 0.25f).OnComplete([panelRef, bookRef] {
            if (auto* b = bookRef.get()) b->gameObject()->SetActive(false);
            if (auto* p = panelRef.get()) p->gameObject()->SetActive(false);
            engine::Log::Info("Album closed");
            EventBus::OnStartCanvasShowed.Raise();
        });
    } else {
        // With no panel there is no slide to wait for, but the start screen still has to return.
        EventBus::OnStartCanvasShowed.Raise();
    }
}
