/*
 * Sets up an arena battle on the homeland systems and takes it down again. StartGame builds the
 * land, places it in HomelandContext and connects rules, dispatcher, roster, scoring and match
 * flow. An athlete's harvest goes through HarvestAs to the dispatcher; local results come back as
 * bus events and reach the views, the score keeper and the match flow through OnOperateResp.
 * Several of these parts hold raw pointers to each other or to this object, so StopGame must
 * release them before the owners go.
 */
#include "game/arena/ArenaGame.h"

#include "data/observables/ObservableDictionary.h"
#include "engine/ai/BehaviourTreeRunner.h"
#include "engine/core/Log.h"
#include "foundation/eventbus/EngineEventBus.h"
#include "game/homeland/ElementOperateDispatcher.h"
#include "game/homeland/EnvironmentManager.h"
#include "game/arena/ui/ArenaBattleService.h"
#include "game/arena/ArenaLandBuilder.h"
#include "game/homeland/HomelandContext.h"
#include "game/homeland/HomelandLogic.h"
#include "game/homeland/LandDetail.h"
#include "game/homeland/MapCreator.h"
#include "game/homeland/ElementGroupEntity.h"
#include "game/survival/ElementManager.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "game/arena/ArenaNpcBehavior.h"
#include "game/arena/ArenaNpcTasks.h"
#include "game/arena/ui/ArenaScene.h"
#include "proto/game/request.pb.h"
#include "proto/game/response.pb.h"

namespace {
// Null when any link of the chain is missing; StartGame then runs without the subscription.
EventBus* Bus() {
    EventBusObj* o = EventBusObj::Instance();
    EngineEventBus* e = o ? o->MyEventBus.Get() : nullptr;
    return e ? e->Bus() : nullptr;
}
}  // namespace

ArenaGame::~ArenaGame() { StopGame(); }

// Both early returns come before HomelandContext is changed, so a refused start leaves the shared
// land, rules and dispatcher in place.
bool ArenaGame::StartGame() {
    resp_ = ArenaBattleService::StartResp();
    if (!resp_ || !ArenaLandBuilder::IsPlayable(*resp_)) {
        engine::Log::Error("arena: no playable battle to start");
        return false;
    }
    if (!ArenaSceneRoot::LoadPackaged()) return false;
    ArenaLandBuilder builder(resp_, {});
    land_ = builder.BuildLandData();
    HomelandContext::LandDetail = land_;
    HomelandContext::MapData = builder.BuildEntityStore();
    // A missing map creator, environment or element manager skips its views; the battle's data and
    // rules are still set up.
    if (auto* creator = mapCreator.Get()) BuildMapViews(*creator, mapEntity.Get(), HomelandContext::MapData.get(), *land_);
    if (auto* env = envManager.Get()) env->Init();

    // The field's own rules: the athletes' harvests are applied locally (none is a player role).
    logic_ = std::make_shared<HomelandLogic>();
    logic_->Init();
    HomelandContext::Logic = logic_;
    for (const auto& [id, profile] : land_->ElementProfiles) logic_->InitElement(id);
    // The views over the data just set up; the rules have every element already, views or not.
    if (auto* elements = eleManager.Get()) elements->Init(nullptr);
    dispatcher_ = std::make_shared<ElementOperateDispatcher>();
    dispatcher_->Attach(logic_.get());
    HomelandContext::Dispatcher = dispatcher_;
    // Kept in a member so that StopGame unsubscribes from the very bus used here.
    bus_ = Bus();
    if (bus_)
        bus_->Subscribe<LocalOperateResultEvent>(EventHandler<LocalOperateResultEvent>(this, &ArenaGame::OnLocalResult));
    else
        engine::Log::Warning("arena: no event bus; operations are scored only when handed in");

    // Assigned into the member rather than allocated anew, so the address handed to the service,
    // the score keeper and the match flow stays the same from battle to battle.
    roster_ = ArenaNpcRoster();
    roster_.SetAthleteTemplate(ArenaSceneRoot::kAthleteTemplate);
    roster_.Init(*resp_);
    ArenaBattleService::Roster = &roster_;
    scoreKeeper_.Init(*resp_, land_, &roster_);
    // Passes each score change on to the roster. The lambda captures this object, which is why
    // StopGame clears the delegate.
    scoreKeeper_.ScoreChanged.Add(engine::Delegate<void(const ArenaScoreKeeper::ScoreChange&)>(
        [this](const ArenaScoreKeeper::ScoreChange& c) { roster_.OnScoreChange(c.Team, c.NpcId, c.NpcScore); }));
    matchFlow_.Init(land_, &roster_);
    arena_tasks::RegisterAll();
    for (auto& [key, npc] : roster_.Npcs()) {
        if (!npc.Character) continue;
        npc.Character->AddComponent<ArenaNpcBehavior>(key, &matchFlow_, land_.get(),
                                                      ArenaNpcBehavior::Harvest(this, &ArenaGame::HarvestAs));
        // An athlete whose template already carries a runner keeps it, so none ends up with two.
        if (!npc.Character->GetComponent<engine::BehaviourTreeRunner>()) npc.Character->AddComponent<engine::BehaviourTreeRunner>();
    }
    matchFlow_.ShowBeforeBattle(resp_);
    // Set last: until here HarvestAs and OnOperateResp ignore whatever reaches them.
    running_ = true;
    return true;
}

