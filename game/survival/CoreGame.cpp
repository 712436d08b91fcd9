/*
 * Runs one land scene from start to end and passes operation answers to its managers. The building
 * part is a single coroutine, StartSceneStages, which Enter runs straight through or
 * PrepareOverFrames spreads over frames beforehand; FinishStart then does the rest. The stages
 * fill the shared HomelandContext, and stopping the scene clears it again. The flags live_ and
 * prepared_ decide which path Enter, Exit and OnDestroy take. Local results from the event bus and
 * the server's batches meet in HandleOperateResp.
 */
#include "game/survival/CoreGame.h"

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/input/Joystick.h"
#include "foundation/eventbus/EngineEventBus.h"
#include "foundation/eventbus/EventRecords.h"
#include "game/activities/ActivityOutputAnim.h"
#include "game/homeland/ElementOperateDispatcher.h"
#include "game/homeland/ProductCountSync.h"
#include "game/homeland/LandDetailBuilder.h"
#include "game/homeland/LandRegistry.h"
#include "game/homeland/HomelandLogic.h"
#include "game/homeland/LandDetail.h"
#include "game/app/ConfigTables.h"
#include "game/app/GameData.h"
#include "game/app/LocalStorage.h"
#include "game/app/PushNotifyHandler.h"
#include "game/app/StagePause.h"
#include "game/app/GameMessageRouter.h"
#include "game/items/ItemStorageSet.h"
#include "game/phone/PhoneService.h"
#include "game/kit/AudioController.h"
#include "game/homeland/EnvironmentManager.h"
#include "game/exposure/ExposureManager.h"
#include "game/homeland/InteractBubbleManager.h"
#include "game/homeland/MapCreator.h"
#include "game/homeland/ui/RoleManager.h"
#include "game/survival/CharacterPlayer.h"
#include "game/homeland/TargetIndicatorController.h"
#include "game/survival/ui/CoreGameCanvas.h"
#include "game/survival/ElementManager.h"
#include "game/survival/MapManager.h"
#include "game/survival/SummonedManager.h"
#include "model/LandConfig.h"
#include "platform/account/LoginHelper.h"
#include "proto/game/response.pb.h"

namespace {

std::string CurrentUserId() {
    auto user = Vantor::Framework::Account::Core::LoginHelper::GetLoginUserInfo();
    return user ? std::to_string(user->userId) : std::string();
}

// With nobody logged in this is false even for an empty id. Without that check an owner id left
// empty would match the empty user id and pass as one's own.
bool IsSelf(const std::string& id) {
    const std::string me = CurrentUserId();
    return !me.empty() && me == id;
}

}  // namespace

CharacterPlayer* CoreGame::Player() const { return roleManager ? roleManager->Player() : nullptr; }

EventBus* CoreGame::Bus() const {
    EventBusObj* obj = EventBusObj::Instance();
    if (!obj) return nullptr;
    EngineEventBus* eb = obj->MyEventBus.Get();
    return eb ? eb->Bus() : nullptr;
}

void CoreGame::Enter() {
    if (live_) {
        engine::Log::Warning("CoreGame: Enter while the scene is live; ignored");
        return;
    }
    // Set before the building starts, so an Enter reached from within the start is ignored too.
    live_ = true;
    if (prepared_) {
        prepared_ = false;
        FinishStart();
    } else {
        StartScene();
    }
    // Subscribing comes last, so the handlers added here first run when the managers have been
    // initialised.
    SubscribeEvents();
}

void CoreGame::Exit() {
    if (!live_) {
        engine::Log::Warning("CoreGame: Exit without Enter; ignored");
        return;
    }
    // The subscriptions outlast StopScene, so the before-save hook is still in place when
    // StopScene saves the local store.
    StopScene();
    UnsubscribeEvents();
    live_ = false;
}

void CoreGame::StartScene() {
    auto start = StartSceneStages(false);
    start.GetResult();  // runs through: nothing in it waits
    FinishStart();
}

engine::Task<void> CoreGame::PrepareOverFrames() {
    if (live_ || prepared_) {
        engine::Log::Warning("CoreGame: a start over frames while the scene is live or prepared; ignored");
        co_return;
    }
    co_await StartSceneStages(true);
    // Only a complete build sets this. OnDestroy relies on it to tell a finished build, which gets
    // the full StopScene, from one cut short.
    prepared_ = true;
}

