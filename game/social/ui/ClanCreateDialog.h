#pragma once
// Clan creation and settings: the edited settings, their validation (name and introduction
// lengths in 16-bit units within the configured bounds, no sensitive word), the creation cost
// (shown as a cost row; the first short asset is offered for exactly its lack and nothing is
// sent) and the create and save requests. The server decides the creation and takes the cost.
// The settings dialog closes when its clan is lost while it is open.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/base/Delegate.h"
#include "engine/core/Ref.h"
#include "game/social/ui/ClanViewData.h"
#include "game/kit/ui/OptionDialog.h"
#include "ui/dialogs/Dialog.h"

namespace engine::ui {
class InputField;
class Text;
}  // namespace engine::ui
class ClanAvatarFrame;
class ResourceCostTips;
namespace Core::Model::Social {
struct SocialGroupCfg;
}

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
    static constexpr const char* kTemplate = "Dialog/ClanCreateDialog";
    ClanSettingView settingView;
    ResourceCostTips* costTips = nullptr;  // in the dialog's tree
    std::shared_ptr<const Core::Model::Social::SocialGroupCfg> config;  // read at show
    // The held amount of an asset and the fill-up offer; the item storage and the quick fill-up
    // unless replaced.
    std::function<int64_t(int32_t joinId)> ownedCount;
    std::function<void(int32_t joinId, int64_t missing)> fillUp;

    // "..." names, a random default face (empty without faces), the current language, the first
    // join condition (0 without one).
    static ClanSettingData CreateDefaultSettings();
    // Returns whether the create request was sent.
    bool OnCreateClick();

    // The dialog's tree under `root` (the editors, the cost row, the create button);
    // RegisterTemplate registers it as kTemplate unless it is.
    static ClanCreateDialog* Build(engine::GameObject& root);
    static void RegisterTemplate();

protected:
    // The configuration, the default settings and one cost line per creation cost.
    void Show() override;
};

class ClanSettingDialog : public Dialog<ClanSettingContext> {
public:
    static constexpr const char* kTemplate = "Dialog/ClanSettingDialog";
    ClanSettingView settingView;
    static ClanSettingData CreateSettings(const Com::Vantor::SocialSdk::LocalGroup& group);
    // Returns whether the change was sent.
    bool OnConfirmClick();
    // Closes the dialog when `group` is the clan it edits.
    void OnJoinedGroupDeleted(const std::optional<Com::Vantor::SocialSdk::LocalGroup>& group);

    static ClanSettingDialog* Build(engine::GameObject& root);
    static void RegisterTemplate();

    ClanSettingDialog();
    ~ClanSettingDialog() override;
    void OnDestroy() override;

protected:
    void Show() override;

private:
    void Listen(bool on);
    bool listening_ = false;
    engine::Delegate<void(const std::optional<Com::Vantor::SocialSdk::LocalGroup>&)> onDeleted_;
};

// The editors of the settings view under `root`: avatar, name and introduction inputs, language
// and join-condition labels, each a button that opens its chooser.
void BuildClanSettingView(ClanSettingView& view, engine::GameObject& root);
