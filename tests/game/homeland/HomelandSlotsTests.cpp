// The sandbox homeland's slot operations on the packaged land: the warehouse 203 has four slots,
// two unlocked, the third priced 500 wood (201), the fourth 800.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "data/datasync/DataSyncStartup.h"
#include "model/Animal.h"
#include "model/Element.h"
#include "model/Item.h"
#include "model/Land.h"
#include "model/UserData.h"
#include "proto/general_proto_msg.pb.h"
#include "proto/protocol/dataSync.pb.h"
#include "protocol/formatters/GeneratedResolver.h"
#include "sandbox/game/HomelandScenario.h"

namespace {

using sandbox::HomelandScenario;
using request::ElementOperateReq;
constexpr int32_t kPlayer = 106, kWarehouse = 203, kHome = 107, kWood = 201;
// Ids of the three animals that SetUp gives the player. They reappear as the last part of the
// animalInElementMap patterns, 11 for A and 12 for B.
constexpr int32_t kA = 11, kB = 12, kC = 13;

// The index counts from 0. With two slots open, indexes 0 and 1 are taken and index 2 names the
// third slot, the next one to unlock. The request carries no price.
ElementOperateReq Unlock(int32_t element, int32_t index) {
    ElementOperateReq r;
    r.set_behavior(public_::ElementOperateSlotUnlock);
    r.set_operatefromid(kPlayer);
    r.set_landid(HomelandScenario::kLandId);
    auto& info = (*r.mutable_operatemap())[element];
    info.set_eleid(element);
    info.set_slotindex(index);
    return r;
}

// Puts all named elements into one request, each with its full list of occupants, where the
// position in the list is the slot. Naming several elements together matters, because an animal
// can change its element only when the one it leaves is part of the same request.
ElementOperateReq Update(std::map<int32_t, std::vector<int32_t>> occupants) {
    ElementOperateReq r;
    r.set_behavior(public_::ElementOperateSlotUpdate);
    r.set_operatefromid(kPlayer);
    r.set_landid(HomelandScenario::kLandId);
    for (const auto& [id, list] : occupants) {
        auto& info = (*r.mutable_operatemap())[id];
        info.set_eleid(id);
        for (int32_t a : list) info.add_occupant(a);
    }
    return r;
}

class HomelandSlotsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        DataSync::Startup::DataSyncStartup::Initialize(MessagePack::Resolvers::GeneratedResolver::Instance);
    }
    // 600 wood covers the third slot at 500, but the 100 left over cannot pay 800 for the fourth.
    // The three animals are entered as owned, so any other id, such as 77, is foreign to the
    // player.
    void SetUp() override {
        scenario.Seed(user, {{kWood, 600}});
        for (int32_t id : {kA, kB, kC}) {
            auto a = std::make_shared<Core::Model::Animal::AnimalData>();
            a->id = id;
            user.animal->animalMap.SetItem(id, a);
        }
    }
    // Sends all requests as one batch, which is answered by a single message with one error code
    // and one set of data changes. If no message comes back, the check fails and an empty one is
    // returned, so the test goes on without reading past the end.
    ws_proto::GeneralMsgData Send(std::vector<ElementOperateReq> reqs) {
        request::ElementOperateBatchReq b;
        for (auto& r : reqs) *b.add_batchlist() = std::move(r);
        auto out = scenario.Answer(user, b.SerializeAsString());
        EXPECT_EQ(out.size(), 1u);
        return out.empty() ? ws_proto::GeneralMsgData() : out[0];
    }
    // Needs the seeded land, since neither the lookup nor the pointer behind it is checked. It
    // returns a reference into user, so a later call sees what the last request changed.
    Core::Model::WorldV2::Land::LandDetailData& Land() { return **user.landPool->detailMap.Find(HomelandScenario::kLandId); }
    // Gives -1 when the element has no slot record, which keeps that case apart from a record with
    // a count. The refusal tests rely on this to show that no record was created.
    int32_t Unlocked(int32_t id) {
        const auto* s = Land().elementSlotMap.Find(id);
        return s && *s ? (*s)->unlockSlotCnt.Value() : -1;
    }
    // One number per slot in the record, in slot order, where 0 stands for an open slot without an
    // animal. An element without a record gives an empty list instead.
    std::vector<int32_t> Occupants(int32_t id) {
        std::vector<int32_t> out;
        if (const auto* s = Land().elementSlotMap.Find(id); s && *s)
            for (const auto& d : (*s)->slotInfoMap) out.push_back(d->occupant.Value());
        return out;
    }
    int64_t Wood() {
        const auto* r = user.baseData->items.Find(kWood);
        return r && *r ? (*r)->count : 0;
    }
    // Lists the paths of the changed data in the order in which they were sent, so comparing the
    // result with a vector checks the order as well as the set of changes.
    static std::vector<std::string> Patterns(const ws_proto::GeneralMsgData& m) {
        protocol::UserDataSync sync;
        sync.ParseFromString(m.datachange());
        std::vector<std::string> out;
        for (const auto& i : sync.data_change_list()) out.push_back(i.pattern());
        return out;
    }

    HomelandScenario scenario;
    Core::Model::Base::UserData user;
};