engine::Task<void> CoreGame::StartSceneStages(bool spread) {
    // The rules' tables first, one a frame: they read the configuration once.
    auto& config = GameData::Config();
    config.resource();
    co_await StagePause{spread};
    config.elementAttr();
    co_await StagePause{spread};
    config.elementSkin();
    co_await StagePause{spread};
    config.props();
    co_await StagePause{spread};
    config.InstallHomelandRules();  // the rest
    co_await StagePause{spread};
    // The owner is the user logged in at this moment. SaveLocalLandData compares it with the user
    // logged in at the time of saving, so after a change of account the land is not stored.
    landOwnerId_ = CurrentUserId();
    // From here on OnDestroy can recognise a start that was cut short: Game points at this object
    // while live_ and prepared_ are both false.
    HomelandContext::Game = this;
    HomelandContext::Canvas = gameCanvas;
    // The player's item storages, from the record, when nothing set them since it arrived.
    if (!ItemStorageSet::Player().Base) ItemStorageSet::Player() = ItemStorageSet::FromUser(GameData::User());
    HomelandContext::Logic = std::make_shared<HomelandLogic>();
    HomelandContext::Dispatcher = std::make_shared<ElementOperateDispatcher>();
    HomelandContext::ProductSync = std::make_shared<ProductCountSync>();
    // The factory lives in the coroutine's frame, so the same one that built the land still builds
    // the entity store after the pause.
    std::unique_ptr<ILandDataFactory> factory = CreateLandDataFactory();
    land_ = factory->BuildLandDetail();
    HomelandContext::LandDetail = land_;
    co_await StagePause{spread};
    HomelandContext::MapData = factory->BuildEntityStore();
    co_await StagePause{spread};
    if (mapCreator) {
        if (spread)
            co_await mapCreator->BuildOverFrames(HomelandContext::MapData.get(), land_.get(), kMapObjectsPerFrame);
        else
            mapCreator->Build(HomelandContext::MapData.get(), land_.get());
    }
    co_await StagePause{spread};
    HomelandLogic* world = HomelandContext::Logic.get();
    // The logic is initialised before the dispatcher and the product sync are handed it; the
    // element manager gets the same pointer further down.
    world->Init();
    HomelandContext::Dispatcher->Attach(world);
    HomelandContext::ProductSync->Start(world);
    if (mapManager) mapManager->Init();
    co_await StagePause{spread};
    if (eleManager) {
        if (spread)
            co_await eleManager->InitOverFrames(world, kElementsPerFrame);
        else
            eleManager->Init(world);
    }
    co_await StagePause{spread};
    // Navigation is built apart from the map manager's Init, once the element manager has been
    // started, so the elements are set up by then.
    if (mapManager) mapManager->BuildNavigation();
    co_await StagePause{spread};
    if (envManager) envManager->Init();
    co_await StagePause{spread};
    if (roleManager) roleManager->Init();
    co_await StagePause{spread};
    if (summonedManager) summonedManager->Init();
}

void CoreGame::FinishStart() {
    if (exposureManager) {
        // The exposures start from the player's cell, so this has to wait for the role manager's
        // Init. Without a player they are given a null cell.
        CharacterPlayer* player = roleManager ? roleManager->Player() : nullptr;
        exposureManager->Init(player ? player->Data().Cell : nullptr);
    }
    if (interactBubbleManager) interactBubbleManager->Init();
    if (targetIndicatorController) targetIndicatorController->Init();
    BindJoystick();
    PhoneService::Instance().RefreshApps();
    if (gameCanvas) gameCanvas->Init();
    PushNotifyHandler::Instance().ConsumePending();
    AudioController::Instance().ApplySoundOption();
    LandRegistry::ReportEnterMainScene(land_->LandType, land_->LandId);
}

void CoreGame::StopScene() {
    // Done before any manager shuts down, while the land is still as the player left it.
    SaveLocalLandData();
    if (eleManager) eleManager->Shutdown();
    if (roleManager) roleManager->Release();
    if (mapManager) mapManager->Shutdown();
    if (summonedManager) summonedManager->Shutdown();
    if (exposureManager) exposureManager->Release();
    if (interactBubbleManager) interactBubbleManager->Shutdown();
    if (targetIndicatorController) targetIndicatorController->Shutdown();
    // The product sync was started on the logic and the dispatcher attached to it, so both let go
    // before the logic is released.
    if (HomelandContext::ProductSync) HomelandContext::ProductSync->Stop();
    if (HomelandContext::Dispatcher) HomelandContext::Dispatcher->Detach();
    if (HomelandContext::Logic) HomelandContext::Logic->Release();
    UnbindJoystick();
    if (gameCanvas) gameCanvas->Release();
    LandRegistry::ReportLeaveMainScene();
    LocalUserDataStore::Save();
    // The left scene's services read as none from here on.
    if (HomelandContext::Game == this) HomelandContext::Clear();
}

void CoreGame::SubscribeEvents() {
    if (subscribed_) return;
    subscribed_ = true;
    LocalUserDataStore::AddBeforeSave(engine::Delegate<void()>(this, &CoreGame::OnAppSuspend));
    if (EventBus* bus = Bus()) {
        bus->Subscribe<ElementOperatedEvent>(EventHandler<ElementOperatedEvent>(this, &CoreGame::OnOperateRespEvent));
        bus->Subscribe<OperateOutputEvent>(EventHandler<OperateOutputEvent>(this, &CoreGame::OnDynamicOutput));
    }
    // The handler captures this, so the subscription must be given back before the object goes.
    // For a live scene OnDestroy sees to that through Exit.
    answerSubscription_ = GameMessageRouter::Instance().Subscribe(
        "element.operate.batch.v2", [this](const ws_proto::GeneralMsgData& m) { OnBatchAnswer(m.data(), m.errcode(), m.errmsg()); });
}

