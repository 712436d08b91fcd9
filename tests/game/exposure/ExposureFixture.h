/*
 * Runs a small client and a server's record side by side in one process, joined by messages. SetUp
 * resets the shared game state, makes the land and the manager, and turns GiftService's sender
 * into a list; a test then adds elements, stands the player on a tile and calls the manager's
 * Init. Requests wait in sent until Answer passes them to the scenario together with the server's
 * record, and Deliver takes the replies through the router and rebuilds the bag. Animations move
 * on when a test calls Tick.
 */
#pragma once
// The exposure tests' land: spot elements (type 9) on tiles 1 to 3, the player's area over a
// chosen tile, templates of a gift, a prop and a toy entity, the manager on its own object,
// and the sandbox's exposure rules answering the claims through the message router.
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/datasync/DataSyncStartup.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Player.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/msgpack/MessagePackSerializer.h"
#include "engine/render/EffectJournal.h"
#include "engine/ui/Canvas.h"
#include "game/homeland/GridCellNeighbourhood.h"
#include "game/homeland/HomelandContext.h"
#include "game/items/ItemStorageSet.h"
#include "game/homeland/LandDetail.h"
#include "game/social/GiftService.h"
#include "game/app/GameMessageRouter.h"
#include "game/app/GameData.h"
#include "game/exposure/ExposureClaims.h"
#include "game/exposure/ExposureEntityBase.h"
#include "game/exposure/ExposureManager.h"
#include "game/exposure/ui/ExposureTemplates.h"
#include "game/exposure/ui/ExposureTriggers.h"
#include "model/Element.h"
#include "model/ElementConfig.h"
#include "model/Land.h"
#include "model/Social.h"
#include "model/UserData.h"
#include "model/UserDataFormatters.h"
#include "proto/game/request.pb.h"
#include "proto/general_proto_msg.pb.h"
#include "protocol/formatters/GeneratedResolver.h"
#include "sandbox/game/ExposureScenario.h"

namespace exposure_test {

using Core::Model::Exposure::ExposureData;
using sandbox::game::ExposureScenario;
constexpr const char* kUser = "123";
constexpr int32_t kCoinKey = 101;

class ExposureTest : public ::testing::Test {
protected:
    // Runs once for each suite built on this fixture, so Initialize can be called several times in
    // one process.
    static void SetUpTestSuite() {
        DataSync::Startup::DataSyncStartup::Initialize(MessagePack::Resolvers::GeneratedResolver::Instance);
    }

    void SetUp() override {
        player_ = std::make_unique<engine::Player>(std::make_shared<engine::ManualClock>());
        GameData::Reset();
        HomelandContext::Reset();
        ExposureClaims::Clear();
        engine::EffectJournal::Clear();
        router().Init();
        land_ = std::make_shared<LandDetail>();
        land_->Data = std::make_shared<homeland_model::LandDetailData>();
        land_->ScaleFactor = 1.0f;
        // The context and land_ point to the same object, so what AddElement adds later is visible
        // to the game code without setting the context again.
        HomelandContext::LandDetail = land_;
        RegisterTemplates();
        // The static sender captures this fixture, so TearDown has to clear it before the fixture
        // is destroyed.
        GiftService::Sender = [this](ws_proto::Req req) { sent.push_back(std::move(req)); };
        managerGo_ = engine::GameObject::Create("ExposureManager");
        manager = managerGo_->AddComponent<ExposureManager>();
    }

    // The manager is released first, while the land, the user data and the player still exist, and
    // the player goes last. SetUp does not reset the bag, so without the empty set assigned here a
    // test would start with the coins of the one before it.
    void TearDown() override {
        if (manager) manager->Release();
        engine::DestroyImmediate(managerGo_);
        GiftService::Sender = nullptr;
        router().Init();
        ItemStorageSet::Player() = ItemStorageSet();
        HomelandContext::Reset();
        GameData::Reset();
        ExposureClaims::Clear();
        player_.reset();
    }

    static GameMessageRouter& router() { return GameMessageRouter::Instance(); }

    // A built (or unbuilt) element of `type` on `tile` at grid position (id, 0, 0).
    void AddElement(int32_t id, int32_t tile, int32_t type = ExposureManager::kSpotType, int32_t level = 1) {
        auto profile = std::make_shared<homeland_model::ElementInfoProfile>();
        profile->basic = std::make_shared<Core::Model::WorldV2::ElementConfig::ElementInfo>();
        profile->basic->id = id;
        profile->basic->tileId = tile;
        profile->basic->pos = {id, 0, 0};
        profile->attr = std::make_shared<homeland_model::ElementAttrInfo>();
        profile->attr->eleType = type;
        // An element is spread over three places that must agree on its id: the profile with type
        // and position, the index by tile, and the data with the level.
        land_->ElementProfiles.Set(id, profile);
        land_->ElementsByTile[tile].Add(id);
        auto data = std::make_shared<homeland_model::ElementData>();
        data->id = id;
        data->levelStage = std::make_shared<Core::Model::WorldV2::Element::LevelStage>();
        data->levelStage->lv.SetValue(level);
        land_->Data->elementMap.SetItem(id, data);
    }

