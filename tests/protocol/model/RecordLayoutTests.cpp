// Every array layout, read back by msgpack-cxx as generic objects against the stored-layout table.
#define MSGPACK_NO_BOOST
#include <msgpack.hpp>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/AnimalFormatters.h"
#include "model/EffectFormatters.h"
#include "model/ElementFormatters.h"
#include "model/ItemFormatters.h"
#include "model/LandFormatters.h"
#include "model/OperationsFormatters.h"
#include "model/SocialFormatters.h"
#include "tests/protocol/model/RecordTestSupport.h"

namespace {

using namespace recordtest;
namespace Adv = Core::Model::Advertise;
namespace Ani = Core::Model::Animal;
namespace Are = Core::Model::Arena;
namespace Bas = Core::Model::Base;
namespace Itm = Core::Model::Component::Item;
namespace Drw = Core::Model::DrawCard;
namespace Dyn = Core::Model::Dynamic;
namespace Exp = Core::Model::Exposure;
namespace Gui = Core::Model::ModuleGuide;
namespace Pro = Core::Model::Prosperity;
namespace Roo = Core::Model::Room;
namespace Soc = Core::Model::Social;
namespace Ops = Core::Model::WorldOperations;
namespace Eff = Core::Model::WorldV2::Effect;
namespace Fac = Core::Model::WorldV2::EffectFactor;
namespace Ele = Core::Model::WorldV2::Element;
namespace Lnd = Core::Model::WorldV2::Land;

// One letter per element of a fresh record: i integer, f float 32, b bool, s str, M map,
// A array (records and lists), N nil.
char KindOf(const msgpack::object& o) {
    // msgpack-cxx gives non-negative and negative integers separate types, so both fold into one
    // letter. The sign of a default value therefore does not change a record's kinds.
    switch (o.type) {
        case msgpack::type::POSITIVE_INTEGER:
        case msgpack::type::NEGATIVE_INTEGER: return 'i';
        case msgpack::type::FLOAT32: return 'f';
        case msgpack::type::BOOLEAN: return 'b';
        case msgpack::type::STR: return 's';
        case msgpack::type::MAP: return 'M';
        case msgpack::type::ARRAY: return 'A';
        case msgpack::type::NIL: return 'N';
        // No row of the table contains '?', so an element of another type, such as a 64-bit float
        // or a binary blob, makes the comparison fail instead of slipping through.
        default: return '?';
    }
}

// One row of the table. The name is used only in failure messages, and the bytes are encoded from
// a default-built record when the table is built. The length of the kinds string also fixes the
// element count: "bii" demands exactly three elements, a boolean and then two integers.
struct Layout {
    const char* record;
    Bytes bytes;
    const char* kinds;
};

// Encodes through the project's own serializer and decodes through an independent library, so a
// mistake shared by the project's writer and reader cannot hide here. An 'N' in a row is a member
// that a fresh record writes as nil. It still takes up its position, so the elements after it keep
// their indices.
TEST(RecordLayouts, EveryArrayLayoutOfAFreshRecord) {
    const Layout layouts[] = {
        {"AdvertiseData", Encode(Adv::AdvertiseData()), "bii"},
        {"AdvertiseDataBundle", Encode(Adv::AdvertiseDataBundle()), "NM"},
        {"AnimalCompendium", Encode(Ani::AnimalCompendium()), "iii"},
        {"AnimalData", Encode(Ani::AnimalData()), "iiiiMMMi"},
        {"AnimalDataBundle", Encode(Ani::AnimalDataBundle()), "iMiMNNM"},
        {"ViewAnimal", Encode(Ani::ViewAnimal()), "iiM"},
        {"ArenaDataBundle", Encode(Are::ArenaDataBundle()), "MiiNMANi"},
        {"ArenaLayoutData", Encode(Are::ArenaLayoutData()), "iA"},
        {"ArenaMatchAthlete", Encode(Are::ArenaMatchAthlete()), "iiii"},
        {"ArenaMatchPlayer", Encode(Are::ArenaMatchPlayer()), "sssANNii"},
        {"ArenaPeriodData", Encode(Are::ArenaPeriodData()), "iAii"},
        {"BaseData", Encode(Bas::BaseData()), "NNNNNNM"},
        {"Item", Encode(Itm::Item()), "iiii"},
        {"ProgressReward", Encode(Itm::ProgressReward()), "iiA"},
        {"CounterPreReward", Encode(Drw::CounterPreReward()), "A"},
        {"CounterRewardData", Encode(Drw::CounterRewardData()), "iNiAi"},
        {"CounterRewardDataBundle", Encode(Drw::CounterRewardDataBundle()), "M"},
        {"DynamicOutputBundle", Encode(Dyn::DynamicOutputBundle()), "M"},
        {"DynamicOutputData", Encode(Dyn::DynamicOutputData()), "iii"},
        {"ExposureData", Encode(Exp::ExposureData()), "NiiiNs"},
        {"ExposureDataBundle", Encode(Exp::ExposureDataBundle()), "NMM"},
        {"ModuleGuideDataBundle", Encode(Gui::ModuleGuideDataBundle()), "MM"},
        {"ModuleProsperity", Encode(Pro::ModuleProsperity()), "Mi"},
        {"ProsperityDataBundle", Encode(Pro::ProsperityDataBundle()), "Mi"},
        {"RoomData", Encode(Roo::RoomData()), "Mi"},
        {"RoomDataBundle", Encode(Roo::RoomDataBundle()), "M"},
        {"SocialClanDataBundle", Encode(Soc::SocialClanDataBundle()), "sNA"},
        {"SocialClanOrderData", Encode(Soc::SocialClanOrderData()), "iiii"},
        {"SocialDataBundle", Encode(Soc::SocialDataBundle()), "A"},
        {"SocialGiftSendData", Encode(Soc::SocialGiftSendData()), "NiMNii"},
        {"OperationsLandData", Encode(Ops::OperationsLandData()), "iiAMMi"},
        {"OperationsLandDataBundle", Encode(Ops::OperationsLandDataBundle()), "M"},
        {"OperationsLandIdle", Encode(Ops::OperationsLandIdle()), "M"},
        {"OperationsLandIdleData", Encode(Ops::OperationsLandIdleData()), "iifi"},
        {"OperationsLandProgData", Encode(Ops::OperationsLandProgData()), "iA"},
        {"BuffDataBundle", Encode(Eff::BuffDataBundle()), "AAAAAANA"},
        {"EffectData", Encode(Eff::EffectData()), "ii"},
        {"EffectDataBundle", Encode(Eff::EffectDataBundle()), "M"},
        {"ElementExpFactor", Encode(Fac::ElementExpFactor()), "M"},
        {"ElementStorageCapacity", Encode(Fac::ElementStorageCapacity()), "M"},
        {"ElementUpgradeFactor", Encode(Fac::ElementUpgradeFactor()), "M"},
        {"ProductInitFactor", Encode(Fac::ProductInitFactor()), "M"},
        {"ProductOutputFactor", Encode(Fac::ProductOutputFactor()), "M"},
        {"ResSaleFactor", Encode(Fac::ResSaleFactor()), "M"},
        {"SpecialProductFactor", Encode(Fac::SpecialProductFactor()), "M"},
        {"ElementBagData", Encode(Ele::ElementBagData()), "iMNifi"},
        {"ElementCraftingData", Encode(Ele::ElementCraftingData()), "NiAi"},
        {"ElementCraftingSlotData", Encode(Ele::ElementCraftingSlotData()), "iiii"},
        {"ElementData", Encode(Ele::ElementData()), "iiAAii"},
        {"ElementSlotData", Encode(Ele::ElementSlotData()), "iA"},
        {"ElementSlotDetailData", Encode(Ele::ElementSlotDetailData()), "i"},
        {"LevelStage", Encode(Ele::LevelStage()), "iiM"},
        {"LandDetailData", Encode(Lnd::LandDetailData()), "MMMMMiMMMNiMi"},
        {"LandMetaData", Encode(Lnd::LandMetaData()), "iNi"},
        {"LandPoolDataBundle", Encode(Lnd::LandPoolDataBundle()), "MMiM"},
        {"RegionData", Encode(Core::Model::WorldV2::LandRegion::RegionData()), "M"},
        {"TileData", Encode(Core::Model::WorldV2::LandTile::TileData()), "iiM"},
    };
    // Fixes the number of rows so that a dropped one is noticed. Adding or removing a record means
    // changing this number along with the table.
    EXPECT_EQ(std::size(layouts), 57u);
    for (const auto& l : layouts) {
        // The handle owns the memory of the decoded elements, so it has to stay alive while the
        // loop below reads them.
        const msgpack::object_handle h =
            msgpack::unpack(reinterpret_cast<const char*>(l.bytes.data()), l.bytes.size());
        // The fatal form is needed because via is a union: its array part has meaning only when
        // the type is ARRAY. A record encoded as a map ends the test here.
        ASSERT_EQ(h.get().type, msgpack::type::ARRAY) << l.record;
        std::string kinds;
        // Builds the string in element order. ElementBagData, for example, gives "iMNifi":
        // integer, map, nil, integer, float, integer.
        for (uint32_t i = 0; i < h.get().via.array.size; ++i) kinds += KindOf(h.get().via.array.ptr[i]);
        // One comparison catches both a changed element type and a missing or extra element, since
        // the latter changes the string's length.
        EXPECT_EQ(kinds, l.kinds) << l.record;
    }
}

// Distinct values in the stored members land at their indices.
TEST(RecordLayouts, MembersAtTheirIndices) {
    // The kinds test cannot see two members of the same type swapped, so this one gives them
    // different numbers. The tens digit tells the records apart: 1x for the bag, 2x for the land,
    // 3x for the operations and 4x for the counter.
    Ele::ElementBagData bag;
    bag.capacity.SetValue(11);
    // The map entry and the float revenue do not fit the integer table below, so both are checked
    // separately at the end of the test.
    bag.storageMap.Add(3, 12);
    bag.storedEarn.SetValue(13);
    bag.revenue.SetValue(1.5f);
    bag.calTime.SetValue(15);
    Lnd::LandDetailData land;
    // The layout of this record, "MMMMMiMMMNiMi", has integers only at 5, 10 and 12, which are the
    // positions these three values must take.
    land.incrId = 21;
    land.maxCapacity.SetValue(22);
    land.pgCnt.SetValue(23);
    Ops::OperationsLandData ops;
    ops.startTime = 31;
    ops.endTime = 32;
    // Fills the list at index 2, so the integers around it are checked with a non-empty list
    // between them. The list's own content is not compared.
    ops.islandId = {33};
    ops.rank.SetValue(36);
    Drw::CounterRewardData counter;
    counter.id = 41;
    counter.pendingPg.SetValue(43);
    counter.showRuleId = 45;

    // Pairs the encoded bytes with the (array index, expected value) entries to look up in them.
    struct Case {
        Bytes bytes;
        std::vector<std::pair<uint32_t, int64_t>> ints;
    };
    const Case cases[] = {
        {Encode(bag), {{0, 11}, {3, 13}, {5, 15}}},
        {Encode(land), {{5, 21}, {10, 22}, {12, 23}}},
        {Encode(ops), {{0, 31}, {1, 32}, {5, 36}}},
        {Encode(counter), {{0, 41}, {2, 43}, {4, 45}}},
    };
    for (const auto& c : cases) {
        const auto h = msgpack::unpack(reinterpret_cast<const char*>(c.bytes.data()), c.bytes.size());
        // The reference points into memory owned by the handle, so both are kept in the same loop
        // body.
        const auto& a = h.get().via.array;
        // Indices are used without a bounds check. They rely on the element counts that the kinds
        // test establishes for fresh records.
        for (const auto& [index, value] : c.ints) EXPECT_EQ(a.ptr[index].as<int64_t>(), value) << index;
    }
    // The pointer and the length come from two separate encodings of the same unchanged bag, which
    // have equal length. Both temporaries live until the end of this statement, so the bytes are
    // still there while unpack reads them.
    const auto h = msgpack::unpack(reinterpret_cast<const char*>(Encode(bag).data()), Encode(bag).size());
    // 1.5 has an exact binary form, so plain equality is enough after the trip through a 32-bit
    // float.
    EXPECT_EQ(h.get().via.array.ptr[4].as<float>(), 1.5f);
    // The bag's map holds a single entry, so position 0 is the one with key 3 and no map order is
    // assumed.
    EXPECT_EQ(h.get().via.array.ptr[1].via.map.ptr[0].val.as<int64_t>(), 12);
}

}  // namespace
