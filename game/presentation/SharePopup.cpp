/*
 * Runs the popup that shares one photo or copies it into the device gallery. An event on the bus
 * opens it with a call path and a photo number, and both stay stored after it closes, so the
 * button handlers can close the popup first and still find the photo. Each action builds the path
 * from the number and checks the file before using it. Saving goes through a permission check that
 * may finish later in a callback, and both routes end in the same save step. A completed share or
 * save is reported to analytics, while a missing photo, refused access or a failed save ends in a
 * short message.
 */
#include "game/presentation/SharePopup.h"

#include <system_error>

#include "engine/core/Log.h"
#include "engine/platform/ShareSheet.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiTweens.h"
#include "game/analytics/AppMetricaEventSender.h"
#include "game/core/EnumNames.h"
#include "game/core/EventBus.h"
#include "game/core/LevelPrefs.h"
#include "game/presentation/PhotoFiles.h"

using engine::TransformTweens;
using engine::ui::UiTweens;

namespace {
// The error_code overload makes a failed lookup count as a missing photo instead of throwing. A
// folder with the photo's name also counts as missing, since only regular files pass.
bool PhotoExists(const std::filesystem::path& p) {
    std::error_code ec;
    return std::filesystem::is_regular_file(p, ec);
}
}  // namespace

std::string SharePopup::GalleryFileName(int photoNumber) { return "My_" + std::to_string(photoNumber) + "Tattoo.png"; }

void SharePopup::Awake() {
    // The button is taken from the same object as the rect that gets scaled, so the scene needs to
    // set only the rect. Without a rect or a button on it, the close listener is skipped.
    if (auto* rt = _closeButtonRect.get()) _closeButton = rt->gameObject()->GetComponent<engine::ui::Button>();
    if (auto* b = _closeButton.get()) b->onClick.AddListener<&SharePopup::Hide>(this);
    if (auto* b = _shareButton.get()) b->onClick.AddListener<&SharePopup::Share>(this);
    if (auto* b = _saveToGalleryButton.get()) b->onClick.AddListener<&SharePopup::SaveToGallery>(this);
}

void SharePopup::OnEnable() { EventBus::OnSharePopupShowed.Subscribe<&SharePopup::Show>(this); }

void SharePopup::OnDisable() {
    EventBus::OnSharePopupShowed.Unsubscribe<&SharePopup::Show>(this);
    if (auto* b = _closeButton.get()) b->onClick.RemoveListener<&SharePopup::Hide>(this);
    if (auto* b = _shareButton.get()) b->onClick.RemoveListener<&SharePopup::Share>(this);
    if (auto* b = _saveToGalleryButton.get()) b->onClick.RemoveListener<&SharePopup::SaveToGallery>(this);
}

void SharePopup::Show(CallPath callPath, int photoNumber) {
    if (engine::GameObject* bg = _background.get()) bg->SetActive(true);
    _callPath = callPath;
    _photoNumber = photoNumber;
    if (auto* popup = _popup.get()) {
        popup->gameObject()->SetActive(true);
        // Ends a closing tween that is still running; otherwise it would go on shrinking the popup
        // and deactivate it at its end. SetTarget below ties the new sequence to the popup so that
        // a later Kill can find it.
        engine::Tweens::Kill(popup);
        engine::Sequence::Create()
            .Append(TransformTweens::Scale(popup, 1.1f, 0.2f))
            .Append(TransformTweens::Scale(popup, 1.0f, 0.1f))
            .SetTarget(popup);
    }
    if (auto* close = _closeButtonRect.get()) {
        engine::Tweens::Kill(close);
        engine::Sequence::Create()
            .Append(TransformTweens::Scale(close, 1.1f, 0.25f))
            .Append(TransformTweens::Scale(close, 1.0f, 0.1f))
            .SetTarget(close);
    }
    engine::Log::Info("Share popup shown for photo {} ({})", photoNumber, EnumName(callPath));
}

void SharePopup::Hide() {
    EventBus::OnSingleHapticCalled.Raise(HapticType::Selection);
    if (auto* close = _closeButtonRect.get()) {
        engine::Tweens::Kill(close);
        TransformTweens::Scale(close, 0.0f, 0.1f);
    }
    if (engine::GameObject* bg = _background.get()) bg->SetActive(false);
    if (auto* popup = _popup.get()) {
        engine::Tweens::Kill(popup);
        engine::Ref<engine::ui::RectTransform> ref = popup;
        // The popup stays active until it has shrunk to zero, because deactivating it at once
        // would cut the animation off. The callback holds a Ref and checks it, as the popup may be
        // gone by then.
        TransformTweens::Scale(popup, 0.0f, 0.1f).OnComplete([ref] {
            if (auto* p = ref.get()) p->gameObject()->SetActive(false);
        });
    }
}

