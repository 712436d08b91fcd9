/*
 * Edits clan settings in a view shared by two dialogs, one that creates a clan and one that
 * changes it. Init fills the view from a model, each editor writes through a setter into `Edited`
 * and its widget, and Validate checks `Edited` before either dialog sends anything. The creating
 * dialog starts from generated defaults and also checks the cost against what the player holds;
 * the settings dialog starts from the group in its context and listens for the loss of that group.
 * The language, verification and avatar choosers are stacked dialogs that hand the pick back to
 * the same setters.
 */
#include "game/social/ui/ClanCreateDialog.h"

#include <charconv>
#include <random>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/l10n/Localization.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "social/framework/DefaultSocialRequest.h"
#include "game/kit/ui/TipManager.h"
#include "game/items/ItemStorageAccess.h"
#include "game/social/ProfileRequests.h"
#include "game/social/SocialQueries.h"
#include "game/homeland/QuickFillUp.h"
#include "game/shop/CostTips.h"
#include "game/app/LanguagePack.h"
#include "game/kit/ui/SocialWidgets.h"
#include "game/settings/ui/AvatarSelectDialog.h"
#include "model/SocialMail.h"
#include "social/clan/ClanConfig.h"
#include "social/controller/SocialController.h"
#include "social/group/Group.h"
#include "social/protocol/SocialProto.h"
#include "ui/dialogs/DialogUtil.h"

namespace sk = Com::Vantor::SocialSdk;

namespace {
std::shared_ptr<const Core::Model::Social::SocialGroupCfg> Config() {
    // Null both when there is no configuration and when it is of another type, so callers test the
    // result before use.
    return std::dynamic_pointer_cast<const Core::Model::Social::SocialGroupCfg>(SocialQueries::GetClanConfig());
}
// Outside [first, last]: toasts the bounds.
bool OutOfBounds(int32_t length, const std::vector<int32_t>& bounds) {
    // Only the first and last entries count, and both are allowed: with {2, 12}, lengths 2 and 12
    // pass while 13 shows the toast. A list with one entry demands exactly that length, and an
    // empty list sets no limit.
    if (bounds.empty()) return false;
    if (length >= bounds.front() && length <= bounds.back()) return false;
    TipManager::ShowTip(engine::Localization::Format("label_ui_toast_input_num", bounds.front(), bounds.back()));
    return true;
}
engine::GameObject* Node(const char* name, engine::GameObject& parent) {
    auto* go = engine::GameObject::Create(name, parent.GetTransform());
    go->AddComponent<engine::ui::RectTransform>();
    return go;
}
// A child button whose click runs `click` while `owner` lives.
template <class T>
engine::GameObject* ButtonNode(const char* name, engine::GameObject& parent, T* owner, void (*click)(T&)) {
    engine::GameObject* go = Node(name, parent);
    // The click goes through a Ref, so it is dropped once the owner is destroyed. `click` is a
    // plain function pointer and can carry no captures; it gets its object as the argument.
    engine::Ref<T> ref(owner);
    go->AddComponent<engine::ui::Button>()->onClick.Add([ref, click] {
        if (ref) click(*ref.Get());
    });
    return go;
}
// Adds the two components only where they are missing, so a root that already has them can be
// used.
engine::GameObject* DialogRoot(engine::GameObject& root) {
    root.GetOrAddComponent<engine::ui::RectTransform>();
    root.GetOrAddComponent<engine::ui::Canvas>();
    return &root;
}
}  // namespace

