/*
 * Puts up an in-process homeland for scene tests and takes it down again. The fixture's
 * constructor fills process-wide registries, a user record and a player object. Enter then creates
 * the scene from that player, and Frames or Seconds drive it forward. Much of the state sits in
 * statics, so the destructor resets it before the next test builds its own. Tests look at results
 * through View, Land and Held, and through Operations, which gathers the element requests the
 * client has produced.
 */
#pragma once
// The homeland scene over the packaged land 1001 on a manual clock: the scene built from
// assets/CoreScene_Homeland.json, the player (element 106) and a seeded player record (tiles 1,
// 2 and 4 open; the main home, warehouse and workshop at level 1, the site 207 at level 0, the farm
// field 602, the producer 502 on tile 4; 200 of item 201 and 50 of 301).
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "data/configurator/ConfigLoader.h"
#include "data/configurator/ConfigStore.h"
#include "data/datasync/DataSyncStartup.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Player.h"
#include "engine/core/Time.h"
#include "engine/input/Joystick.h"
#include "engine/io/File.h"
#include "engine/io/Paths.h"
#include "engine/render/EffectJournal.h"
#include "foundation/eventbus/EngineEventBus.h"
#include "foundation/kit/TimeKit.h"
#include "game/kit/ui/TipManager.h"
#include "game/items/CollectManager.h"
#include "game/homeland/ElementOperateDispatcher.h"
#include "game/homeland/LandRegistry.h"
#include "game/items/ItemStorageAccess.h"
#include "game/homeland/HomelandContext.h"
#include "game/items/ItemStorageSet.h"
#include "game/homeland/LandDetail.h"
#include "game/app/ConfigTables.h"
#include "game/items/ItemStorageOps.h"
#include "game/app/ServerClock.h"
#include "game/app/GameData.h"
#include "game/app/LocalStorage.h"
#include "game/app/RequestSender.h"
#include "game/homeland/HomelandGame.h"
#include "game/homeland/ui/HomelandScene.h"
#include "game/survival/CharacterPlayer.h"
#include "game/phone/PhoneService.h"
#include "model/ElementConfig.h"
#include "model/Item.h"
#include "model/LandConfig.h"
#include "model/RoleBird.h"
#include "model/UserData.h"
#include "platform/account/LoginHelper.h"
#include "protocol/formatters/GeneratedResolver.h"
#include "protocol/model/json/DocumentJson.h"
#include "proto/game/request.pb.h"
#include "ui/dialogs/DialogPipeline.h"
#include "ui/dialogs/DialogUtil.h"