void SharePopup::Share() {
    Hide();
    const auto photo = PhotoFiles::PathOf(_photoNumber);
    if (!PhotoExists(photo)) {
        engine::Log::Warning("Share: the photo {} is missing; nothing is shared", photo.filename().string());
        ShowMessage(MISSING_MESSAGE);
        return;
    }
    engine::ShareSheet sheet;
    sheet.AddFile(photo).SetSubject(SHARE_SUBJECT).SetText(SHARE_TEXT);
    // When the sheet reports false, the method ends without a message and without an analytics
    // event.
    if (!sheet.Share()) return;
    engine::Log::Info("Photo shared: {}", photo.filename().string());
    SendFaceChartData(true);
}

void SharePopup::SaveToGallery() {
    Hide();
    EventBus::OnSingleHapticCalled.Raise(HapticType::Selection);
    const auto photo = PhotoFiles::PathOf(_photoNumber);
    if (!PhotoExists(photo)) {
        engine::Log::Warning("Save to gallery: the photo {} is missing; nothing is saved", photo.filename().string());
        ShowMessage(MISSING_MESSAGE);
        return;
    }
    switch (engine::Gallery::permission()) {
        case engine::GalleryPermission::Granted: SaveGranted(photo); break;
        case engine::GalleryPermission::Denied:
            engine::Log::Info("Save to gallery: photo access is denied; nothing is saved");
            ShowMessage(DENIED_MESSAGE);
            break;
        case engine::GalleryPermission::ShouldAsk: {
            // Not asked yet: ask once, and save when the player allows it.
            _pendingPhotoNumber = _photoNumber;
            // The answer can arrive after this popup has been destroyed, so the callback goes
            // through a checked Ref rather than a bare this.
            engine::Ref<SharePopup> self = this;
            engine::Gallery::RequestPermission(engine::OwnedCallback<engine::GalleryPermission>(
                [self](engine::GalleryPermission answer) {
                    if (SharePopup* p = self.get()) p->OnPermissionAnswer(answer);
                },
                this));
            engine::Log::Info("Save to gallery: asking for photo access");
            break;
        }
    }
}

void SharePopup::OnPermissionAnswer(engine::GalleryPermission answer) {
    if (answer != engine::GalleryPermission::Granted) {
        engine::Log::Info("Save to gallery: photo access was refused; nothing is saved");
        ShowMessage(DENIED_MESSAGE);
        return;
    }
    // The path comes from the number stored when access was requested, since Show may have
    // replaced the current one meanwhile. The file is checked again because it may have
    // disappeared during the wait.
    const auto photo = PhotoFiles::PathOf(_pendingPhotoNumber);
    if (!PhotoExists(photo)) {
        ShowMessage(MISSING_MESSAGE);
        return;
    }
    const int shown = _photoNumber;
    // SaveGranted names the gallery copy from _photoNumber, so the requested number is swapped in
    // for the call. If photo 4 was waiting and the popup now shows 9, the copy is My_4Tattoo.png
    // and 9 is put back afterwards.
    _photoNumber = _pendingPhotoNumber;
    SaveGranted(photo);
    _photoNumber = shown;
}

void SharePopup::SaveGranted(const std::filesystem::path& photo) {
    const auto result = engine::Gallery::SaveImageToGallery(photo, ALBUM_NAME, GalleryFileName(_photoNumber));
    // The save result carries its own permission, so a refusal at this point gets the access
    // message and not the general failure one.
    if (result.permission != engine::GalleryPermission::Granted) {
        ShowMessage(DENIED_MESSAGE);
        return;
    }
    if (!result.saved) {
        ShowMessage(NOT_SAVED_MESSAGE);
        return;
    }
    engine::Log::Info("Photo saved to gallery: {}", result.destination.string());
    ShowMessage(SAVED_MESSAGE);
    SendFaceChartData(false);
}

void SharePopup::SendFaceChartData(bool isShare) {
    auto* sender = AppMetricaEventSender::Instance();
    if (!sender) return;
    const int level = engine::PlayerPrefs::GetInt(LevelPrefs::LEVEL_NUMBER_KEY, LevelPrefs::DEFAULT_LEVEL_NUMBER);
    ParamMap inner;
    inner.Set(isShare ? "Share" : "Save", "success");
    ParamMap info;
    // Nests the result under the stored level number: at level 7 a share sends "7_Tattoo" holding
    // "Share" set to "success".
    info.Set(std::to_string(level) + "_Tattoo", inner);
    sender->SendShareDataEvent(_callPath, info);
}

void SharePopup::ShowMessage(const char* text) {
    engine::ui::Text* message = _messageText.get();
    if (!message) return;
    message->SetText(text);
    message->gameObject()->SetActive(true);
    // A fade left from an earlier message would keep dimming the new text, so it is killed before
    // alpha returns to 1. The text then holds for 2.2 and fades over 0.6, reaching zero at 2.8;
    // the object itself stays active.
    engine::Tweens::Kill(message);
    message->SetAlpha(1);
    UiTweens::Fade(message, 0.0f, 0.6f).SetDelay(2.2f);
    if (engine::ui::Graphic* backing = _messageBacking.get()) {
        engine::Tweens::Kill(backing);
        backing->SetAlpha(0.85f);
        UiTweens::Fade(backing, 0.0f, 0.6f).SetDelay(2.2f);
    }
}