// The editors live in the tree of the dialog that holds the view, so they never outlive it.
void BuildClanSettingView(ClanSettingView& view, engine::GameObject& root) {
    ClanSettingView* v = &view;
    // Takes a member function, so every editor's click lands in a method of the view. The button
    // is added to the node that shows the value, which makes the avatar or label itself clickable.
    auto button = [v](engine::GameObject* go, void (ClanSettingView::*click)()) {
        go->GetOrAddComponent<engine::ui::Button>()->onClick.Add([v, click] { (v->*click)(); });
    };
    auto input = [&root, v](const char* name, void (ClanSettingView::*end)(const std::string&)) {
        auto* field = Node(name, root)->AddComponent<engine::ui::InputField>();
        // Text reaches the view when editing ends, not on each keystroke, so Validate sees the
        // last finished edit.
        field->onEndEdit.Add([v, end](const std::string& text) { (v->*end)(text); });
        return engine::Ref<engine::ui::InputField>(field);
    };
    auto* avatar = Node("Avatar", root);
    view.clanAvatar = engine::Ref<ClanAvatarFrame>(avatar->AddComponent<ClanAvatarFrame>());
    button(avatar, &ClanSettingView::OnAvatarClick);
    view.nameInput = input("Name", &ClanSettingView::OnNameInputEndEdit);
    view.introduceInput = input("Introduction", &ClanSettingView::OnIntroduceInputEndEdit);
    auto* language = Node("Language", root);
    view.languageText = engine::Ref<engine::ui::Text>(language->AddComponent<engine::ui::Text>());
    button(language, &ClanSettingView::OnLanguageClick);
    auto* verification = Node("Verification", root);
    view.verificationText = engine::Ref<engine::ui::Text>(verification->AddComponent<engine::ui::Text>());
    button(verification, &ClanSettingView::OnVerificationClick);
}

int32_t ClanSettingView::Utf16Length(const std::string& text) {
    // Counts from the UTF-8 lead bytes without decoding. Continuation bytes (10xxxxxx) are
    // skipped, and a lead byte from 0xF0 up starts a four-byte character, which takes a surrogate
    // pair in UTF-16. One ASCII letter, one two-byte letter and one emoji of four bytes make 7
    // bytes and give 1 + 1 + 2 = 4.
    int32_t n = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if ((c & 0xC0) == 0x80) continue;
        n += c >= 0xF0 ? 2 : 1;
    }
    return n;
}

void ClanSettingView::Init(const ClanSettingData& model) {
    // Both copies start equal; the setters then push each value into its widget and change only
    // `Edited` from there on.
    Initial = model;
    Edited = model;
    SetAvatar(model.FaceURL);
    SetName(model.GroupName);
    SetIntroduction(model.Introduction);
    SetLanguage(model.Lang);
    SetVerification(model.NeedVerification);
}

void ClanSettingView::SetAvatar(const std::string& url) {
    // Like the other setters, stores the value first and touches the widget only if it exists, so
    // `Edited` is right even in a view whose tree was not built.
    Edited.FaceURL = url;
    if (auto* avatar = clanAvatar.Get()) avatar->SetAvatar(url);
}

void ClanSettingView::SetName(const std::string& name) {
    Edited.GroupName = name;
    if (auto* input = nameInput.Get()) input->SetText(name);
}

void ClanSettingView::SetIntroduction(const std::string& text) {
    Edited.Introduction = text;
    if (auto* input = introduceInput.Get()) input->SetText(text);
}

void ClanSettingView::SetLanguage(const std::string& code) {
    Edited.Lang = code;
    if (auto* label = languageText.Get()) label->text = LanguagePack::GetLanguageName(code);
}

void ClanSettingView::SetVerification(int option) {
    Edited.NeedVerification = option;
    auto* label = verificationText.Get();
    if (!label) return;
    // `data` is filled only when the option is known. For an unknown option 7 the label reads "7",
    // so the player still sees what is stored.
    Core::Model::Social::OptionData data;
    label->text = SocialQueries::TryGetVerifyOption(option, data) ? engine::Localization::Get(data.optionName)
                                                                  : std::to_string(option);
}