    // The player stands on a cell of `tile` (its eight neighbours on no tile).
    void StandOn(int32_t tile) {
        // The whole array is written before Changed is raised, so listeners see one finished area
        // and never a mix of the old and new tiles.
        area.NeighbourTiles.fill(0);
        area.NeighbourTiles[0] = tile;
        area.Changed.Invoke(area);
    }

    static ExposureData Record(const std::string& id, int32_t templateId, int32_t priority, std::string ext = "claw") {
        ExposureData e;
        e.exposureId = id;
        e.templateId = templateId;
        e.exhibitState = 1;
        e.priority = priority;
        e.ext = std::move(ext);
        return e;
    }
    static void Put(const ExposureData& e) {
        // Stores a copy, so later changes to e do not reach the map. The id is dereferenced and
        // must be set, as Record does. After the manager's Init a record put here gets its entity
        // without a Tick.
        GameData::User().exposureData->newExposureContentMap.SetItem(*e.exposureId, std::make_shared<ExposureData>(e));
    }
    static std::shared_ptr<ExposureData> RecordOf(const std::string& id) {
        std::shared_ptr<ExposureData> r;
        GameData::User().exposureData->newExposureContentMap.TryGetValue(id, r);
        return r;
    }

    // The server's record seeded by the sandbox and sent whole to the client.
    void LogInWithSandboxExposures() {
        scenario.Seed(server, kUser);
        Deliver(SyncAll());
        ItemStorageSet::Player() = ItemStorageSet::FromUser(GameData::User());
    }
    ws_proto::GeneralMsgData SyncAll() {
        ws_proto::GeneralMsgData msg;
        msg.set_event(GameMessageRouter::kUserDataSyncAll);
        const auto bytes = engine::MessagePackSerializer::Serialize(server);
        // Built from a pair of iterators, so zero bytes inside the packed data do not cut the
        // message short.
        msg.set_data(std::string(bytes.begin(), bytes.end()));
        msg.set_errcode(1);
        return msg;
    }
    void Deliver(const ws_proto::GeneralMsgData& msg) {
        router().OnMessage(msg);
        // The bag is derived from the user data, so it is rebuilt after the router has applied the
        // message; the other way round it would lag one message behind.
        ItemStorageSet::Player() = ItemStorageSet::FromUser(GameData::User());
    }
    // The server answers every request sent so far.
    void Answer() {
        // Works on a copy and empties sent first: a reply may make the client send again, and that
        // request then waits for the next Answer instead of changing the list being walked.
        std::deque<ws_proto::Req> requests(sent.begin(), sent.end());
        answered += sent.size();
        sent.clear();
        for (const auto& req : requests)
            for (const auto& msg : scenario.Answer(server, kUser, req.sendmsgreq().data())) Deliver(msg);
    }

    void Tick(float seconds, float step = 0.02f) {
        // Takes whole steps, so 0.1 s is five steps of 0.02 and 0.05 s becomes three, or 0.06 s.
        // The small margin stops rounding in the sum from adding a step when t lands just below
        // the end. The step must be positive.
        for (float t = 0; t < seconds - 1e-4f; t += step) player_->Tick(step);
    }

    ExposureEntityBase* EntityOf(const std::string& id) const {
        // Null both when no entity is placed for the id and when it is of another class; TriggerOf
        // passes that null on.
        return dynamic_cast<ExposureEntityBase*>(manager->EntityOf(id));
    }
    template <class T>
    T* TriggerOf(const std::string& id) const {
        auto* e = EntityOf(id);
        return e ? dynamic_cast<T*>(e->Trigger()) : nullptr;
    }

    // Lists the ids of claims not yet answered, with repeats kept, so a double claim shows up as
    // two entries. After Answer the list is empty.
    std::vector<std::string> Claimed() const {
        std::vector<std::string> ids;
        for (const auto& req : sent) {
            if (req.sendmsgreq().event() != "user.gift.claim") continue;
            request::UserGiftClaimReq claim;
            EXPECT_TRUE(claim.ParseFromString(req.sendmsgreq().data()));
            for (const auto& id : claim.ids()) ids.push_back(id);
        }
        return ids;
    }

    ExposureManager* manager = nullptr;
    // The manager is given this address in Init; as a member the area lasts until TearDown has
    // released the manager.
    GridCellNeighbourhood area;
    std::vector<ws_proto::Req> sent;
    size_t answered = 0;
    ExposureScenario scenario;
    // The server's own state, apart from GameData: the two may differ until a reply or a full sync
    // is delivered.
    Core::Model::Base::UserData server;

private:
    // The product's gift and toy templates with their bubbles; the prop entity is a bare one here
    // (the prop tests register their own).
    static void RegisterTemplates() {
        engine::Template::Register("exposure_entity_1", [](engine::GameObject& root) {
            root.AddComponent<ExposureEntityBase>()->floatingAnim = false;
        });
        ExposureTemplates::Register();
    }

    std::unique_ptr<engine::Player> player_;
    std::shared_ptr<LandDetail> land_;
    // Not owned by a smart pointer: TearDown destroys it by hand, and the manager component goes
    // with it.
    engine::GameObject* managerGo_ = nullptr;
};

}  // namespace exposure_test
