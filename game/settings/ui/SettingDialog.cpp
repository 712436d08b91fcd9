/*
 * Runs the settings page and the rename dialog. On the page a tap first changes the stored option,
 * then moves the matching bar and handle to the option's new value, so GameOptions decides and the
 * switches only show it. The notification switch also depends on the system's permission, which is
 * asked for asynchronously and may turn the option off later. The language entry opens a separate
 * phone page whose pick comes back to ChangeLanguage. The rename dialog checks a pending name
 * before it sends it, and closes when the stored nickname changes.
 */
#include "game/settings/ui/SettingDialog.h"

#include "data/observables/ObservableProperty.h"
#include "engine/core/GameObject.h"
#include "engine/l10n/Localization.h"
#include "engine/render/UrlOpener.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/components/WrappedSlider.h"
#include "engine/core/Log.h"
#include "foundation/eventbus/EngineEventBus.h"
#include "foundation/eventbus/EventRecords.h"
#include "game/kit/ui/TipManager.h"
#include "game/kit/HapticKit.h"
#include "game/social/ProfileRequests.h"
#include "game/app/LanguageList.h"
#include "game/app/LanguagePack.h"
#include "game/app/ui/NotifyService.h"
#include "game/phone/PhoneService.h"
#include "game/settings/ui/LanguagePhone.h"
#include "ui/dialogs/DialogUtil.h"
#include "ui/widgets/ButtonNode.h"
#include "game/app/GameData.h"
#include "game/app/GraphicsQuality.h"
#include "game/kit/AudioController.h"
#include "game/app/GameOptions.h"
#include "game/account/ui/AccountDialog.h"
#include "engine/base/Text.h"
#include "model/SocialMail.h"
#include "model/UserData.h"

namespace {

constexpr float kSwitchSeconds = 0.25f;

// The event is dropped silently when there is no bus object or it holds no bus.
void Publish(const auto& event) {
    if (EventBusObj* bus = EventBusObj::Instance(); bus && bus->MyEventBus) bus->MyEventBus->Publish(event);
}

// The fill sits inside the mask node, while the bar's own rectangle serves as the background. Mask
// and background start at the same size, 200 by 60.
WrappedSlider* MakeBar(engine::Transform* parent, const std::string& name) {
    auto* go = engine::GameObject::Create(name, parent);
    go->AddComponent<engine::ui::RectTransform>()->sizeDelta = {200, 60};
    auto* bar = go->AddComponent<WrappedSlider>();
    auto* mask = engine::GameObject::Create("mask", go->GetTransform());
    bar->rectMask = mask->AddComponent<engine::ui::RectTransform>();
    bar->rectMask->sizeDelta = {200, 60};
    bar->bgRect = go->GetComponent<engine::ui::RectTransform>();
    bar->fillImage = engine::GameObject::Create("fill", mask->GetTransform())->AddComponent<engine::ui::Image>();
    return bar;
}

engine::ui::RectTransform* MakeHandle(engine::Transform* parent, const std::string& name) {
    auto* rect = engine::GameObject::Create(name, parent)->AddComponent<engine::ui::RectTransform>();
    rect->sizeDelta = {60, 60};
    return rect;
}

// A tappable item of the page running `method`.
void MakeButton(engine::Transform* parent, const char* name, SettingDialog* d, void (SettingDialog::*method)()) {
    auto* go = engine::GameObject::Create(name, parent);
    go->AddComponent<engine::ui::RectTransform>()->sizeDelta = {300, 80};
    go->AddComponent<engine::ui::Image>();
    go->AddComponent<engine::ui::Button>()->onClick += engine::Delegate<void()>(d, method);
}

}  // namespace

