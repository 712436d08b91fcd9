#pragma once
// The settings app of the phone: the music, sound, vibration, quality and notification switches
// (stored by the game options), the language choice, the account dialog, the legal pages and the
// community links; and the rename app, whose request the server answers by changing the
// nickname (which closes it).
#include <cstdint>
#include <string>

#include "engine/core/Ref.h"
#include "engine/tasks/Task.h"
#include "game/phone/PhoneDialog.h"
#include "game/app/SoundEffectsToggledEvent.h"

class WrappedSlider;
struct NotifySwitchChanged;
namespace engine::ui {
class InputField;
class RectTransform;
class Text;
}  // namespace engine::ui
namespace engine::tween {
class Sequence;
}


class SettingDialog : public PhoneDialog {
public:
    enum class Switch : int32_t { Music, Sfx, Vibrate, Quality, Notify };

    engine::Ref<WrappedSlider> musicSlider;
    engine::Ref<engine::ui::RectTransform> musicHandle;
    engine::Ref<WrappedSlider> sfxSlider;
    engine::Ref<engine::ui::RectTransform> sfxHandle;
    engine::Ref<WrappedSlider> vibrateSlider;
    engine::Ref<engine::ui::RectTransform> vibrateHandle;
    engine::Ref<WrappedSlider> qualitySlider;
    engine::Ref<engine::ui::RectTransform> qualityHandle;
    engine::Ref<WrappedSlider> notifySlider;
    engine::Ref<engine::ui::RectTransform> notifyHandle;
    std::shared_ptr<engine::tween::Sequence> switchSequence;
    float HandleMoveDistance = 95.0f;

    // Community addresses (settings of the game).
    static inline std::string DiscordUrl = "https://discord.gg/";
    static inline std::string FacebookUrl = "https://www.facebook.com/";

    // The dialog's widget tree on `root`, wired.
    static SettingDialog* Build(engine::GameObject* root);

    void SelectMusicBtnClick();
    void SelectSfxBtnClick();
    void SelectVibrateBtnClick();
    void SelectQualityBtnClick();
    void SelectNotifyBtnClick();
    engine::Task<void> SelectNotifyAsync();
    // The language page of the phone: the offered languages, the current one marked.
    void BtnLanguageClick();
    // Switches to an offered language: the localisation, every dialog closed, the language's
    // texts reloaded, EventChangeLanguage. A code not offered is refused (false).
    static bool ChangeLanguage(const std::string& code);
    void BtnPrivacyClick();
    void BtnServiceClick();
    void BtnAccountClick();
    void BtnDiscord();
    void BtnFaceBook();
    void BackBtnClick() { Close(); }
    void OnAppBackButton() override { BackBtnClick(); }

    void SetSwitch(Switch which, float value);
    void AnimateSwitch(Switch which, float value);
    // The bar's value of a switch (0 off, 1 on).
    float SwitchValue(Switch which);
    float HandleX(Switch which);

    void Awake() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool focused) override;

protected:
    void Show() override;

private:
    WrappedSlider* Bar(Switch which);
    engine::ui::RectTransform* Handle(Switch which);
    void OnNotifySettingChanged();
    void OnNotifySettingChangedEvent(const NotifySwitchChanged&);
    void CheckNotifySetting();
};

class SettingRenameDialog : public PhoneDialog {
public:
    static constexpr int32_t kMinMeasure = 4;
    static constexpr int32_t kMaxMeasure = 12;

    engine::Ref<engine::ui::Text> PlayerNameText;
    engine::Ref<engine::ui::InputField> InputFieldCom;
    std::string pendingName;

    static SettingRenameDialog* Build(engine::GameObject* root);
    // A character below code 128 counts 1, every other UTF-16 unit 2.
    static int32_t Measure(const std::string& name);

    void OnEndEdit(const std::string& input) { pendingName = input; }
    void ContinueClick();
    void BackBtnClick() { Close(); }

    void Awake() override;
    void OnDestroy() override;

protected:
    void Show() override;

private:
    void OnNicknameChanged(std::string name);
    bool subscribed_ = false;
};
