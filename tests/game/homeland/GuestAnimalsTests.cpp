// The sandbox guest's animals: seeded by the game server's user setup, synchronised to the client
// whole, read through the animal queries, and owned as far as the server's slot checks go; the
// arena's athletes and the shop's drawn animals join the same record.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "data/datasync/DataSyncStartup.h"
#include "game/app/GameMessageRouter.h"
#include "game/animals/AnimalQuery.h"
#include "game/app/GameData.h"
#include "model/Animal.h"
#include "model/Element.h"
#include "model/Land.h"
#include "model/UserData.h"
#include "proto/game/request.pb.h"
#include "proto/general_proto_msg.pb.h"
#include "protocol/formatters/GeneratedResolver.h"
#include "sandbox/game/ArenaServer.h"
#include "sandbox/game/CraftingSeeds.h"
#include "sandbox/game/GameServer.h"
#include "sandbox/game/HomelandScenario.h"
#include "sandbox/game/ShopScenario.h"

namespace {

using sandbox::HomelandScenario;
namespace Seeds = sandbox::CraftingSeeds;
// kGuest is the user's id on the server, kPlayer and kWarehouse are the sender and the target of
// the slot requests, and the last two are career types used as keys for career stats.
constexpr int32_t kGuest = 123, kPlayer = 106, kWarehouse = 203, kPlanting = 0, kMining = 3;

class GuestAnimalsTest : public ::testing::Test {
protected:
    // The resolver is process-wide, so it is set once for the suite. It has to be in place before
    // SyncToClient sends the first encoded record through the router.
    static void SetUpTestSuite() {
        DataSync::Startup::DataSyncStartup::Initialize(MessagePack::Resolvers::GeneratedResolver::Instance);
    }
    void SetUp() override {
        // The setup fills the server's user records, so tests that go through the server start
        // with the seeded animals. Tests that build their own UserData bypass it and call the
        // seeds themselves.
        server.SetUserSetup([this](Core::Model::Base::UserData& u) {
            scenario.Seed(u, {{201, 100}, {301, 20}});
            Seeds::OpenWorkshop(u);
            Seeds::GiveAnimals(u);
        });
        // The client's data is static, so it is cleared before and after a test; otherwise animals
        // from one test would show up in the next one's counts.
        GameData::Reset();
    }
    void TearDown() override { GameData::Reset(); }

    // The guest's whole record as the client takes it from the login's sync.
    void SyncToClient() {
        const std::vector<uint8_t> bytes = server.EncodeUser(kGuest);
        ws_proto::GeneralMsgData m;
        m.set_event(GameMessageRouter::kUserDataSyncAll);
        // Built from iterators because the encoded bytes may contain zeros, which would cut short
        // a string made from a plain pointer.
        m.set_data(std::string(bytes.begin(), bytes.end()));
        m.set_errcode(1);
        Route(m);
    }
    // A new router per message is enough: what it takes in lands in GameData and stays readable
    // after the router is gone. Init must come before OnMessage.
    static void Route(const ws_proto::GeneralMsgData& m) {
        GameMessageRouter router;
        router.Init();
        router.OnMessage(m);
    }
    // Builds a batch with a single slot update and sends nothing. The element id goes in twice, as
    // the map's key and inside the entry, and the occupants keep the order given.
    static request::ElementOperateBatchReq Place(int32_t element, const std::vector<int32_t>& occupants) {
        request::ElementOperateBatchReq batch;
        auto* r = batch.add_batchlist();
        r->set_behavior(public_::ElementOperateSlotUpdate);
        r->set_operatefromid(kPlayer);
        r->set_landid(HomelandScenario::kLandId);
        auto& info = (*r->mutable_operatemap())[element];
        info.set_eleid(element);
        for (int32_t a : occupants) info.add_occupant(a);
        return batch;
    }