SettingDialog* SettingDialog::Build(engine::GameObject* root) {
    auto* d = root->AddComponent<SettingDialog>();
    auto* t = root->GetTransform();
    d->musicSlider = MakeBar(t, "musicSlider");
    d->musicHandle = MakeHandle(t, "musicHandle");
    d->sfxSlider = MakeBar(t, "sfxSlider");
    d->sfxHandle = MakeHandle(t, "sfxHandle");
    d->vibrateSlider = MakeBar(t, "vibrateSlider");
    d->vibrateHandle = MakeHandle(t, "vibrateHandle");
    d->qualitySlider = MakeBar(t, "qualitySlider");
    d->qualityHandle = MakeHandle(t, "qualityHandle");
    d->notifySlider = MakeBar(t, "notifySlider");
    d->notifyHandle = MakeHandle(t, "notifyHandle");
    struct Item {
        const char* name;
        void (SettingDialog::*method)();
    };
    // Pairs each node name with the method its tap runs. A new item on the page needs a row here
    // and a method without parameters.
    for (const Item& item : {Item{"MusicBtn", &SettingDialog::SelectMusicBtnClick}, Item{"SfxBtn", &SettingDialog::SelectSfxBtnClick},
                             Item{"VibrateBtn", &SettingDialog::SelectVibrateBtnClick},
                             Item{"QualityBtn", &SettingDialog::SelectQualityBtnClick},
                             Item{"NotifyBtn", &SettingDialog::SelectNotifyBtnClick}, Item{"LanguageBtn", &SettingDialog::BtnLanguageClick},
                             Item{"PrivacyBtn", &SettingDialog::BtnPrivacyClick}, Item{"ServiceBtn", &SettingDialog::BtnServiceClick},
                             Item{"AccountBtn", &SettingDialog::BtnAccountClick}, Item{"DiscordBtn", &SettingDialog::BtnDiscord},
                             Item{"FaceBookBtn", &SettingDialog::BtnFaceBook}, Item{"BackBtn", &SettingDialog::BackBtnClick}})
        MakeButton(t, item.name, d, item.method);
    return d;
}

// Maps a switch to its bar. The result may be null, either because the reference is empty or
// because the value matches no case, so callers test it.
WrappedSlider* SettingDialog::Bar(Switch which) {
    switch (which) {
        case Switch::Music: return musicSlider.Get();
        case Switch::Sfx: return sfxSlider.Get();
        case Switch::Vibrate: return vibrateSlider.Get();
        case Switch::Quality: return qualitySlider.Get();
        case Switch::Notify: return notifySlider.Get();
    }
    return nullptr;
}

engine::ui::RectTransform* SettingDialog::Handle(Switch which) {
    switch (which) {
        case Switch::Music: return musicHandle.Get();
        case Switch::Sfx: return sfxHandle.Get();
        case Switch::Vibrate: return vibrateHandle.Get();
        case Switch::Quality: return qualityHandle.Get();
        case Switch::Notify: return notifyHandle.Get();
    }
    return nullptr;
}

// A missing bar reads as 0, the same as a switch that is off.
float SettingDialog::SwitchValue(Switch which) {
    auto* bar = Bar(which);
    return bar ? bar->value() : 0.0f;
}

float SettingDialog::HandleX(Switch which) {
    auto* handle = Handle(which);
    return handle ? handle->anchoredPosition.x : 0.0f;
}

// Sets a switch at once, without animation. The value runs from 0 for off to 1 for on and also
// scales the handle's way: 0 puts it at x = 0, 1 at HandleMoveDistance, 0.5 halfway. The handle's
// y is kept.
void SettingDialog::SetSwitch(Switch which, float value) {
    if (auto* bar = Bar(which)) bar->SetValue(value);
    if (auto* handle = Handle(which)) handle->anchoredPosition = {value * HandleMoveDistance, handle->anchoredPosition.y};
}

void SettingDialog::AnimateSwitch(Switch which, float value) {
    // An earlier sequence has to stop first, or two taps in a row would leave two tweens writing
    // to the same bar and handle.
    if (switchSequence) switchSequence->Kill();
    WrappedSlider* bar = Bar(which);
    engine::ui::RectTransform* handle = Handle(which);
    auto sequence = engine::tween::NewSequence();
    if (bar) {
        // The callbacks hold a reference instead of the raw pointer and test it on each call,
        // since they run in later frames. The getter gives the bar's present value, so a switch
        // stopped at 0.4 is read as 0.4 and not as 0 or 1.
        engine::Ref<WrappedSlider> barRef(bar);
        sequence->Join(engine::tween::ToFloat([barRef] { return barRef ? barRef->value() : 0.0f; },
                                              [barRef](const float& v) {
                                                  if (barRef) barRef->SetValue(v);
                                              },
                                              value, kSwitchSeconds)
                           ->SetLink(bar)
                           .shared_from_this());
    }
    if (handle) {
        engine::Ref<engine::ui::RectTransform> h(handle);
        // Moves the handle over the same time as the bar, so the two arrive together. Only x is
        // animated; y is read again at each step.
        sequence->Join(engine::tween::ToFloat([h] { return h ? h->anchoredPosition.x : 0.0f; },
                                              [h](const float& x) {
                                                  if (h) h->anchoredPosition = {x, h->anchoredPosition.y};
                                              },
                                              value * HandleMoveDistance, kSwitchSeconds)
                           ->SetLink(handle)
                           .shared_from_this());
    }
    engine::Ref<SettingDialog> self(this);
    // Sets the exact end value on both parts once the tweens are done, whatever the last step
    // left.
    sequence->SetLink(this).OnComplete([self, which, value] {
        if (self) self->SetSwitch(which, value);
    });
    // Kept so that the next tap or OnDestroy can kill it.
    switchSequence = sequence;
}