// Collects the templates that the land's profiles name. Names that aren't registered are left out,
// and a name shared by several profiles is taken once: three tiles with one modelId add one entry.
MapAssetData ArenaGame::MapAssets(const ArenaLandData& land) {
    MapAssetData assets;
    auto registered = [](const std::string& name, std::vector<engine::Template>& into) {
        if (!engine::Template::IsRegistered(name)) return;
        for (const auto& t : into)
            if (t.Name() == name) return;
        into.push_back(engine::Template::Get(name));
    };
    if (engine::Template::IsRegistered(kIslandTemplate)) assets.islandEntityPre = engine::Template::Get(kIslandTemplate);
    for (const auto& [id, profile] : land.TileProfiles)
        if (profile && profile->attr && profile->attr->modelId) registered(*profile->attr->modelId, assets.tileEntityPres);
    for (const auto& [id, profile] : land.ElementProfiles) {
        if (!profile || !profile->attr || !profile->attr->modelId) continue;
        registered(*profile->attr->modelId, assets.eleEntityPres);
        const int32_t gid = profile->basic ? profile->basic->groupId : 0;
        // Group id 0 means the element belongs to no group, so no group template is needed.
        if (gid == 0) continue;
        const int32_t type = ElementGroupEntity::GroupTypeOf(gid);
        const std::string name = kGroupTemplatePrefix + std::to_string(type);
        // Groups are matched by type, not id: two groups of the same type share one template
        // entry.
        bool known = false;
        for (const auto& g : assets.eleGroupEntityPres) known = known || g.groupType == type;
        if (!known && engine::Template::IsRegistered(name)) assets.eleGroupEntityPres.push_back({type, engine::Template::Get(name)});
    }
    return assets;
}

// The map and the templates must be set before Build, which works from them. Afterwards the land
// icon of each built group is hidden; a group without that icon is left as it is.
void ArenaGame::BuildMapViews(MapCreator& creator, MapEntity* map, MapEntityStore* store, ArenaLandData& land) {
    creator.map = map;
    creator.assetData = MapAssets(land);
    creator.Build(store, &land);
    for (const auto& [id, group] : creator.LastBuild().groups)
        if (engine::Transform* icon = group->GetTransform()->Find(kGroupLandIcon)) icon->GetGameObject()->SetActive(false);
}

// Submits a harvest in an athlete's name. Nothing happens before the battle runs or after it
// stops. The athlete's key goes in as the operator and the crop's id is both the map key and the
// element id.
void ArenaGame::HarvestAs(int32_t npcKey, int32_t cropId) {
    if (!running_ || !dispatcher_ || !land_ || !land_->BattleRunning) return;
    request::ElementOperateReq req;
    req.set_behavior(public_::ElementOperateCropUpdate);
    req.set_operatefromid(npcKey);
    auto& info = (*req.mutable_operatemap())[cropId];
    info.set_eleid(cropId);
    // A crop without product data is still submitted, but with no state and no slots.
    if (const auto* stage = land_->LocalData->eleProduct->productMap.Find(cropId); stage && *stage) {
        info.set_state((*stage)->stage.Value());
        // Marks the slots whose count is still below the full count: 2 of 5 is marked, 5 of 5 is
        // not.
        for (const auto& [slot, product] : (*stage)->productInfoMap)
            if (product && product->productCnt.Value() < product->allProductCnt.Value()) (*info.mutable_influencemap())[slot] = 1;
    }
    dispatcher_->Submit(req);
}

void ArenaGame::OnLocalResult(const LocalOperateResultEvent& e) {
    if (e.Resp) OnOperateResp(*e.Resp);
}

// The score keeper goes before the match flow, so the flow runs once this result has been counted.
// Results that arrive while the game isn't running are dropped.
void ArenaGame::OnOperateResp(const response::ElementOperateResp& resp) {
    if (!running_) return;
    if (auto* elements = eleManager.Get()) elements->HandleOperateResp(resp);
    scoreKeeper_.OnAfterOperate(resp);
    matchFlow_.OnAfterOperate(resp);
}

void ArenaGame::StopGame() {
    if (!running_) return;
    // Cleared first, so results arriving during the teardown are ignored and a second call, such
    // as the destructor's, does nothing.
    running_ = false;
    if (auto* elements = eleManager.Get()) elements->Shutdown();
    // The dispatcher was attached with a raw pointer to the rules, so it is detached before logic_
    // is released and reset.
    if (dispatcher_) dispatcher_->Detach();
    if (bus_)
        bus_->Unsubscribe<LocalOperateResultEvent>(EventHandler<LocalOperateResultEvent>(this, &ArenaGame::OnLocalResult));
    bus_ = nullptr;
    roster_.Release();
    if (auto* creator = mapCreator.Get()) creator->Clear();
    scoreKeeper_.ScoreChanged.Clear();
    scoreKeeper_.Release();
    matchFlow_.Release();
    if (auto* env = envManager.Get()) env->Shutdown();
    if (logic_) logic_->Release();
    // The shared slots are emptied if they still hold this battle's objects; a dispatcher or rules
    // installed by someone else since then stay.
    if (HomelandContext::Dispatcher == dispatcher_) HomelandContext::Dispatcher.reset();
    if (HomelandContext::Logic == logic_) HomelandContext::Logic.reset();
    dispatcher_.reset();
    logic_.reset();
    if (ArenaBattleService::Roster == &roster_) ArenaBattleService::Roster = nullptr;
    // Replaced by an empty land instead of null, so code that reads the context still finds an
    // object.
    if (HomelandContext::LandDetail == land_) HomelandContext::LandDetail = std::make_shared<::LandDetail>();
    HomelandContext::MapData = std::make_shared<MapEntityStore>();
    // Dropped at the end, because the athletes' behaviours were given a raw pointer to the land
    // and the roster has to be released first.
    land_.reset();
    resp_.reset();
}
