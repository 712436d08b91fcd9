/*
 * Fills the phone's home screen and keeps it in step with the player's data. Show builds the icons
 * from the configuration and the service's apps, then refreshes the stage and the player's
 * details; RestoreFocus repeats just the icon names and those details. While enabled, the dialog
 * follows profile and gender changes and passes the guide events sent by AppItem on to the guide
 * hand. The head and rename dialogs open on the phone's own stack, while the stage button goes
 * through PhoneAppRegistry.
 */
#include "game/phone/ui/PhoneMainDialog.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/l10n/Localization.h"
#include "engine/ui/Text.h"
#include "foundation/eventbus/EngineEventBus.h"
#include "foundation/eventbus/EventRecords.h"
#include "game/social/ProfileRequests.h"
#include "game/prosperity/ProsperityLookup.h"
#include "game/phone/PhoneService.h"
#include "game/app/GameData.h"
#include "game/homeland/ui/PlayerLevelState.h"
#include "game/phone/ui/AppItem.h"
#include "game/phone/ui/PhoneGuide.h"
#include "game/account/ui/PersonalizationDialog.h"
#include "game/kit/ui/PlayerHeadItem.h"
#include "game/kit/ui/StageDisplayItem.h"
#include "model/Component.h"
#include "model/Social.h"
#include "model/SocialMail.h"
#include "model/UserData.h"
#include "platform/PlatformAPI.h"

namespace {

EngineEventBus* Bus() {
    EventBusObj* obj = EventBusObj::Instance();
    return obj && obj->MyEventBus ? obj->MyEventBus.Get() : nullptr;
}

void ShowOnPhone(const char* name, std::shared_ptr<DialogContext> context) {
    PhoneService::Instance().dialogStack.ShowWithContext(name, std::move(context), static_cast<int32_t>(DialogShowOption::kToast));
}

}  // namespace

void PhoneMainDialog::ShowWithContext(std::shared_ptr<DialogContext> context) {
    // Cast before the move below gives context away; a context of another type leaves
    // dialogContext null, which Close allows for.
    dialogContext = std::dynamic_pointer_cast<PhoneMainDialogContext>(context);
    PhoneDialog::ShowWithContext(std::move(context));
}

void PhoneMainDialog::Show() {
    if (versionText) versionText->text = "v " + Com::Vantor::Platform::PlatformAPI::API().GetVersionName();
    AnnounceShown();
    auto& phone = PhoneService::Instance();
    if (auto cfg = ModuleUnlock::ModuleGuideConfig; cfg && cfg->phoneConfig) {
        for (const auto& config : *cfg->phoneConfig) {
            PhoneAppEntry* app = nullptr;
            // An app missing from the service is skipped, so icons appear for the apps both sides
            // know.
            if (!config || !phone.TryGetApp(static_cast<ModuleType>(config->moduleId), app) || !app) continue;
            const int type = config->moduleId;
            // Showing the dialog again makes icons just for apps that have none yet: with types 3
            // and 5 on screen and 7 added, one icon is made.
            if (!appItemObjects.count(type)) {
                if (!appItemPrefab.IsValid()) {
                    engine::Log::Warning("phone: no app icon template");
                } else {
                    engine::GameObject* go = engine::Instantiate(appItemPrefab, content ? content.Get() : GetTransform());
                    AppItem* item = go ? go->GetComponent<AppItem>() : nullptr;
                    if (item) {
                        item->Init(app);
                        appItemObjects[type] = engine::Ref<engine::GameObject>(go);
                        appItems.emplace_back(item);
                    }
                }
            }
            // Activates the guide's object ahead of time; its hand is placed later, when the
            // unlock ends and OnGuideShown calls Init.
            if (app->isNew && phoneGuide) phoneGuide->GetGameObject()->SetActive(true);
        }
    }
    RefreshStage();
    RefreshPlayerInfo();
    if (playerLevelState) static_cast<LifecycleBehaviour*>(playerLevelState.Get())->Init();
}

void PhoneMainDialog::RestoreFocus() {
    AnnounceShown();
    for (const auto& item : appItems)
        if (item) item->RefreshName();
    RefreshPlayerInfo();
}

void PhoneMainDialog::Close() {
    // The local copy keeps the context and its close action alive through the base Close and the
    // call.
    auto context = dialogContext;
    PhoneDialog::Close();
    if (context && context->onCloseAction) context->onCloseAction();
    if (playerLevelState) static_cast<LifecycleBehaviour*>(playerLevelState.Get())->Release();
}

void PhoneMainDialog::OnAppBackButton() { PhoneService::Instance().HidePhone(nullptr, true); }

void PhoneMainDialog::OnStageButtonClick() { PhoneAppRegistry::Open(ModuleType::Prosperity, false); }