void SettingDialog::Awake() {
    if (EventBusObj* bus = EventBusObj::Instance(); bus && bus->MyEventBus)
        bus->MyEventBus->Subscribe<NotifySwitchChanged>(
            EventHandler<NotifySwitchChanged>(this, &SettingDialog::OnNotifySettingChangedEvent));
}

void SettingDialog::OnDestroy() {
    if (switchSequence) switchSequence->Kill();
    // The handler is built again from the same object and method as in Awake; the two must stay
    // alike for the bus to find the subscription. The bus itself may be gone by now, hence the
    // test.
    if (EventBusObj* bus = EventBusObj::Instance(); bus && bus->MyEventBus)
        bus->MyEventBus->Unsubscribe<NotifySwitchChanged>(
            EventHandler<NotifySwitchChanged>(this, &SettingDialog::OnNotifySettingChangedEvent));
}

void SettingDialog::OnNotifySettingChangedEvent(const NotifySwitchChanged&) { OnNotifySettingChanged(); }

void SettingDialog::OnNotifySettingChanged() {
    // The event only says that something changed: the value is read from GameOptions, and the
    // switch jumps there without animation.
    SetSwitch(Switch::Notify, GameOptions::Instance().notifyOn ? 1.0f : 0.0f);
}

void SettingDialog::OnApplicationFocus(bool focused) {
    // The player may have changed the permission in the system settings while the app was in the
    // background.
    if (focused) CheckNotifySetting();
}

void SettingDialog::CheckNotifySetting() {
    // With the option off there is nothing to withdraw, so the permission is not asked for. This
    // check never turns the option on.
    if (!GameOptions::Instance().notifyOn) return;
    // The system may have withdrawn the permission meanwhile: the switch follows it.
    [](engine::Ref<SettingDialog> self) -> engine::Task<void> {
        // The reference is a parameter and not a capture on purpose: parameters are copied into
        // the coroutine and survive the wait, while captures would be lost with the temporary
        // lambda.
        const bool granted = co_await NotifyService::Instance().GetPermissionAsync();
        // The option is read again because the player may have switched it off during the wait.
        if (granted || !GameOptions::Instance().notifyOn) co_return;
        // The option is saved and announced even if the dialog has gone meanwhile; only the direct
        // update below needs the dialog. That update also covers the case where no bus delivers
        // the event.
        GameOptions::Instance().SetNotifyOn(false);
        Publish(NotifySwitchChanged{});
        if (self) self->OnNotifySettingChanged();
    }(engine::Ref<SettingDialog>(this))
        .Forget();
}

void SettingDialog::Show() {
    // Does not hold up the page: the switches are set from the stored options right away, and a
    // permission found missing later corrects the notification switch.
    CheckNotifySetting();
    const GameOptions& o = GameOptions::Instance();
    SetSwitch(Switch::Music, o.bgmOn ? 1.0f : 0.0f);
    SetSwitch(Switch::Sfx, o.sfxOn ? 1.0f : 0.0f);
    SetSwitch(Switch::Vibrate, o.vibrateOn ? 1.0f : 0.0f);
    SetSwitch(Switch::Quality, o.IsHighQuality() ? 1.0f : 0.0f);
    SetSwitch(Switch::Notify, o.notifyOn ? 1.0f : 0.0f);
}