namespace homeland_views_test {

using namespace homeland_model;
constexpr int32_t kLand = 1001, kPlayer = 106, kHome = 107, kWarehouse = 203, kSite = 207, kWorkshop = 307,
                  kField = 602, kProducer = 502;
// Fixed starting point that the constructor syncs the server clock to, so results do not depend on
// the day the tests run.
constexpr int64_t kNow = 1'800'000'000;

// Relies on a default-constructed ElementData already having its levelStage. The new element is
// returned so that a caller can adjust it further.
inline std::shared_ptr<ElementData> SeedElement(LandDetailData& d, int32_t id, int32_t level, int32_t tile) {
    auto e = std::make_shared<ElementData>();
    e->id = id;
    e->tileId = tile;
    // Set without an event because this is a starting level, not a level-up that listeners should
    // react to.
    e->levelStage->lv.SetValueWithoutEvent(level);
    d.elementMap.SetItem(id, e);
    return e;
}

// The player's homeland record as the server keeps it.
inline void SeedHomeland(::Core::Model::Base::UserData& user) {
    auto d = std::make_shared<LandDetailData>();
    // Tile 3 gets no record at all, which differs from a record in a closed state.
    for (int32_t t : {1, 2, 4}) {
        auto tile = std::make_shared<::Core::Model::WorldV2::LandTile::TileData>();
        tile->id = t;
        tile->state = 1;
        d->tileMap.SetItem(t, tile);
    }
    // The last two arguments are level, then tile; the tiles used here are all among those opened
    // above.
    SeedElement(*d, kPlayer, 0, 1);
    SeedElement(*d, kHome, 1, 1);
    SeedElement(*d, kWarehouse, 1, 1);
    SeedElement(*d, kSite, 0, 2);
    SeedElement(*d, kWorkshop, 1, 2);
    SeedElement(*d, kField, 1, 1);
    SeedElement(*d, kProducer, 1, 4);
    // Only the field gets a crafting queue here, with one slot and one worker; the workshop has no
    // entry in this map.
    auto crafting = std::make_shared<ElementCraftingData>();
    crafting->maxSlotCnt.SetValueWithoutEvent(1);
    crafting->maxWorkerCnt.SetValueWithoutEvent(1);
    d->craftingQueueMap.SetItem(kField, crafting);
    // The land's detail and the user's base data are separate stores. Filling both in one loop
    // makes them start equal: 200 of 201 and 50 of 301 in each.
    for (auto [key, count] : {std::pair{201, 200}, std::pair{301, 50}}) {
        ItemStorageOps::Add(*d, key, count);
        ItemStorageOps::Add(*user.baseData, key, count);
    }
    user.landPool->detailMap.SetItem(kLand, d);
    auto meta = std::make_shared<::Core::Model::WorldV2::Land::LandMetaData>();
    meta->id = kLand;
    // The land type 2 appears three times and has to agree: here, in currentLandType, and as the
    // key under which currentLandId holds the land.
    meta->landType = 2;
    user.landPool->metaMap.SetItem(kLand, meta);
    user.landPool->currentLandType = 2;
    user.landPool->currentLandId.Set(2, kLand);
}

// Tries the name as given, then with .json, then with the loader's prefix and .json; the first
// existing file wins. For "land_1001" the second candidate is "land_1001.json". With no match it
// returns nullopt instead of failing.
inline std::optional<std::vector<uint8_t>> ReadAsset(const std::string& name) {
    for (const std::string& candidate : {name, name + ".json", std::string(ConfigLoader::FilePrefix) + name + ".json"}) {
        const std::string path = engine::Paths::ResolveUnder(engine::Paths::ResourcesPath(), candidate);
        if (!engine::File::Exists(path)) continue;
        const std::string text = engine::File::ReadAllText(path);
        return std::vector<uint8_t>(text.begin(), text.end());
    }
    return std::nullopt;
}

// Unlike ReadAsset, this tries a single path and does not check that it exists: "role_config"
// reads localConfig_role_config.json.
template <class T>
std::shared_ptr<T> Document(const std::string& model) {
    const std::string path = engine::Paths::ResolveUnder(engine::Paths::ResourcesPath(), "localConfig_" + model + ".json");
    return protocol::LoadDocument<T>(model, engine::File::ReadAllText(path));
}

// The packaged land tables: land 1001 by name, the attribute tables.
inline void InstallLandTables() {
    ConfigLoader::AssetFileLoader = &ReadAsset;
    ConfigStore::Clear();
    LandRegistry::LandNames.Set(kLand, "land_1001");
    ConfigTables::MapAttr = Document<::Core::Model::WorldV2::LandConfig::MapAttrCfgBundle>("element_attr_config");
    ConfigTables::Res = Document<ResCfgBundle>("basic_resource_cfg");
    ConfigTables::Roles = Document<::Core::Model::WorldV2::RoleConfig::RoleCfgBundle>("role_config");
}

// Item counters that record, per key, how often they were told to show a new amount; registered
// with the collect manager for the keys given, removed when it goes.
class RecordedCounters {
public:
    // The manager is handed raw pointers. Each counter is allocated on its own, so its address
    // stays the same when the vector grows.
    explicit RecordedCounters(std::vector<int32_t> keys) {
        for (int32_t key : keys) counters_.push_back(std::make_unique<Counter>(key, log_));
        for (auto& c : counters_) CollectManager::RegisterTarget(c->key, c.get());
    }
    // Unregisters in the destructor body, which runs before the members are destroyed, so the
    // manager's pointers are withdrawn while the counters still exist.
    ~RecordedCounters() {
        for (auto& c : counters_) CollectManager::UnregisterTarget(c->key, c.get());
    }
    // The keys refreshed since the last call, in order.
    std::vector<int32_t> Take() { return std::exchange(log_, {}); }

private:
    // A counter that is always active and accepting and has no landing point. Only CaptureTarget
    // is logged; RefreshNow leaves no trace. Repeated calls are kept, so two captures of 201 give
    // 201 twice.
    struct Counter : IResourceCounter {
        Counter(int32_t k, std::vector<int32_t>& l) : key(k), log(l) {}
        int32_t key;
        std::vector<int32_t>& log;
        void SetLandingPoint(std::optional<engine::Vector3>) override {}
        std::optional<engine::Vector3> GetLandingPoint() const override { return std::nullopt; }
        engine::Vector3 LandingPosition() override { return {}; }
        bool IsActive() const override { return true; }
        void SetIsActive(bool) override {}
        bool Accepts() const override { return true; }
        void CaptureTarget() override { log.push_back(key); }
        void RefreshNow() override {}
    };
    // Declared before counters_ because each counter holds a reference to it: it is built first
    // and destroyed last.
    std::vector<int32_t> log_;
    std::vector<std::unique_ptr<Counter>> counters_;
};

// Setup is in the constructor and cleanup in the destructor, so a derived fixture's SetUp and
// TearDown both run while this world is in place.
class HomelandSceneTest : public ::testing::Test {
protected:
    HomelandSceneTest() {
        engine::Log::SetConsole(false);
        DataSync::Startup::DataSyncStartup::Initialize(MessagePack::Resolvers::GeneratedResolver::Instance);
        clock = std::make_shared<engine::ManualClock>();
        frames = std::make_unique<engine::Player>(clock);
        TimeKit::SetupServerTimeGetter(&ServerClock::Now);
        ServerClock::Sync(kNow);
        auto* busObject = engine::GameObject::Create("Bus");
        auto* bus = busObject->AddComponent<EngineEventBus>();
        busObject->AddComponent<EventBusObj>()->MyEventBus = engine::Ref<EngineEventBus>(bus);
        stick = engine::GameObject::Create("Stick")->AddComponent<engine::Joystick>();
        stick->joystickName = "Movement";
        DialogUtil::Startup(std::make_shared<DefaultDialogPipeline>());
        auto login = std::make_shared<Vantor::Framework::Account::Core::Defines::LoginUserInfo>();
        login->userId = 5;
        login->name = "Ann";
        Vantor::Framework::Account::Core::LoginHelper::SaveUserInfo(login);
        // The reset has to come before InstallLandTables, which writes the name of land 1001 into
        // this registry.
        LandRegistry::Reset();
        // Empties the shared sender's queue, which Operations reads, so requests from an earlier
        // test are not counted.
        RequestSender::Instance().Reset();
        LocalUserDataStore::ClearHandlers();
        InstallLandTables();
        user = std::make_shared<::Core::Model::Base::UserData>();
        SeedHomeland(*user);
        GameData::SetUser(user);
        // Built from the user only after SeedHomeland has filled the record and its current land.
        ItemStorageSet::Player() = ItemStorageSet::FromUser(*user);
        auto* playerObject = engine::GameObject::Create("Player");
        player = playerObject->AddComponent<CharacterPlayer>();
        player->id = kPlayer;
        engine::EffectJournal::Clear();
        TipManager::Reset();
        PhoneService::Instance().isShown = false;
    }
    ~HomelandSceneTest() override {
        // The scene exits first, while the frames, context and tables it was using are still
        // there. The Live check covers tests that never entered and derived fixtures that already
        // exited the game in TearDown.
        if (game && game->Live()) game->Exit();
        DialogUtil::CloseAll();
        frames.reset();
        HomelandContext::Clear();
        ItemStorageSet::Player() = {};
        GameData::Reset();
        ConfigTables::Reset();
        ConfigStore::Clear();
        ConfigLoader::AssetFileLoader = nullptr;
        LandRegistry::Reset();
        RequestSender::Instance().Reset();
        ServerClock::ClearSync();
        TimeKit::ResetHooks();
        Vantor::Framework::Account::Core::LoginHelper::Reset();
        engine::Log::SetConsole(true);
    }
    // A failed ASSERT returns from this helper only. The calling test carries on, possibly with
    // game still null.
    void Enter() {
        game = HomelandScene::Create(player);
        ASSERT_NE(game, nullptr);
        game->Enter();
        ASSERT_TRUE(game->Live());
    }
    void Frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) frames->Tick(dt);
    }
    // Adding 0.5 rounds to the nearest whole frame and absorbs float error: 1 s at 1/60 gives 60
    // frames, while 0.04 s is 2.4 frames and gives 2. It suits non-negative times only.
    void Seconds(float s, float dt = 1.0f / 60.0f) { Frames(static_cast<int>(s / dt + 0.5f), dt); }
    template <class T>
    T* View(int32_t id) {
        // An unknown id and an element of another type both give nullptr. MapData itself is
        // dereferenced unchecked, so it must be set before the call.
        const auto* found = HomelandContext::MapData->Elements().Find(id);
        return found ? dynamic_cast<T*>(found->Get()) : nullptr;
    }
    LandDetail& Land() { return *HomelandContext::LandDetail; }
    int64_t Held(int32_t key) const { return ItemStorageAccess::GetTotalCount(key); }
    // The operations sent or waiting for the server, in order.
    std::vector<request::ElementOperateReq> Operations() const {
        // Queued requests come first and the dispatcher's open batch last, since that batch has
        // not been handed to the sender yet. A queued batch of two plus one open operation gives
        // three entries.
        std::vector<request::ElementOperateReq> out;
        for (const auto& req : RequestSender::Instance().queue()) {
            if (req.sendmsgreq().event() != "element.operate.batch.v2") continue;
            request::ElementOperateBatchReq batch;
            // Batches are flattened into single operations; one that does not parse adds nothing.
            if (batch.ParseFromString(req.sendmsgreq().data())) out.insert(out.end(), batch.batchlist().begin(), batch.batchlist().end());
        }
        // The dispatcher can be null, so this also works when no scene is running.
        if (HomelandContext::Dispatcher) {
            const auto& b = HomelandContext::Dispatcher->Batcher().Batch();
            out.insert(out.end(), b.batchlist().begin(), b.batchlist().end());
        }
        return out;
    }
    // Keeps the order of Operations and returns copies, which stay valid after the queue changes.
    std::vector<request::ElementOperateReq> OperationsOf(public_::ElementOperate behaviour) const {
        std::vector<request::ElementOperateReq> out;
        for (auto& r : Operations())
            if (r.behavior() == behaviour) out.push_back(r);
        return out;
    }

    // Shared with frames, which is built on this same clock.
    std::shared_ptr<engine::ManualClock> clock;
    std::unique_ptr<engine::Player> frames;
    engine::Joystick* stick = nullptr;
    std::shared_ptr<::Core::Model::Base::UserData> user;
    CharacterPlayer* player = nullptr;
    // Null until Enter. The fixture calls Exit on it but never deletes it.
    HomelandGame* game = nullptr;
};

}  // namespace homeland_views_test