void CoreGame::UnsubscribeEvents() {
    if (!subscribed_) return;
    subscribed_ = false;
    // Removal uses a newly built delegate, so it has to name the same object and method as the one
    // that was added.
    LocalUserDataStore::RemoveBeforeSave(engine::Delegate<void()>(this, &CoreGame::OnAppSuspend));
    if (EventBus* bus = Bus()) {
        bus->Unsubscribe<ElementOperatedEvent>(EventHandler<ElementOperatedEvent>(this, &CoreGame::OnOperateRespEvent));
        bus->Unsubscribe<OperateOutputEvent>(EventHandler<OperateOutputEvent>(this, &CoreGame::OnDynamicOutput));
    }
    GameMessageRouter::Instance().Unsubscribe("element.operate.batch.v2", answerSubscription_);
    answerSubscription_ = 0;
}

void CoreGame::OnBatchAnswer(const std::string& data, int32_t errCode, const std::string& errMsg) {
    response::ElementOperateBatchResp batch;
    if (!batch.ParseFromString(data)) {
        engine::Log::Warning("CoreGame: a batch answer that does not decode; skipped");
        return;
    }
    // A code above 1 is only logged. The entries are handled all the same, because a refusal may
    // concern just part of the batch.
    if (errCode > 1) engine::Log::Warning("CoreGame: the server refused part of a batch (" + std::to_string(errCode) + "): " + errMsg);
    for (const auto& resp : batch.resplist()) HandleOperateResp(resp);
}

// Ends the scene according to how far it got. A live one goes through Exit; a prepared one needs
// only StopScene, because the events are subscribed in Enter and so nothing has to be
// unsubscribed.
void CoreGame::OnDestroy() {
    if (live_) {
        Exit();
    } else if (prepared_) {  // built but never entered
        prepared_ = false;
        StopScene();
    } else if (HomelandContext::Game == this) {
        // A start over frames cut short (the world ended mid-load): the services it set so far
        // go with it, while what they listen to still stands.
        if (HomelandContext::ProductSync) HomelandContext::ProductSync->Stop();
        if (HomelandContext::Dispatcher) HomelandContext::Dispatcher->Detach();
        if (HomelandContext::Logic) HomelandContext::Logic->Release();
        HomelandContext::Clear();
    }
}

void CoreGame::HandleOperateResp(const response::ElementOperateResp& resp) {
    if (!live_ || !land_) return;
    // An id of 0 names no land and is let through. With land 7 open, answers for 0 and 7 are
    // handled and one for 9 is dropped.
    if (resp.landid() != 0 && resp.landid() != land_->LandId) return;  // another land's answer
    if (mapManager) mapManager->HandleOperateResp(resp);
    if (eleManager) eleManager->HandleOperateResp(resp);
    if (roleManager) roleManager->OnOperateResult(resp);
    // Published after the managers have taken the answer in, so listeners find them up to date.
    // The event carries only a pointer to resp; a listener that needs the answer after the call
    // must copy it.
    if (EventBus* bus = Bus()) bus->Publish(EventAfterOperate{&resp});
}

void CoreGame::SaveLocalLandData() {
    if (!land_ || !IsSelf(landOwnerId_)) return;
    if (auto* pool = LandRegistry::LocalLandPool()) pool->detailMap.SetItem(land_->LandId, land_->LocalData);
}

// Runs when the movement joystick is released, and does nothing once the context has no
// dispatcher.
void CoreGame::FlushOperations() {
    if (HomelandContext::Dispatcher) HomelandContext::Dispatcher->Flush();
}

void CoreGame::BindJoystick() {
    if (joystickBound_) return;
    // The flag takes the result of the add, so if the listener was not accepted a later call tries
    // again and UnbindJoystick has nothing to remove.
    joystickBound_ = engine::Joystick::AddReleasedListener("Movement", engine::Delegate<void()>(this, &CoreGame::FlushOperations));
}

void CoreGame::UnbindJoystick() {
    if (!joystickBound_) return;
    joystickBound_ = false;
    engine::Joystick::RemoveReleasedListener("Movement", engine::Delegate<void()>(this, &CoreGame::FlushOperations));
}

void CoreGame::OnAppSuspend() { SaveLocalLandData(); }

void CoreGame::OnOperateRespEvent(const ElementOperatedEvent& e) {
    if (e.Resp) HandleOperateResp(*e.Resp);
}

void CoreGame::OnDynamicOutput(const OperateOutputEvent& e) {
    if (!e.outputMap || e.outputMap->empty()) return;
    // The animation helper takes a list of pairs, hence the copy out of the map.
    std::vector<std::pair<int32_t, int64_t>> gained(e.outputMap->begin(), e.outputMap->end());
    ActivityOutputAnimUtil::OnResourceOutput(gained);
}