void SettingDialog::SelectMusicBtnClick() {
    GameOptions& o = GameOptions::Instance();
    // SetBgmOn comes first because the lines below work with the new value. With music on, the
    // option becomes false and the switch moves to 0.
    o.SetBgmOn(!o.bgmOn);
    AnimateSwitch(Switch::Music, o.bgmOn ? 1.0f : 0.0f);
    AudioController::Instance().ApplyBgmSwitch();
}

void SettingDialog::SelectSfxBtnClick() {
    GameOptions& o = GameOptions::Instance();
    o.SetSfxOn(!o.sfxOn);
    AnimateSwitch(Switch::Sfx, o.sfxOn ? 1.0f : 0.0f);
    // Carries the new state, so listeners need not read the options.
    Publish(SoundEffectsToggledEvent{o.sfxOn});
}

void SettingDialog::SelectVibrateBtnClick() {
    GameOptions& o = GameOptions::Instance();
    o.SetVibrateOn(!o.vibrateOn);
    AnimateSwitch(Switch::Vibrate, o.vibrateOn ? 1.0f : 0.0f);
    // Called whichever way the switch has gone, after the option is stored.
    HapticKit::Vibrate(50, HapticStyle::Soft);
}

void SettingDialog::SelectQualityBtnClick() {
    GameOptions& o = GameOptions::Instance();
    o.SetHighQuality(!o.IsHighQuality());
    // The tier comes from QualityLevel, so the option must be set before this line; otherwise the
    // old tier would be applied again.
    GraphicsQuality::Apply(static_cast<QualityTier>(o.QualityLevel()));
    AnimateSwitch(Switch::Quality, o.IsHighQuality() ? 1.0f : 0.0f);
}

void SettingDialog::SelectNotifyBtnClick() { SelectNotifyAsync().Forget(); }

engine::Task<void> SettingDialog::SelectNotifyAsync() {
    // The dialog can be destroyed during the wait below. The reference tells whether it is still
    // there before any member is used.
    engine::Ref<SettingDialog> self(this);
    // Without the permission the player is led to the system's request or settings meanwhile.
    NotifyService::Instance().CheckOfflineNotifySystemSetting().Forget();
    const bool granted = co_await NotifyService::Instance().GetPermissionAsync();
    if (!self) co_return;
    if (!granted) co_return;  // the switch stays; the check above shows the way to the permission
    GameOptions& o = GameOptions::Instance();
    // Flips the value as it stands after the wait, not as it was at the tap.
    o.SetNotifyOn(!o.notifyOn);
    self->AnimateSwitch(Switch::Notify, o.notifyOn ? 1.0f : 0.0f);
    // Runs after switching on and after switching off alike.
    NotifyService::Instance().RegisterPushToken();
}

void SettingDialog::BtnLanguageClick() {
    auto context = std::make_shared<LanguagePhoneContext>();
    context->Options.Selected = engine::Localization::CurrentLanguage();
    for (const auto& [code, name] : LanguageList::Instance().Languages) context->Options.Entries.push_back({code, name});
    // Captures nothing, so the pick does not depend on this dialog still being there.
    context->Options.OnSelect = [](const std::string& code) { ChangeLanguage(code); };
    // The template is registered on first use, so the page needs no setup elsewhere.
    if (!engine::Template::IsRegistered(LanguagePhone::kTemplate)) LanguagePhone::RegisterTemplate();
    PhoneService::Instance().dialogStack.ShowWithContext("LanguagePhone", context, static_cast<int32_t>(DialogShowOption::kToast));
}

// Returns false, with nothing changed, for a code the list does not offer. True means that the
// language was switched, even if its texts could not be reloaded.
bool SettingDialog::ChangeLanguage(const std::string& code) {
    if (!LanguageList::Instance().Languages.ContainsKey(code)) {
        engine::Log::Warning("settings: language \"" + code + "\" is not offered");
        return false;
    }
    engine::Localization::SetLanguage(code);
    DialogUtil::CloseAll();
    try {
        LanguagePack::ReloadLanguage();
    } catch (const std::exception& e) {
        // The language stays switched; the texts are those loaded before.
        engine::Log::Error(std::string("settings: language texts not reloaded: ") + e.what());
    }
    // Published last, after the language is set and the reload has been tried, so listeners that
    // refresh their texts find the newest ones there are. A reload that fails with a standard
    // exception does not stop it.
    Publish(EventChangeLanguage{});
    return true;
}