// The first request opens index 2 and costs 600 - 500 = 100 wood. The second finds that index
// already open and is refused. The message then carries the refusal's code, yet the first unlock
// stands: three slots open and one payment taken.
TEST_F(HomelandSlotsTest, OnlyTheNextLockedSlotUnlocksAtTheServersPriceAndARepeatChargesOnce) {
    auto m = Send({Unlock(kWarehouse, 2), Unlock(kWarehouse, 2)});
    EXPECT_EQ(m.errcode(), HomelandScenario::kNotAllowed);
    EXPECT_EQ(m.errmsg(), "1:13:4006");
    EXPECT_EQ(Unlocked(kWarehouse), 3);
    // The new record also lists the two slots that were open from the start, so there are three
    // empty entries and not just the one bought.
    EXPECT_EQ(Occupants(kWarehouse), (std::vector<int32_t>{0, 0, 0}));
    EXPECT_EQ(Wood(), 100);
    // The refused repeat sends back the element the client may have changed.
    EXPECT_EQ(Patterns(m), (std::vector<std::string>{"baseData.items.201", "landPool.detailMap.1001.elementMap.203",
                                                     "landPool.detailMap.1001.elementSlotMap.203"}));
}

// With two slots open, index 1 is too low and index 3 skips one, so both are refused although 600
// wood would pay for the third slot.
TEST_F(HomelandSlotsTest, MalformedOrUnaffordableUnlocksAreRefusedAndChangeNothing) {
    struct Case {
        const char* name;
        ElementOperateReq req;
        int32_t code;
    } cases[] = {
        {"a slot already open", Unlock(kWarehouse, 1), HomelandScenario::kNotAllowed},
        {"past the next locked one", Unlock(kWarehouse, 3), HomelandScenario::kNotAllowed},
        {"a negative index", Unlock(kWarehouse, -1), HomelandScenario::kNotAllowed},
        {"an element without slots", Unlock(kHome, 1), HomelandScenario::kUnknownId},
        {"an unknown element", Unlock(9999, 0), HomelandScenario::kUnknownId},
    };
    // No new seed is needed between the cases, as each one must leave the wood and the missing
    // slot record just as it found them.
    for (const auto& c : cases) {
        auto m = Send({c.req});
        EXPECT_EQ(m.errcode(), c.code) << c.name;
        EXPECT_EQ(Wood(), 600) << c.name;
        EXPECT_EQ(Unlocked(kWarehouse), -1) << c.name;  // no record made
    }
    // Lowers the stock in the live record. Index 2 is the right slot to ask for, so 320 against
    // the price of 500 is the sole ground for the refusal.
    user.baseData->items.Find(kWood)->get()->count = 320;
    EXPECT_EQ(Send({Unlock(kWarehouse, 2)}).errcode(), HomelandScenario::kNotEnough);
    EXPECT_EQ(Wood(), 320);
}