    sandbox::GameServer server;
    HomelandScenario scenario;
};

TEST_F(GuestAnimalsTest, TheClientReadsTheSeededAnimalsCareerStats) {
    SyncToClient();
    const auto& bundle = AnimalQuery::GetAnimalData();
    ASSERT_EQ(bundle.animalMap.Count(), Seeds::kAnimals.size());
    for (const auto& s : Seeds::kAnimals) {
        const auto a = AnimalQuery::TryGetAnimal(s.id);
        // Must be an assertion, as the lines below dereference the animal; an id the client does
        // not hold comes back as null.
        ASSERT_NE(a, nullptr) << s.id;
        EXPECT_EQ(a->modelId, s.modelId) << s.id;
        EXPECT_EQ(a->star, s.star) << s.id;
        EXPECT_EQ(a->careerType, s.careerType) << s.id;
        EXPECT_EQ(a->power.Value(), s.power) << s.id;
        EXPECT_EQ(AnimalQuery::GetCareerStat(kPlanting, *a), s.planting) << s.id;
        EXPECT_EQ(AnimalQuery::GetCareerStat(kMining, *a), s.mining) << s.id;
        EXPECT_EQ(AnimalQuery::GetNextCareerStat(kPlanting, *a), s.nextPlanting) << s.id;
        EXPECT_EQ(AnimalQuery::GetNextCareerStat(kMining, *a), s.nextMining) << s.id;
        // In an animal's own career the next value must be a real gain, so a seed whose next stat
        // equals the present one fails here.
        EXPECT_GT(AnimalQuery::GetNextCareerStat(s.careerType, *a), AnimalQuery::GetCareerStat(s.careerType, *a)) << s.id;
        // This and the compendium checks compare the seed with the game's own tables: the model
        // must belong to the seeded career, and its star may not exceed the model's maximum.
        EXPECT_EQ(AnimalQuery::GetModelCareerType(s.modelId), s.careerType) << s.id;
        ASSERT_NE(AnimalQuery::TryGetCompendium(s.modelId), nullptr) << s.id;
        EXPECT_GE(AnimalQuery::TryGetCompendium(s.modelId)->maxStar, s.star) << s.id;
    }
    // The counter holds the last id in use, so the next new animal gets 104, as the draw test
    // below relies on.
    EXPECT_EQ(bundle.uniqueIncId.Value(), 103);
    // None works anywhere: the best idle animal of each career is the best of all.
    EXPECT_EQ(AnimalQuery::GetBestIdleCareerStat(kMining), 20);
    EXPECT_EQ(AnimalQuery::GetBestIdleCareerStat(kPlanting), 12);
    // An id the guest does not own reads as a stat of 0 and is not an error.
    EXPECT_EQ(AnimalQuery::GetCareerStatById(kMining, 99), 0);  // not the guest's
}

TEST_F(GuestAnimalsTest, TheServerLetsTheGuestPlaceOnlyItsSeededAnimals) {
    struct Case {
        const char* name;
        std::vector<int32_t> occupants;
        int32_t code;
    } cases[] = {
        {"two seeded animals", {102, 101}, HomelandScenario::kOk},
        {"an animal not seeded", {102, 4}, HomelandScenario::kNotAllowed},
    };
    for (const auto& c : cases) {
        // A fresh user per case keeps the placement of the first case out of the empty-map check
        // of the second.
        Core::Model::Base::UserData user;
        scenario.Seed(user, {});
        ASSERT_TRUE(Seeds::GiveAnimals(user));
        const auto out = scenario.Answer(user, Place(kWarehouse, c.occupants).SerializeAsString());
        ASSERT_EQ(out.size(), 1u) << c.name;
        // Find returns a pointer to the shared pointer in the map, hence the two dereferences.
        const auto& land = **user.landPool->detailMap.Find(HomelandScenario::kLandId);
        EXPECT_EQ(out[0].errcode(), c.code) << c.name;
        if (c.code == HomelandScenario::kOk) {
            ASSERT_NE(land.animalInElementMap.Find(101), nullptr) << c.name;
            EXPECT_EQ(*land.animalInElementMap.Find(101), kWarehouse) << c.name;
            EXPECT_EQ(*land.animalInElementMap.Find(102), kWarehouse) << c.name;
        } else {
            EXPECT_EQ(land.animalInElementMap.Count(), 0) << c.name;
        }
    }
}

TEST_F(GuestAnimalsTest, TheArenasAthletesAndTheShopsDrawnAnimalsAreInTheOneRecord) {
    sandbox::game::ArenaServer arena(std::to_string(kGuest));
    sandbox::game::ShopScenario shop;
    shop.Hold(sandbox::game::ShopScenario::kDrawTicket, 10);
    // The athletes are added before the sync, so they reach the client with the full record. The
    // drawn animals come later and reach it through the item change alone, which tests both ways
    // in.
    server.Change(kGuest, [&](Core::Model::Base::UserData& u) { arena.FillUser(u); }, {});
    SyncToClient();
    request::ClawRandomRewardReq draw;
    draw.set_clawid(sandbox::game::ShopScenario::kMultiDraw);
    std::vector<ws_proto::GeneralMsgData> sent;
    server.Update(kGuest, [&](Core::Model::Base::UserData& u) {
        // The messages are kept in sent as well as returned to the server, because the test itself
        // has to route the first one to the client.
        sent = shop.Handle("d1", "claw.random.reward", draw.SerializeAsString(), &u);
        return sent;
    });
    ASSERT_EQ(shop.Animals().size(), 10u);
    ASSERT_FALSE(sent.empty());
    Route(sent[0]);  // the item change carries the drawn animals' records

    const std::vector<int32_t> athletes{7, 8, 9, 11};
    const auto user = server.User(kGuest);
    using Bundle = const Core::Model::Animal::AnimalDataBundle*;
    // The same checks run on the server's record and on the client's copy, so a draw that reached
    // just one of them is caught.
    for (Bundle bundle : std::vector<Bundle>{user->animal.get(), &AnimalQuery::GetAnimalData()}) {
        ASSERT_NE(bundle, nullptr);
        // Three seeded animals, four athletes and ten drawn ones make 17. An id used twice would
        // overwrite an entry and lower the count.
        EXPECT_EQ(static_cast<size_t>(bundle->animalMap.Count()), Seeds::kAnimals.size() + athletes.size() + 10);
        for (int32_t id : athletes) EXPECT_TRUE(bundle->animalMap.ContainsKey(id)) << id;
        for (const auto& s : Seeds::kAnimals) EXPECT_TRUE(bundle->animalMap.ContainsKey(s.id)) << s.id;
        // Drawn animals are numbered on from the record's last id: none takes an owned one.
        for (size_t i = 0; i < shop.Animals().size(); ++i) {
            const auto& d = shop.Animals()[i];
            // The first draw gets 104 and the tenth 113, which is also where the counter must
            // stand afterwards. The athletes' low ids do not move it.
            EXPECT_EQ(d.id(), 104 + static_cast<int32_t>(i));
            const auto* a = bundle->animalMap.Find(d.id());
            ASSERT_TRUE(a && *a) << d.id();
            EXPECT_EQ((*a)->modelId, d.modelid());
        }
        EXPECT_EQ(bundle->uniqueIncId.Value(), 113);
    }

    // The homeland's slot checks read the same record.
    int32_t code = 0;
    server.Update(kGuest, [&](Core::Model::Base::UserData& u) {
        // Places the last drawn animal together with an athlete, so acceptance shows that animals
        // from both sources count as owned. The at(0) throws if no answer comes, instead of
        // reading past the end.
        code = scenario.Answer(u, Place(kWarehouse, {113, 7}).SerializeAsString()).at(0).errcode();
        return std::vector<ws_proto::GeneralMsgData>{};
    });
    EXPECT_EQ(code, HomelandScenario::kOk);
    // The user is fetched again after the update, so the check reads the stored record and not the
    // one fetched before the placement.
    const auto placed = server.User(kGuest);
    const auto& land = **placed->landPool->detailMap.Find(HomelandScenario::kLandId);
    ASSERT_NE(land.animalInElementMap.Find(113), nullptr);
    EXPECT_EQ(*land.animalInElementMap.Find(7), kWarehouse);
}

TEST_F(GuestAnimalsTest, SeedingKeepsWhatTheRecordOwns) {
    Core::Model::Base::UserData user;
    auto own = std::make_shared<Core::Model::Animal::AnimalData>();
    // Takes an id that the seeds also use, but with another model and stat, so any overwriting by
    // the seeding would show.
    own->id = 102;
    own->modelId = 805;
    own->careerStatMap.SetItem(kMining, 7);
    user.animal->animalMap.SetItem(102, own);
    // Ahead of the seeds' 103 on purpose: setting the counter back would let later animals take
    // ids already handed out.
    user.animal->uniqueIncId.SetValueWithoutEvent(140);
    ASSERT_TRUE(Seeds::GiveAnimals(user));
    ASSERT_TRUE(Seeds::GiveAnimals(user));  // a second run changes nothing
    // The record's own 102 stays and the two other seeded animals are added, which makes three,
    // also after the second run.
    EXPECT_EQ(user.animal->animalMap.Count(), 3);
    EXPECT_EQ((*user.animal->animalMap.Find(102))->modelId, 805);
    EXPECT_EQ(*(*user.animal->animalMap.Find(102))->careerStatMap.Find(kMining), 7);
    EXPECT_EQ(user.animal->uniqueIncId.Value(), 140);
    EXPECT_FALSE(user.animal->viewAnimal.ContainsKey(803));  // only the seeded animals' models
    user.animal = nullptr;
    // Without an animal bundle the seeding reports false and does not create one, so callers
    // should check the result.
    EXPECT_FALSE(Seeds::GiveAnimals(user));
}

}  // namespace
