#pragma once
// Clan creation and settings: the edited settings, their validation (name and introduction
// lengths in 16-bit units within the configured bounds, no sensitive word), the creation cost
// (the first short asset is offered for exactly its lack and nothing is sent) and the create and
// save requests. The server decides the creation and takes the cost.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Ref.h"
#include "game/social/ui/ClanViewData.h"
#include "game/kit/ui/OptionDialog.h"
#include "ui/dialogs/Dialog.h"

namespace engine::ui {
class InputField;
class Text;
}  // namespace engine::ui
class ClanAvatarFrame;

// Edits a copy of a clan's settings; `Initial` stays as given to Init.
class ClanSettingView {
public:
    engine::Ref<ClanAvatarFrame> clanAvatar;
    engine::Ref<engine::ui::InputField> nameInput, introduceInput;
    engine::Ref<engine::ui::Text> languageText, verificationText;

    ClanSettingData Initial;
    ClanSettingData Edited;
    void Init(const ClanSettingData& model);
    void SetAvatar(const std::string& url);
    void SetName(const std::string& name);
    void SetIntroduction(const std::string& text);
    // The language's name from the manifest, empty for a code not in it.
    void SetLanguage(const std::string& code);
    // The option's localised name, or the number itself without such an option.
    void SetVerification(int option);
    void OnNameInputEndEdit(const std::string& text) { SetName(text); }
    void OnIntroduceInputEndEdit(const std::string& text) { SetIntroduction(text); }
    // The avatar chooser starts at the initial avatar; a save sets the edited one.
    void OnAvatarClick();
    void OnLanguageClick();
    void OnVerificationClick();
    // The choices the language and verification dialogs offer, picks handed to the setters.
    OptionContext LanguageOptions();
    OptionContext VerificationOptions();
    // Toasts what is wrong and returns false, else true.
    bool Validate() const;
    static int32_t Utf16Length(const std::string& text);
};

class ClanCreateDialog : public Dialog<> {
public:
    ClanSettingView settingView;
    // The held amount of an asset and the fill-up offer; the item storage and the quick fill-up
    // unless replaced.
    std::function<int64_t(int32_t joinId)> ownedCount;
    std::function<void(int32_t joinId, int64_t missing)> fillUp;

    // "..." names, a random default face (empty without faces), the current language, the first
    // join condition (0 without one).
    static ClanSettingData CreateDefaultSettings();
    // Returns whether the create request was sent.
    bool OnCreateClick();

protected:
    void Show() override;
};

class ClanSettingDialog : public Dialog<ClanSettingContext> {
public:
    ClanSettingView settingView;
    static ClanSettingData CreateSettings(const Com::Vantor::SocialSdk::LocalGroup& group);
    // Returns whether the change was sent.
    bool OnConfirmClick();

protected:
    void Show() override;
};