// The steps build on one another: A and B are placed, bad lists bounce off that state, C takes B's
// slot, and finally A moves to the home element. Reordering them changes what the later checks
// start from.
TEST_F(HomelandSlotsTest, UpdatesPlaceOwnedAnimalsOnceEachAndSwapOnlyAcrossNamedElements) {
    auto m = Send({Update({{kWarehouse, {kA, kB}}})});
    EXPECT_EQ(m.errcode(), HomelandScenario::kOk);
    EXPECT_EQ(Occupants(kWarehouse), (std::vector<int32_t>{kA, kB}));
    // The land keeps the placement twice, as occupants per slot and as an element per animal. Both
    // have to agree after every update, so the test reads both sides.
    EXPECT_EQ(*Land().animalInElementMap.Find(kA), kWarehouse);
    EXPECT_EQ(Patterns(m), (std::vector<std::string>{"landPool.detailMap.1001.animalInElementMap.11",
                                                     "landPool.detailMap.1001.animalInElementMap.12",
                                                     "landPool.detailMap.1001.elementSlotMap.203"}));
    // All four lists meet a warehouse that already holds A and B. In {kA, 77} the first entry
    // alone would be fine, so its refusal shows that a list is taken whole or not at all.
    struct Case {
        const char* name;
        std::vector<int32_t> occupants;
    } refused[] = {
        {"more occupants than unlocked slots", {kA, kB, kC}},
        {"one animal twice", {kC, kC}},
        {"an animal not owned", {kA, 77}},
        {"a negative id", {-3, kA}},
    };
    for (const auto& c : refused) {
        EXPECT_EQ(Send({Update({{kWarehouse, c.occupants}})}).errcode(), HomelandScenario::kNotAllowed) << c.name;
        EXPECT_EQ(Occupants(kWarehouse), (std::vector<int32_t>{kA, kB})) << c.name;
    }
    EXPECT_EQ(Send({Update({{9999, {kC}}})}).errcode(), HomelandScenario::kUnknownId);

    // Emptying a slot frees its animal; C replaces B.
    m = Send({Update({{kWarehouse, {kA, kC}}})});
    EXPECT_EQ(m.errcode(), HomelandScenario::kOk);
    EXPECT_EQ(Occupants(kWarehouse), (std::vector<int32_t>{kA, kC}));
    // B is in neither slot of the new list, so its entry has to go, not merely point to another
    // element.
    EXPECT_FALSE(Land().animalInElementMap.ContainsKey(kB));
    protocol::UserDataSync sync;
    sync.ParseFromString(m.datachange());
    bool deleted = false;
    // A pattern alone does not tell a new value from a removal, so the delete flag of B's entry is
    // read as well.
    for (const auto& i : sync.data_change_list())
        if (i.pattern() == "landPool.detailMap.1001.animalInElementMap.12") deleted = i.is_delete();
    EXPECT_TRUE(deleted);

    // The main home's one slot: A placed in the warehouse moves only with the warehouse named too.
    EXPECT_EQ(Send({Update({{kHome, {kA}}})}).errcode(), HomelandScenario::kNotAllowed);
    // The refused request named the home element alone, so A's old entry must still point to the
    // warehouse.
    EXPECT_EQ(*Land().animalInElementMap.Find(kA), kWarehouse);
    // Taken together the lists are valid: A goes to the home's single slot, which frees a place in
    // the warehouse for B, and every animal appears once. Checked one element after another, A
    // would still count as placed in the warehouse.
    EXPECT_EQ(Send({Update({{kHome, {kA}}, {kWarehouse, {kB, kC}}})}).errcode(), HomelandScenario::kOk);
    EXPECT_EQ(Occupants(kHome), (std::vector<int32_t>{kA}));
    EXPECT_EQ(Occupants(kWarehouse), (std::vector<int32_t>{kB, kC}));
    EXPECT_EQ(*Land().animalInElementMap.Find(kA), kHome);
    EXPECT_EQ(*Land().animalInElementMap.Find(kB), kWarehouse);
}

}  // namespace
