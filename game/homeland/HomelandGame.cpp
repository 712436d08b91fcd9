/*
 * Chooses the land each mode of the world scene is built from and adds the mode's own services
 * around the CoreGame calls. Each factory method fixes the land type, takes the land id from the
 * registry or from the running activity, and hands both to a builder together with the scene's map
 * entity. The Enter and Exit overrides let CoreGame act first and then start or stop their own
 * services. The homeland also listens for full user data syncs and enters its land again when the
 * stored record behind it has been exchanged.
 */
#include "game/homeland/HomelandGame.h"

#include "game/homeland/ElementOperateDispatcher.h"
#include "game/homeland/LandDetailBuilder.h"
#include "game/homeland/LandDetail.h"
#include "game/homeland/OperationsLandDetailBuilder.h"
#include "game/app/GameMessageRouter.h"
#include "model/UserData.h"
#include "game/homeland/LandRegistry.h"
#include "game/survival/CharacterPlayer.h"

namespace {

// The homeland's build; the mini-map flag lives with the mini-map, which is not built here.
class HomelandLandBuilder : public HomelandLandDetailBuilder {
public:
    using HomelandLandDetailBuilder::HomelandLandDetailBuilder;
};

}  // namespace

int32_t HomelandGame::PlayerElementId() const {
    // An id of 0 counts as not set, so the player character decides; without a character the
    // result is 0 as well.
    if (playerElementId_ != 0) return playerElementId_;
    CharacterPlayer* p = Player();
    return p ? p->Id() : 0;
}

std::unique_ptr<ILandDataFactory> HomelandGame::CreateLandDataFactory() {
    const int32_t type = static_cast<int32_t>(LandType::Homeland);
    return std::make_unique<HomelandLandBuilder>(LandLoadArgs{type, LandRegistry::CurrentLandId(type), mapEntity});
}

void HomelandGame::SubscribeEvents() {
    CoreGame::SubscribeEvents();
    // The zero check keeps a second call from adding another handler and overwriting the first id,
    // which could then no longer be unsubscribed. The handler captures this object, so the
    // subscription must end before the object does.
    if (syncAllSubscription_ == 0)
        syncAllSubscription_ = GameMessageRouter::Instance().Subscribe("UserDataSyncAll", [this](const ws_proto::GeneralMsgData&) {
            OnUserDataSyncAll();
        });
}

void HomelandGame::UnsubscribeEvents() {
    CoreGame::UnsubscribeEvents();
    if (syncAllSubscription_ != 0) GameMessageRouter::Instance().Unsubscribe("UserDataSyncAll", syncAllSubscription_);
    syncAllSubscription_ = 0;
}

void HomelandGame::OnUserDataSyncAll() {
    if (!Live() || !Land()) return;
    auto* pool = LandRegistry::LandPool();
    const auto* fresh = pool ? pool->detailMap.Find(Land()->LandId) : nullptr;
    // This compares shared pointers, not contents: the builder took Data from this same pool, so
    // equal pointers mean the record was not replaced. A land absent from the pool goes on to the
    // re-entry too.
    if (fresh && *fresh == Land()->Data) return;  // the land's record is still the one shown
    // Waiting operations must go out before Exit, while the land they were made on is still the
    // current one.
    if (HomelandContext::Dispatcher) HomelandContext::Dispatcher->Flush();
    Exit();
    Enter();
}

std::unique_ptr<ILandDataFactory> AdventureGame::CreateLandDataFactory() {
    const int32_t type = static_cast<int32_t>(LandType::Adventure);
    return std::make_unique<LandDetailBuilder>(LandLoadArgs{type, LandRegistry::CurrentLandId(type), mapEntity});
}

void AdventureGame::Enter() {
    // Returning here keeps the guides and the room reward from being started a second time.
    if (Live()) return CoreGame::Enter();  // warns
    CoreGame::Enter();
    guides.Start();
    roomReward.Start();
    roomReward.TryClaim();
}

void AdventureGame::Exit() {
    if (!Live()) return CoreGame::Exit();
    CoreGame::Exit();
    guides.Stop();
    roomReward.Stop();
}

void AdventureGame::HandleOperateResp(const response::ElementOperateResp& resp) {
    CoreGame::HandleOperateResp(resp);
    // Live is asked after the base has handled the response, so the guide depends on the state the
    // response left behind.
    if (Live()) guides.Trigger(AdventureGuides::GuideMap1001);
}

std::unique_ptr<ILandDataFactory> ActivityGame::CreateLandDataFactory() {
    std::shared_ptr<OperationsLands::LandData> current;
    builtWithActivityLand = OperationsLands::TryGetCurrent(current);
    // The island id has to be read before `current` is moved into the builder; without a running
    // activity land the id is 0.
    const int32_t island = builtWithActivityLand ? OperationsLands::FirstIslandId(*current) : 0;
    return std::make_unique<OperationsLandDetailBuilder>(
        LandLoadArgs{static_cast<int32_t>(LandType::Activity), island, mapEntity}, std::move(current));
}

void ActivityGame::Enter() {
    if (Live()) return CoreGame::Enter();
    CoreGame::Enter();
    roomReward.Start();
    roomReward.TryClaim();
}

void ActivityGame::Exit() {
    if (!Live()) return CoreGame::Exit();
    CoreGame::Exit();
    roomReward.Stop();
}