bool ClanSettingView::Validate() const {
    auto config = Config();
    // A missing configuration skips the length checks but not the word check below.
    if (!config) engine::Log::Warning("clan settings: no clan configuration; lengths not bounded");
    // The checks run in order and stop at the first failure, so the player gets one toast at a
    // time: name length, introduction length, then words.
    if (config && OutOfBounds(Utf16Length(Edited.GroupName), config->clanNameLimit)) return false;
    if (config && OutOfBounds(Utf16Length(Edited.Introduction), config->clanNotificationLimit)) return false;
    if (SensitiveWords::Contains(Edited.GroupName) || SensitiveWords::Contains(Edited.Introduction)) {
        TipManager::ShowTip(engine::Localization::Get("tip_text_illegal"));
        return false;
    }
    return true;
}

void ClanSettingView::OnAvatarClick() {
    auto context = std::make_shared<AvatarSelectContext>();
    context->CurrentFace = Initial.FaceURL;
    if (auto config = Config())
        for (const auto& profile : config->clanDefaultProfile) context->Faces.push_back(profile.profile);
    // The pick comes back through SetAvatar, which updates the edited model and the frame
    // together.
    context->OnSave = [this](const std::string& face) { SetAvatar(face); };
    // The template must be registered before ShowDialog can build from it; the check keeps a
    // second click from registering it again.
    if (!engine::Template::IsRegistered(AvatarSelectDialog::kTemplate)) AvatarSelectDialog::RegisterTemplates();
    DialogUtil::ShowDialog<AvatarSelectDialog>(context, DialogShowOption::kStack);
}

OptionContext ClanSettingView::LanguageOptions() {
    OptionContext data;
    data.Selected = Edited.Lang;
    // Without a manifest the list stays empty, though the current code is still marked as
    // selected.
    if (LanguagePack::Manifest)
        for (const LangData& lang : LanguagePack::Manifest->languages) data.Entries.push_back({lang.code, lang.name.value_or("")});
    data.OnSelect = [this](const std::string& code) { SetLanguage(code); };
    return data;
}

OptionContext ClanSettingView::VerificationOptions() {
    OptionContext data;
    // Option dialogs work with string codes, so the number is written in decimal here and in the
    // entries, and OnSelect below parses it back.
    data.Selected = std::to_string(Edited.NeedVerification);
    if (auto config = Config())
        for (const auto& option : config->clanVerifyOption)
            if (option) data.Entries.push_back({std::to_string(option->option), engine::Localization::Get(option->optionName)});
    data.OnSelect = [this](const std::string& code) {
        int option = 0;
        const auto [end, error] = std::from_chars(code.data(), code.data() + code.size(), option);
        // Accepts the code only if the whole string is a number: "12" gives 12, while "12a" stops
        // at the letter and an empty string fails at once. In both failing cases the old option
        // stays.
        if (error != std::errc() || end != code.data() + code.size()) {
            engine::Log::Warning("clan settings: verification option \"" + code + "\" is not a number");
            return;
        }
        SetVerification(option);
    };
    return data;
}

namespace {
// Shared last step of the language and verification choosers. It stacks the options on top of the
// dialog being edited, which stays open underneath.
void ShowOptions(std::shared_ptr<OptionDialogContext> context) {
    if (!engine::Template::IsRegistered(OptionDialog::kTemplate)) OptionDialog::RegisterTemplate();
    DialogUtil::ShowDialog<OptionDialog>(std::move(context), DialogShowOption::kStack);
}
}  // namespace

void ClanSettingView::OnLanguageClick() {
    auto context = std::make_shared<OptionDialogContext>();
    context->Title = engine::Localization::Get("label_language");
    context->Options = LanguageOptions();
    ShowOptions(std::move(context));
}

void ClanSettingView::OnVerificationClick() {
    auto context = std::make_shared<OptionDialogContext>();
    context->Title = engine::Localization::Get("label_ui_guild_type_title_2");
    context->Options = VerificationOptions();
    ShowOptions(std::move(context));
}

