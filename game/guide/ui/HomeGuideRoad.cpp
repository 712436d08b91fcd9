#include "game/guide/ui/HomeGuideRoad.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/homeland/HomelandContext.h"
#include "game/items/ItemStorageSet.h"
#include "game/app/LandSceneSwitcher.h"
#include "game/app/SceneLoader.h"
#include "game/app/ConfigTables.h"
#include "game/guide/GuideManager.h"
#include "game/app/GameData.h"
#include "game/app/RequestSender.h"
#include "game/guide/ui/CommonGuideDialog.h"
#include "game/guide/ui/GameConversationDialog.h"
#include "game/harvestbattle/ui/HarvestSettlementDialog.h"
#include "game/homeland/ui/HomeCanvasTemplates.h"
#include "game/homeland/ui/LandEntry.h"
#include "game/survival/ui/CoreGameCanvas.h"
#include "game/kit/ui/CommonUnlockDialog.h"
#include "model/UserData.h"
#include "proto/game/request.pb.h"
#include "ui/dialogs/DialogUtil.h"

namespace {
template <class T>
T* Showing() {
    for (auto* d : DialogUtil::Stack())
        if (auto* t = dynamic_cast<T*>(d)) return t;
    return nullptr;
}

CommonGuideDialog* ShowingGuide() { return CommonGuideDialog::Current(); }

std::string Join(const std::vector<int32_t>& v) {
    std::string out;
    for (int32_t x : v) out += (out.empty() ? "" : ", ") + std::to_string(x);
    return out;
}
}  // namespace

void HomeGuideRoad::Register() {
    auto once = [](const char* name, void (*reg)()) {
        if (!engine::Template::IsRegistered(name)) reg();
    };
    once("Dialog/CommonGuideDialog", &CommonGuideDialog::RegisterTemplate);
    once("Dialog/GameConversationDialog", &GameConversationDialog::RegisterTemplate);
    once("Dialog/CommonUnlockDialog", &CommonUnlockDialog::RegisterTemplate);
    if (!engine::Template::IsRegistered("Dialog/PlayGameLoadingDialog"))
        engine::Template::Register("Dialog/PlayGameLoadingDialog", [](engine::GameObject& root) {
            root.AddComponent<PlayGameLoadingDialog>();
        });
}

const char* HomeGuideRoad::Name(Stage stage) {
    switch (stage) {
        case Stage::Locked: return "locked";
        case Stage::Unlock: return "unlock";
        case Stage::Flight: return "flight";
        case Stage::Conversation: return "conversation";
        case Stage::Highlight: return "highlight";
        case Stage::Entering: return "entering";
        case Stage::Done: return "done";
    }
    return "?";
}

LandEntry* HomeGuideRoad::Entry() const {
    return entry_.Get();
}

namespace {
LandEntry* AddLandEntry(CoreGameCanvas& canvas) {
    auto* go = engine::GameObject::Create("LandEntry", canvas.GetTransform());
    go->AddComponent<engine::ui::RectTransform>()->sizeDelta = {160, 160};
    go->AddComponent<engine::ui::Image>();
    auto* button = go->AddComponent<engine::ui::Button>();
    auto* click = go->AddComponent<LandEntryClick>();
    click->type = GuideType::HomelandUnlock;
    click->step = 1;
    click->clickButton = engine::Ref<engine::ui::Button>(button);
    auto* entry = go->AddComponent<LandEntry>();
    entry->moduleType = ModuleType::HomeLand;
    entry->target = LandType::Homeland;
    entry->guideAnimalId = HomeGuideRoad::kGuideAnimal;
    entry->guideClick = engine::Ref<LandEntryClick>(click);
    engine::Ref<LandEntry> ref(entry);
    button->onClick.Add([ref] {
        if (ref) ref->OnClick();
    });
    canvas.uiEntities.push_back(engine::Ref<UiEntity>(entry));
    return entry;
}
}  // namespace