void PhoneMainDialog::OnSelectPlayerHead() {
    auto context = std::make_shared<PersonalizationContext>();
    context->gender = static_cast<Gender>(GameData::User().social->gender.Value());
    context->genderOptions = {Gender::Male, Gender::Female};
    // Captures nothing of this dialog, so a save does not depend on the home screen still being
    // there.
    context->onSave = [](Gender gender, const std::string& face) {
        ProfileRequests::UpdateCharacter(static_cast<int32_t>(gender), face);
    };
    ShowOnPhone("PersonalizationDialog", std::move(context));
}

void PhoneMainDialog::OnChangeName() { ShowOnPhone("SettingRenameDialog", nullptr); }

void PhoneMainDialog::RefreshStage() {
    if (!stageRoot) return;
    const bool open = ModuleUnlock::IsModuleUnlocked(ModuleType::Prosperity);
    stageRoot->SetActive(open);
    if (!open) return;
    const int32_t total = ProsperityLookup::GetTotalProsperity();
    if (stageItem) {
        // Held by the configuration the stage comes from.
        const auto* stage = ProsperityLookup::GetStage(total);
        // Points at the stage while sharing ownership of the whole configuration, so the stage
        // stays valid as long as the item holds it; a total without a stage passes null.
        stageItem->SetStage(stage ? std::shared_ptr<const StageDisplay::StageCfg>(ProsperityLookup::GetConfig(), stage) : nullptr);
    }
    if (stageScore) stageScore->text = std::to_string(total);
}

void PhoneMainDialog::RefreshPlayerInfo() {
    const auto& social = *GameData::User().social;
    if (nameText) nameText->text = social.nickname.Value();
    if (lvText) lvText->text = std::to_string(social.mainHomeLv.Value());
    // Uses the same handlers as the bindings of OnEnable. The nickname and level have no binding
    // there, so a change to them shows at the next Show or RestoreFocus.
    OnProfileChanged(social.profile.Value());
    OnGenderChanged(social.gender.Value());
}

void PhoneMainDialog::OnEnable() {
    if (EngineEventBus* bus = Bus()) {
        // Two handlers share the event: OnGuideShown acts on state true, OnGuideEnded on false,
        // and each ignores the other case.
        bus->Subscribe<PhoneUiGuideEvt>(EventHandler<PhoneUiGuideEvt>(this, &PhoneMainDialog::OnGuideShown));
        bus->Subscribe<PhoneUiGuideEvt>(EventHandler<PhoneUiGuideEvt>(this, &PhoneMainDialog::OnGuideEnded));
    }
    auto& social = *GameData::User().social;
    social.profile.ViewRegister(engine::Delegate<void(std::string)>(this, &PhoneMainDialog::OnProfileChanged), this, true);
    social.gender.ViewRegister(engine::Delegate<void(int)>(this, &PhoneMainDialog::OnGenderChanged), this, true);
    bound_ = true;
}

void PhoneMainDialog::OnDisable() {
    if (EngineEventBus* bus = Bus()) {
        bus->Unsubscribe<PhoneUiGuideEvt>(EventHandler<PhoneUiGuideEvt>(this, &PhoneMainDialog::OnGuideShown), true);
        bus->Unsubscribe<PhoneUiGuideEvt>(EventHandler<PhoneUiGuideEvt>(this, &PhoneMainDialog::OnGuideEnded), true);
    }
    // bound_ lets the unregistering run once per OnEnable and keeps an unbound dialog from
    // touching the player data.
    if (!bound_) return;
    bound_ = false;
    auto& social = *GameData::User().social;
    social.profile.ViewUnRegister(engine::Delegate<void(std::string)>(this, &PhoneMainDialog::OnProfileChanged));
    social.gender.ViewUnRegister(engine::Delegate<void(int)>(this, &PhoneMainDialog::OnGenderChanged));
}

void PhoneMainDialog::OnProfileChanged(std::string profile) {
    if (head) head->SetHeadUrl(profile);
}

void PhoneMainDialog::OnGenderChanged(int gender) {
    if (genderMark) genderMark->SetGender(static_cast<Gender>(gender));
}

void PhoneMainDialog::OnGuideShown(const PhoneUiGuideEvt& evt) {
    // desc is a localization key; an empty one skips the lookup and shows no tip panel.
    if (evt.state && phoneGuide) phoneGuide->Init(evt.Position, evt.desc.empty() ? std::string() : engine::Localization::Get(evt.desc));
}

void PhoneMainDialog::OnGuideEnded(const PhoneUiGuideEvt& evt) {
    if (!evt.state && phoneGuide) phoneGuide->GetGameObject()->SetActive(false);
}