ClanSettingData ClanCreateDialog::CreateDefaultSettings() {
    ClanSettingData d;
    // The dots are real values, not hints: left untouched they count as three units in Validate
    // and are sent as they are.
    d.GroupName = "...";
    d.Introduction = "...";
    d.Lang = engine::Localization::CurrentLanguage();
    auto config = Config();
    // The empty check also protects the range below, where size() - 1 would wrap around to a huge
    // index for an empty list.
    if (config && !config->clanDefaultProfile.empty()) {
        // Seeded once and kept between calls, so each new dialog draws the next number of one
        // sequence.
        static std::mt19937 random{std::random_device{}()};
        std::uniform_int_distribution<size_t> pick(0, config->clanDefaultProfile.size() - 1);
        d.FaceURL = config->clanDefaultProfile[pick(random)].profile;
    } else {
        engine::Log::Warning("clan creation: no default clan faces");
    }
    // The first entry can be null; NeedVerification then keeps the value ClanSettingData starts
    // with.
    if (config && !config->clanVerifyOption.empty() && config->clanVerifyOption.front())
        d.NeedVerification = config->clanVerifyOption.front()->option;
    return d;
}

ClanCreateDialog* ClanCreateDialog::Build(engine::GameObject& root) {
    auto* dialog = DialogRoot(root)->AddComponent<ClanCreateDialog>();
    BuildClanSettingView(dialog->settingView, *Node("Settings", root));
    dialog->costTips = CostTips::Add(*Node("Cost", root));
    // The type is spelled out because a lambda does not match a function pointer during template
    // deduction; with T given, it converts.
    ButtonNode<ClanCreateDialog>("Create", root, dialog, [](ClanCreateDialog& d) { d.OnCreateClick(); });
    ButtonNode<ClanCreateDialog>("Close", root, dialog, [](ClanCreateDialog& d) { d.Close(); });
    return dialog;
}

void ClanCreateDialog::RegisterTemplate() {
    if (!engine::Template::IsRegistered(kTemplate)) engine::Template::Register(kTemplate, [](engine::GameObject& root) { Build(root); });
}

void ClanCreateDialog::Show() {
    // Kept in the dialog, so the cost row shown here and the check in OnCreateClick use the same
    // configuration.
    config = Config();
    settingView.Init(CreateDefaultSettings());
    std::vector<public_::Item> costs;
    if (config)
        for (const sk::ResourceData& cost : config->createClanSpend) {
            // The row is described by Id and Type, while OnCreateClick looks up the held amount by
            // JoinId.
            public_::Item& item = costs.emplace_back();
            item.set_id(cost.Id);
            item.set_type(cost.Type);
            item.set_count(cost.Num);
        }
    CostTips::ShowItems(costTips, costs);
}

bool ClanCreateDialog::OnCreateClick() {
    if (!settingView.Validate()) return false;
    // Tries again in case the configuration was not there at Show.
    if (!config) config = Config();
    if (config) {
        for (const sk::ResourceData& cost : config->createClanSpend) {
            const int64_t held = ownedCount ? ownedCount(cost.JoinId) : ItemStorageAccess::GetCount(cost.JoinId);
            // Held 300 against a cost of 500 gives -200, so the fill-up is asked for 200. A
            // balance of exactly 0 is enough.
            const int64_t balance = held - cost.Num;
            if (balance >= 0) continue;
            if (fillUp) fillUp(cost.JoinId, -balance);
            else QuickFillUp::FillUp(cost.JoinId, -balance);
            // Stops at the first short asset with the dialog still open, so the player can fill up
            // and press create again with the edits intact.
            return false;
        }
    }
    Close();
    social_sdk_ws::GroupInfo info;
    info.set_groupname(settingView.Edited.GroupName);
    info.set_faceurl(settingView.Edited.FaceURL);
    info.set_lang(settingView.Edited.Lang);
    info.set_introduction(settingView.Edited.Introduction);
    // The same group type that ClanApplicationPanel tests for in its group information handler.
    info.set_grouptype(2);
    info.set_needverification(settingView.Edited.NeedVerification);
    DefaultSocialRequest::CreateGroup(info, {});
    return true;
}