LandEntry* HomeGuideRoad::Open(CoreGameCanvas* canvas) {
    Register();
    if (!GuideManager::InstallConfig()) {
        engine::Log::Warning("home guide: no module_guide_config; the land entry is not locked");
    }
    GameData::Config().InstallHomelandRules();  // account levels, asset records
    // The player's counts as the conditions read them.
    if (!ItemStorageSet::Player().Base) ItemStorageSet::Player() = ItemStorageSet::FromUser(GameData::User());
    if (!canvas) canvas = HomelandContext::CanvasAs<CoreGameCanvas>();
    if (!canvas) canvas = HomeCanvasTemplates::Create();
    if (!canvas) return nullptr;
    // The canvas's own entry; a canvas without one gets one.
    LandEntry* entry = canvas->GetComponentInChildren<LandEntry>(true);
    if (!entry) entry = AddLandEntry(*canvas);
    if (entry->Initialized()) entry->Release();  // opened again: its module is read anew
    entry->Init();
    entry_ = engine::Ref<LandEntry>(entry);
    engine::GameObject* go = entry->GetGameObject();
    targetScene_ = LandSceneSwitcher::SceneNameOf(static_cast<int32_t>(LandType::Homeland));
    stage_ = Stage::Locked;
    openedUnlocked_ = go->ActiveSelf();
    Note(std::string("land entry ") + (go->ActiveSelf() ? "shown (homeland unlocked)" : "hidden until player_lv 2"));
    return entry;
}

void HomeGuideRoad::Note(std::string line) {
    engine::Log::Info("home guide: " + line);
    lines_.push_back(std::move(line));
}

void HomeGuideRoad::WatchSaves() {
    for (const auto& req : RequestSender::Instance().queue()) {
        if (req.sendmsgreq().event() != "guide.save") continue;
        if (std::find(seenOperations_.begin(), seenOperations_.end(), req.operation()) != seenOperations_.end()) continue;
        seenOperations_.push_back(req.operation());
        request::GuideSaveReq body;
        body.ParseFromString(req.sendmsgreq().data());
        saves_.emplace_back(body.guides().begin(), body.guides().end());
        Note("guide.save [" + Join(saves_.back()) + "]");
    }
}

HomeGuideRoad::Stage HomeGuideRoad::Step() {
    WatchSaves();
    switch (stage_) {
        case Stage::Locked:
            if (Showing<CommonUnlockDialog>()) {
                stage_ = Stage::Unlock;
                Note("unlock dialog shown");
            }
            break;
        case Stage::Unlock: {
            auto* unlock = Showing<CommonUnlockDialog>();
            if (!unlock) break;
            if (unlock->confirmBtn && unlock->confirmBtn->ActiveSelf()) {
                Note("confirm tapped");
                unlock->confirmBtn->GetComponent<engine::ui::Button>()->Click();
                stage_ = Stage::Flight;
            }
            break;
        }
        case Stage::Flight:
            if (auto* talk = Showing<GameConversationDialog>()) {
                stage_ = Stage::Conversation;
                const std::string name = talk->nameText ? talk->nameText->text : "";
                Note("conversation: " + name + ": " + (talk->guideText ? talk->guideText->text : ""));
            }
            break;
        case Stage::Conversation: {
            if (auto* talk = Showing<GameConversationDialog>(); talk && !talk->Closing() && !talk->isTyping) {
                Note("conversation tapped");
                talk->OnClick();
            }
            if (auto* guide = ShowingGuide()) {
                stage_ = Stage::Highlight;
                Note(std::string("highlight on ") + (guide->dialogContext && guide->dialogContext->Target &&
                                                     guide->dialogContext->Target->TargetTransform()
                                                         ? guide->dialogContext->Target->TargetTransform()->GetGameObject()->Name()
                                                         : "nothing"));
            }
            break;
        }
        case Stage::Highlight: {
            auto* entry = Entry();
            if (!entry || !entry->guideClick || !entry->guideClick->TargetButton()) break;
            Note("land entry tapped");
            entry->guideClick->TargetButton()->Click();
            stage_ = Stage::Entering;
            break;
        }
        case Stage::Entering:
            if (!Showing<PlayGameLoadingDialog>() && SceneLoader::CurrentScene() == targetScene_) {
                stage_ = Stage::Done;
                Note("entered " + targetScene_);
            }
            break;
        case Stage::Done:
            break;
    }
    return stage_;
}