void SettingDialog::BtnPrivacyClick() { LegalLinks::OpenPrivacyPolicy(); }
void SettingDialog::BtnServiceClick() { LegalLinks::OpenTermsOfService(); }
void SettingDialog::BtnDiscord() { engine::UrlOpener::OpenURL(DiscordUrl); }
void SettingDialog::BtnFaceBook() { engine::UrlOpener::OpenURL(FacebookUrl); }
void SettingDialog::BtnAccountClick() { AccountDialog::Open(AccountDialogMode::Bind); }

// ---- rename

SettingRenameDialog* SettingRenameDialog::Build(engine::GameObject* root) {
    auto* d = root->AddComponent<SettingRenameDialog>();
    d->PlayerNameText = engine::GameObject::Create("PlayerNameText", root->GetTransform())->AddComponent<engine::ui::Text>();
    auto* input = engine::GameObject::Create("InputField", root->GetTransform());
    input->AddComponent<engine::ui::RectTransform>()->sizeDelta = {400, 80};
    d->InputFieldCom = input->AddComponent<engine::ui::InputField>();
    d->InputFieldCom->onEndEdit += engine::Delegate<void(const std::string&)>(d, &SettingRenameDialog::OnEndEdit);
    ui::AddButton(*root, "ContinueBtn", d, &SettingRenameDialog::ContinueClick);
    ui::AddButton(*root, "BackBtn", d, &SettingRenameDialog::BackBtnClick);
    return d;
}

// Counts UTF-16 units: 1 for a unit below 128, 2 for any other. "Ab1" measures 3, "é" measures 2,
// and a character outside the basic plane, such as most emoji, is two units and measures 4.
int32_t SettingRenameDialog::Measure(const std::string& name) {
    int32_t measure = 0;
    for (char16_t unit : engine::text::ToUtf16(name)) measure += unit < 128 ? 1 : 2;
    return measure;
}

void SettingRenameDialog::Awake() {
    // Watches the nickname for as long as the dialog lives; OnDestroy has to undo this with an
    // equal delegate.
    GameData::User().social->nickname.ViewRegister(
        engine::Delegate<void(std::string)>(this, &SettingRenameDialog::OnNicknameChanged), this);
    subscribed_ = true;
}

void SettingRenameDialog::OnDestroy() {
    // Skips the removal if Awake never ran, since nothing was registered then.
    if (subscribed_)
        GameData::User().social->nickname.ViewUnRegister(
            engine::Delegate<void(std::string)>(this, &SettingRenameDialog::OnNicknameChanged));
    subscribed_ = false;
}

// This is how a successful rename ends: ContinueClick leaves the dialog open, and the changed
// nickname closes it.
void SettingRenameDialog::OnNicknameChanged(std::string) { Close(); }

void SettingRenameDialog::Show() {
    // Starts from the present name, so continuing without an edit counts as no change.
    pendingName = GameData::User().social->nickname.Value();
    if (PlayerNameText) PlayerNameText->text = pendingName;
}

void SettingRenameDialog::ContinueClick() {
    // An unchanged name closes the dialog without a request, and comes before the other checks so
    // that a present name is never refused for its length or words.
    if (pendingName == GameData::User().social->nickname.Value()) {
        Close();
        return;
    }
    const int32_t measure = Measure(pendingName);
    auto& audio = AudioController::Instance();
    // Both limits are allowed values. A refused name shows a tip, plays the fail sound and leaves
    // the dialog open for another try.
    if (measure < kMinMeasure || measure > kMaxMeasure) {
        TipManager::ShowTip(engine::Localization::Format("label_ui_toast_input_num", kMinMeasure, kMaxMeasure));
        audio.PlayOneShotSfx("SFX_UI_Button_Fail");
        return;
    }
    if (SensitiveWords::Contains(pendingName)) {
        TipManager::ShowTip(engine::Localization::Get("tip_text_illegal"));
        audio.PlayOneShotSfx("SFX_UI_Button_Fail");
        return;
    }
    audio.PlayOneShotSfx("SFX_Pop_Bubble_Single_1");
    // Reached only by a changed name that passed both checks. The dialog is not closed here but
    // waits for the nickname to change.
    ProfileRequests::UpdateName(pendingName);
}