ClanSettingData ClanSettingDialog::CreateSettings(const sk::LocalGroup& group) {
    ClanSettingData d = ClanSettingData::FromGroup(group);
    // Gives an empty introduction the same dots as a new clan. Confirming without touching it
    // sends the dots as the introduction.
    if (d.Introduction.empty()) d.Introduction = "...";
    return d;
}

ClanSettingDialog* ClanSettingDialog::Build(engine::GameObject& root) {
    auto* dialog = DialogRoot(root)->AddComponent<ClanSettingDialog>();
    BuildClanSettingView(dialog->settingView, *Node("Settings", root));
    ButtonNode<ClanSettingDialog>("Confirm", root, dialog, [](ClanSettingDialog& d) { d.OnConfirmClick(); });
    ButtonNode<ClanSettingDialog>("Close", root, dialog, [](ClanSettingDialog& d) { d.Close(); });
    return dialog;
}

void ClanSettingDialog::RegisterTemplate() {
    if (!engine::Template::IsRegistered(kTemplate)) engine::Template::Register(kTemplate, [](engine::GameObject& root) { Build(root); });
}

// Listening spans the object's life rather than Show to Close. OnDestroy and the destructor both
// switch it off, and whichever comes second finds nothing to do.
ClanSettingDialog::ClanSettingDialog() { Listen(true); }

ClanSettingDialog::~ClanSettingDialog() { Listen(false); }

void ClanSettingDialog::OnDestroy() { Listen(false); }

void ClanSettingDialog::Listen(bool on) {
    sk::Group* groups = sk::SocialController::Instance().group.get();
    // A call that would not change the state is ignored, which keeps the delegate from being added
    // or removed twice. Without the group service the flag stays as it was.
    if (on == listening_ || !groups || !groups->listener) return;
    listening_ = on;
    if (on) {
        // Stored in a member so that the later Remove is given the same delegate that was added.
        onDeleted_ = decltype(onDeleted_)(this, &ClanSettingDialog::OnJoinedGroupDeleted);
        groups->listener->OnJoinedGroupDeleted.Add(onDeleted_);
    } else {
        groups->listener->OnJoinedGroupDeleted.Remove(onDeleted_);
    }
}

void ClanSettingDialog::OnJoinedGroupDeleted(const std::optional<sk::LocalGroup>& group) {
    // The explicit test for an id matters: two absent ids compare equal, and an event without one
    // would otherwise close a dialog whose group has none either.
    if (!group || !dialogContext || !group->GroupID || group->GroupID != dialogContext->Group.GroupID) return;
    Close();
}

void ClanSettingDialog::Show() {
    // Edits a copy, so the group in the context stays unchanged until the player confirms.
    if (dialogContext) settingView.Init(CreateSettings(dialogContext->Group));
}

bool ClanSettingDialog::OnConfirmClick() {
    // Validate comes first, so the player sees its toast even when there is no context to save to.
    if (!settingView.Validate() || !dialogContext) return false;
    Close();
    social_sdk_ws::GroupInfoForSet set;
    set.set_groupid(dialogContext->Group.GroupID.value_or(""));
    set.set_groupname(settingView.Edited.GroupName);
    set.set_introduction(settingView.Edited.Introduction);
    set.set_faceurl(settingView.Edited.FaceURL);
    set.set_lang(settingView.Edited.Lang);
    // This field is a message of its own; taking it with mutable_ marks it as present, so an
    // option of 0 is still sent and not mistaken for unset.
    set.mutable_needverification()->set_value(settingView.Edited.NeedVerification);
    if (auto& group = sk::SocialController::Instance().group) group->SetGroupInfo(set);
    TipManager::ShowTip(engine::Localization::Get("label_ui_toast_modify_success"));
    return true;
}
