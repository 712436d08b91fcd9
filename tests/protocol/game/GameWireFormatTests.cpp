// Wire bytes of the game request and response messages, and how their decoding treats repeated,
// map, oneof, nested and unknown fields.
#include <gtest/gtest.h>

#include <google/protobuf/message.h>
#include <google/protobuf/util/json_util.h>
#include <google/protobuf/util/message_differencer.h>

#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "proto/game/request.pb.h"
#include "proto/game/response.pb.h"

namespace {

using google::protobuf::Message;
using google::protobuf::util::MessageDifferencer;

// "08 03 12 01 61" -> bytes.
std::string Hex(const std::string& text) {
  // Digits are taken in pairs and spaces are skipped wherever they stand, so "0803" and "08 03"
  // give the same two bytes. The text needs an even number of hex digits, because a byte is pushed
  // only once its second digit has arrived. Empty text gives an empty string, which the tables use
  // for a message that writes nothing.
  std::string out;
  int nibbles = 0;
  unsigned value = 0;
  for (char c : text) {
    if (c == ' ') continue;
    // The first digit of a pair is shifted up by the multiplication when the second arrives: "1A"
    // gives 1, then 1 * 16 + 10 = 26. Letters work in either case through toupper. isdigit is only
    // defined for unsigned char values and EOF, hence the cast.
    value = value * 16 + static_cast<unsigned>(std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
                                                                                            : std::toupper(c) - 'A' + 10);
    if (++nibbles == 2) {
      out.push_back(static_cast<char>(value));
      nibbles = 0;
      value = 0;
    }
  }
  return out;
}

// Gives one fixed spelling: upper case, one space between bytes, none at the ends. Comparing this
// text instead of the raw strings makes a failed expectation print readable bytes. A literal
// compared directly with the result must use the same spelling; other hex text is passed through
// Hex and ToHex first.
std::string ToHex(const std::string& bytes) {
  static const char* digits = "0123456789ABCDEF";
  std::string out;
  // Reading each byte as unsigned keeps b >> 4 within 0..15. With a signed char, 0x80 would be
  // negative and index before the start of the digit table.
  for (unsigned char b : bytes) {
    if (!out.empty()) out.push_back(' ');
    out.push_back(digits[b >> 4]);
    out.push_back(digits[b & 15]);
  }
  return out;
}

// Wraps a fill function into a factory that hides the concrete message type, so one table can hold
// many types. T has to be named at the call, since it cannot be deduced from a lambda passed for a
// std::function parameter. Because fill takes T&, the lambdas in the table can declare their
// parameter as auto&.
template <class T>
std::function<std::unique_ptr<Message>()> Build(std::function<void(T&)> fill) {
  // fill is captured by value because the returned factory outlives this call. Every run of the
  // factory creates a new message, which the caller owns.
  return [fill] {
    auto m = std::make_unique<T>();
    fill(*m);
    return std::unique_ptr<Message>(std::move(m));
  };
}

// Factory for a message with no field set. It serves golden cases that expect no bytes, and it
// hands the decoding tests a new target of the right type for each parse.
template <class T>
std::function<std::unique_ptr<Message>()> Empty() {
  return [] { return std::unique_ptr<Message>(std::make_unique<T>()); };
}

// One message and the exact bytes it must encode to. The test uses the bytes in both directions,
// so hex has to be the canonical encoding: known fields in number order, repeated scalars packed,
// zero-valued plain fields left out.
struct GoldenCase {
  const char* name;
  std::function<std::unique_ptr<Message>()> make;
  const char* hex;
};

// Each field starts with a tag, number * 8 + wire type, where 0 is varint, 1 is eight bytes, 2 is
// length-prefixed and 5 is four bytes. So 10 is field 2 as varint and 1A is field 3 with a length.
// Keep every map in this table to at most one entry: protobuf does not promise an order for map
// entries by default, so a second one could make the byte comparison unstable.
std::vector<GoldenCase> GoldenCases() {
  using namespace request;
  using namespace response;
  return {
      // Requests.
      {"ShopItemConvertReq uses numbers 2 and 3", Build<ShopItemConvertReq>([](auto& m) {
         m.set_convertid(5);
         m.set_convertcnt(2);
       }),
       "10 05 18 02"},
      {"GoodsBuyInfo all default", Empty<GoodsBuyInfo>(), ""},
      {"BugGoodsReq with one empty entry", Build<BugGoodsReq>([](auto& m) { m.add_goods(); }), "0A 00"},
      {"AddDestroyReq of 3 units of item key 1203", Build<AddDestroyReq>([](auto& m) {
         auto* item = m.add_items();
         // The key splits into 1203 / 100 = 12 (0C) and 1203 % 100 = 3. With the count in field 5,
         // the entry takes six bytes, which is the length after the 0A tag.
         item->set_id(1203 / 100);
         item->set_type(1203 % 100);
         item->set_count(3);
       }),
       "0A 06 08 0C 10 03 28 03"},
      {"OrderFailSyncReq errNo keeps its wire number", Build<OrderFailSyncReq>([](auto& m) {
         m.set_orderid("x");
         m.set_errno_(5);
       }),
       "0A 01 78 10 05"},
      {"ElementOperateReq reduce-ts on one element", Build<ElementOperateReq>([](auto& m) {
         // 305 needs two varint bytes: 305 = 2 * 128 + 49, low seven bits first with the
         // continuation bit set, so B1 02. It appears twice, as the map key and as eleId inside
         // the value. landId is set before the map but follows it on the wire, as its number is 4.
         m.set_behavior(public_::ElementOperateReduceTs);
         m.set_operatefromid(7);
         m.set_landid(2);
         (*m.mutable_operatemap())[305].set_eleid(305);
       }),
       "08 08 10 07 1A 08 08 B1 02 12 03 08 B1 02 20 02"},
      {"OperateElementInfo occupant packed", Build<OperateElementInfo>([](auto& m) {
         // The zero in the middle must stay. Default values are dropped for singular fields only;
         // dropping one from a list would shift the elements after it.
         m.add_occupant(4);
         m.add_occupant(0);
         m.add_occupant(9);
       }),
       "42 03 04 00 09"},
      {"ReportLandCrop with no lands", Empty<ReportLandCrop>(), ""},
      {"BirdSettle float coeff", Build<BirdSettle>([](auto& m) {
         m.set_birdid(3);
         // 1.5f has the bits 3FC00000 and is written low byte first, after tag 15 (field 2, four
         // bytes).
         m.set_coeff(1.5f);
       }),
       "08 03 15 00 00 C0 3F"},
      {"GameplayCommonSettle lost race", Build<GameplayCommonSettle>([](auto& m) {
         m.set_gametype(public_::GameTypeRace);
         // Rank 0 equals the default and is not written, so a receiver cannot tell it from a rank
         // that was never set.
         m.set_rank(0);
       }),
       "08 01"},
      {"UpdateAnimal without consumed animals", Build<UpdateAnimal>([](auto& m) { m.set_animalid(0); }), ""},
      {"UpdateAnimal consumed animals packed", Build<UpdateAnimal>([](auto& m) {
         m.add_consumeanimal(5);
         m.add_consumeanimal(6);
       }),
       "12 02 05 06"},
      {"UserReq name update carries only nickname", Build<UserReq>([](auto& m) { m.set_nickname("a"); }),
       "0A 01 61"},
      {"ActivityRankReq season is field 1", Build<ActivityRankReq>([](auto& m) {
         // Set in the opposite order to the wire on purpose of the case name: the season comes out
         // first because its number is lower, not because of the order of the calls.
         m.set_actid("a");
         m.set_season(3);
       }),
       "08 03 12 01 61"},
      {"MailClaim 0 claims all", Empty<MailClaim>(), ""},
      {"MailClaim 2^63", Build<MailClaim>([](auto& m) { m.set_mailid(uint64_t{1} << 63); }),
       "08 80 80 80 80 80 80 80 80 80 01"},
      {"ActivityClaimParamReq room form", Build<ActivityClaimParamReq>([](auto& m) {
         m.set_claimtype(public_::Claim_Room);
         m.set_pid(4);
       }),
       "10 04 18 02"},
      {"ActivityClaimParamReq empty task claim", Build<ActivityClaimParamReq>([](auto& m) {
         // Calling the mutable accessor is enough to make a message field present, even with
         // nothing set inside. It is then written as its tag and length 0.
         m.mutable_taskclaim();
       }),
       "22 00"},
      {"GuildRankSettlement", Empty<GuildRankSettlement>(), ""},
      {"RefreshMatchListReq", Empty<RefreshMatchListReq>(), ""},
      {"ArenaPeriodClaimReq", Empty<ArenaPeriodClaimReq>(), ""},
      {"ArenaPullBattleLogReq", Empty<ArenaPullBattleLogReq>(), ""},
      {"ArenaBattleFinishReq without opponent animals", Build<ArenaBattleFinishReq>([](auto& m) {
         // A map is written as a repeated message with the key in field 1 and the value in field
         // 2. Here the entry is 08 09 for the key, then 12 04 and the four bytes of the value,
         // eight in total. The untouched other map adds nothing.
         auto& stat = (*m.mutable_self())[9];
         stat.set_animalid(9);
         stat.set_score(4);
       }),
       "1A 08 08 09 12 04 08 09 10 04"},

      // Responses.
      {"ItemChangeInfo NoShow from shop", Build<ItemChangeInfo>([](auto& m) {
         m.set_changetype(NoShow);
         m.set_source("shop");
       }),
       "08 01 22 04 73 68 6F 70"},
      {"ItemChangeInfo Show is not written", Build<ItemChangeInfo>([](auto& m) {
         // Show is the enum's zero value, so only the source reaches the wire; NoShow in the case
         // above is 1 and is written.
         m.set_changetype(Show);
         m.set_source("shop");
       }),
       "22 04 73 68 6F 70"},
      {"ChangeItem with empty item", Build<ChangeItem>([](auto& m) { m.mutable_item(); }), "12 00"},
      {"ConfigSyncData one required module", Build<ConfigSyncData>([](auto& m) {
         m.add_configlist()->set_requireitem(true);
       }),
       "0A 02 20 01"},
      {"CommonErrInfo version", Build<CommonErrInfo>([](auto& m) { m.set_code(public_::ErrCode_Version); }),
       "08 CD 02"},
      {"CommonErrInfo none", Build<CommonErrInfo>([](auto& m) { m.set_code(public_::ErrCode_None); }), ""},
      {"ShopWindowItem goods ids packed", Build<ShopWindowItem>([](auto& m) {
         m.set_windowid(3);
         m.add_goodsids(101);
         m.add_goodsids(102);
       }),
       "08 03 12 02 65 66"},
      {"ShopTabItem navbar and one empty window", Build<ShopTabItem>([](auto& m) {
         m.set_displaynavbar(1);
         m.add_windows();
       }),
       "20 01 2A 00"},
      {"OrderCreateResp two-character id", Build<OrderCreateResp>([](auto& m) { m.set_orderid("A1"); }),
       "0A 02 41 31"},
      {"OrderVerifyResp zeros", Build<OrderVerifyResp>([](auto& m) {
         m.set_goodsid(0);
         m.set_buyleft(0);
       }),
       ""},
      {"AIOperateOrderList key with empty array", Build<AIOperateOrderList>([](auto& m) {
         (*m.mutable_operateordermap())[5];
       }),
       "0A 04 08 05 12 00"},
      {"OperateOrderInfo take with rest reason", Build<OperateOrderInfo>([](auto& m) {
         m.set_behavior(public_::ElementOperateTake);
         m.mutable_triggerinfo()->set_restreason(public_::WarehouseIsFull);
       }),
       "08 04 2A 02 08 01"},
      {"UnlockElementData without items", Build<UnlockElementData>([](auto& m) { m.set_id(12); }), "08 0C"},
      {"ElementOperateResp all default", Empty<ElementOperateResp>(), ""},
      {"GameplayRankResp with empty self", Build<GameplayRankResp>([](auto& m) {
         m.set_pagecount(5);
         m.set_page(2);
         m.mutable_self();
       }),
       "10 05 18 02 32 00"},
      {"GameplayCommonSettleResp race score", Build<GameplayCommonSettleResp>([](auto& m) {
         m.set_gametype(public_::GameTypeRace);
         // 1500 = 11 * 128 + 92, which gives DC (92 with the continuation bit) and then 0B.
         m.set_score(1500);
       }),
       "08 01 10 DC 0B"},
      {"RankUserInfo without clan", Build<RankUserInfo>([](auto& m) { m.set_socialgroupinfo(""); }), ""},
      {"RankUserInfo with encoded clan", Build<RankUserInfo>([](auto& m) {
         // The field carries already encoded bytes. They are copied unchanged behind tag 3A and
         // length 3, without being read as a message.
         m.set_socialgroupinfo(Hex("0A 01 41"));
       }),
       "3A 03 0A 01 41"},
      {"ActivityBasicData one extra entry", Build<ActivityBasicData>([](auto& m) {
         (*m.mutable_extra())[1] = "x";
       }),
       "42 05 08 01 12 01 78"},
      {"ActivityBasicData land types packed", Build<ActivityBasicData>([](auto& m) {
         m.add_landtype(1);
         m.add_landtype(2);
       }),
       "4A 02 01 02"},
      {"ActivityRoomData finished third", Build<ActivityRoomData>([](auto& m) {
         m.set_state(public_::RoomState_Finish);
         m.set_rank(3);
       }),
       "08 02 10 03"},
      {"ActivityCenterGeneralData empty basic data", Build<ActivityCenterGeneralData>([](auto& m) {
         m.mutable_activitybasicdata();
       }),
       "0A 00"},
      {"ActivityCenterSyncData empty", Empty<ActivityCenterSyncData>(), ""},
      {"StageInfo reached", Build<StageInfo>([](auto& m) {
         m.set_prog(300);
         m.set_status(1);
       }),
       "08 AC 02 10 01"},
      {"PaymentTypeDetail negative int32 takes ten bytes", Build<PaymentTypeDetail>([](auto& m) {
         // A negative int32 is sign-extended to 64 bits before varint encoding. At seven bits per
         // byte that takes nine FF bytes and a final 01.
         m.set_extpreprog(-1);
       }),
       "30 FF FF FF FF FF FF FF FF FF 01"},
      {"PayTaskData bought", Build<PayTaskData>([](auto& m) { m.set_paystate(1); }), "08 01"},
      {"StatEvent double value", Build<StatEvent>([](auto& m) { m.set_value(1.5); }), "09 00 00 00 00 00 00 F8 3F"},
      {"StatEvent zero value left out", Build<StatEvent>([](auto& m) {
         m.set_value(0);
         m.set_firebase("e");
       }),
       "1A 01 65"},
      {"ActivityRankResp empty self", Build<ActivityRankResp>([](auto& m) { m.mutable_self(); }), "12 00"},
      {"AnimalInfo career maps", Build<AnimalInfo>([](auto& m) {
         (*m.mutable_oldcareerstatmap())[1] = 2;
         (*m.mutable_newcareerstatmap())[1] = 3;
       }),
       "22 04 08 01 10 02 2A 04 08 01 10 03"},
      {"GoodsChangeResp one entry", Build<GoodsChangeResp>([](auto& m) { (*m.mutable_goodsbuyleft())[7] = 2; }),
       "0A 04 08 07 10 02"},
      {"NotifyStateResp none", Build<NotifyStateResp>([](auto& m) { m.set_state(public_::NotifyStateNone); }), ""},
      {"DrawInfo field 2", Build<DrawInfo>([](auto& m) { m.add_drawinfo()->set_drawid(1); }), "12 02 20 01"},
      {"MailItem content map and attachment", Build<MailItem>([](auto& m) {
         // Lengths nest from the inside out: the three strings take 9 bytes, and the key "en" with
         // its tag and length takes 4, plus 2 for the value's own tag and length, so the entry is
         // 15 bytes (0F).
         auto& content = (*m.mutable_contentmap())["en"];
         content.set_title("t");
         content.add_titlevalue("v");
         content.add_contentvalue("w");
         m.add_itemlist()->set_id(1);
       }),
       "42 0F 0A 02 65 6E 12 09 0A 01 74 1A 01 76 22 01 77 4A 02 08 01"},
      {"MailSync empty", Empty<MailSync>(), ""},
      {"GroupRankResp empty own clan", Build<GroupRankResp>([](auto& m) { m.mutable_selfgroup(); }), "2A 00"},
      {"CreateGroupResp GroupInfo is field 3", Build<CreateGroupResp>([](auto& m) { m.mutable_groupinfo(); }),
       "1A 00"},
      {"JoinGroupResp empty result", Build<JoinGroupResp>([](auto& m) { m.set_result(""); }), ""},
      {"CustomMsg invite", Build<CustomMsg>([](auto& m) {
         m.set_customtype(public_::CustomType_Group_Invite);
         m.mutable_invitedata()->set_membercount(3);
       }),
       "08 02 1A 02 18 03"},
      {"CustomMsg empty notify member", Build<CustomMsg>([](auto& m) { m.mutable_notifydata(); }), "12 00"},
      {"NotifyData params map", Build<NotifyData>([](auto& m) { (*m.mutable_notifyparams())["k"] = "v"; }),
       "1A 06 0A 01 6B 12 01 76"},
      {"ResourceRecommendList packed resources", Build<ResourceRecommendList>([](auto& m) {
         m.add_resourcelist(1);
         m.add_resourcelist(2);
       }),
       "0A 02 01 02"},
      {"RecommendItemRange interval map", Build<RecommendItemRange>([](auto& m) {
         auto& range = (*m.mutable_recommendrange())[3];
         range.set_start(1);
         // The -1 makes the value 2 + 11 = 13 bytes (0D), and key plus value header add 4, giving
         // 17 (11) for the entry.
         range.set_end(-1);
       }),
       "12 11 08 03 12 0D 08 01 10 FF FF FF FF FF FF FF FF FF 01"},
      {"InitPos packed floats", Build<InitPos>([](auto& m) {
         // Two floats of four bytes each share one tag and a length of 8. The rotation is an
         // integer varint, 90 = 5A.
         m.add_worldpos(1.0f);
         m.add_worldpos(-2.0f);
         m.set_worldrotate(90);
       }),
       "0A 08 00 00 80 3F 00 00 00 C0 10 5A"},
      {"InitPos empty list", Empty<InitPos>(), ""},
      {"AthleteInfo attr and career maps", Build<AthleteInfo>([](auto& m) {
         (*m.mutable_attrmap())[2] = 1.5f;
         (*m.mutable_careerstatmap())[4] = 5;
       }),
       "2A 07 08 02 15 00 00 C0 3F 32 04 08 04 10 05"},
      {"LandConfigResp writes landList first", Build<LandConfigResp>([](auto& m) {
         m.add_segmentlist()->set_module("a");
         m.add_landlist()->set_landid(1);
       }),
       "0A 02 08 01 12 03 0A 01 61"},
      {"SegmentUrlInfo land map is field 5", Build<SegmentUrlInfo>([](auto& m) { (*m.mutable_landmap())[1] = 2; }),
       "2A 04 08 01 10 02"},
      {"QueryLandCrop empty", Empty<QueryLandCrop>(), ""},
      {"LandResProduct tags one per element", Build<LandResProduct>([](auto& m) {
         // Strings cannot be packed, so the tag 12 is repeated for each element.
         m.add_producttags("a");
         m.add_producttags("b");
       }),
       "12 01 61 12 01 62"},
  };
}

// Checks each case in both directions: the built message must encode to the golden bytes, and the
// golden bytes must decode to an equal message that encodes to them again. Decoding starts from
// the literal bytes, not from the encoder's output, so an error shared by encoder and decoder
// cannot cancel itself out.
TEST(GameWireFormat, GoldenBytes) {
  for (const GoldenCase& c : GoldenCases()) {
    // The expectations in the loop share the same source positions, so the trace is what names the
    // failing case.
    SCOPED_TRACE(c.name);
    const std::unique_ptr<Message> built = c.make();
    const std::string expected = Hex(c.hex);
    const std::string encoded = built->SerializeAsString();
    EXPECT_EQ(ToHex(encoded), ToHex(expected));
    // The size is computed apart from the writing of the bytes, and nested length prefixes depend
    // on it, so it is checked on its own.
    EXPECT_EQ(built->ByteSizeLong(), expected.size());

    // New() creates an empty message of the same concrete type through the base class and gives up
    // ownership, which the unique_ptr takes.
    std::unique_ptr<Message> decoded(built->New());
    // A failed parse ends the whole test, including later cases, because comparing a half-read
    // message would say nothing useful.
    ASSERT_TRUE(decoded->ParseFromString(expected));
    // Equality includes presence, so a set but empty submessage that came back as absent would
    // fail here.
    EXPECT_TRUE(MessageDifferencer::Equals(*built, *decoded));
    EXPECT_EQ(ToHex(decoded->SerializeAsString()), ToHex(expected));
  }
}

// Repeated scalars are written packed and read in both forms, also mixed in one input.
TEST(GameWireFormat, RepeatedScalarsReadPackedAndPlain) {
  // packed and plain must describe the same elements in the same order; packed is also the form
  // expected on output.
  struct Case {
    const char* name;
    std::function<std::unique_ptr<Message>()> make;
    const char* packed;
    const char* plain;
  };
  // The two forms differ in the wire type within the tag: occupant is 42 packed and 40 plain,
  // while worldPos is 0A packed and 0D plain because floats are four-byte values. elementIds and
  // landIds mix the forms: 10 05 appends 5, then 12 01 06 appends a packed run holding 6.
  const std::vector<Case> cases = {
      {"occupant", Empty<request::OperateElementInfo>(), "42 03 04 00 09", "40 04 40 00 40 09"},
      {"consumeAnimal", Empty<request::UpdateAnimal>(), "12 02 05 06", "10 05 10 06"},
      {"elementIds", Empty<request::ElementUseEquipCrashReq>(), "12 02 05 06", "10 05 12 01 06"},
      {"goodsIds", Empty<response::ShopWindowItem>(), "12 02 65 66", "10 65 10 66"},
      {"landType", Empty<response::ActivityBasicData>(), "4A 02 01 02", "48 01 48 02"},
      {"resourceList", Empty<response::ResourceRecommendList>(), "0A 02 01 02", "08 01 08 02"},
      {"landIds", Empty<response::QueryLandCrop>(), "0A 02 01 02", "08 01 0A 01 02"},
      {"worldPos", Empty<response::InitPos>(), "0A 08 00 00 80 3F 00 00 00 C0", "0D 00 00 80 3F 0D 00 00 00 C0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<Message> fromPacked = c.make();
    std::unique_ptr<Message> fromPlain = c.make();
    ASSERT_TRUE(fromPacked->ParseFromString(Hex(c.packed)));
    ASSERT_TRUE(fromPlain->ParseFromString(Hex(c.plain)));
    EXPECT_TRUE(MessageDifferencer::Equals(*fromPacked, *fromPlain));
    // Input read from the plain form is written back packed, so the original form is not
    // remembered.
    EXPECT_EQ(ToHex(fromPlain->SerializeAsString()), ToHex(Hex(c.packed)));
    // A count of 0 shows that the plain elements were taken as the known field and not set aside
    // as unknown data.
    EXPECT_EQ(fromPlain->GetReflection()->GetUnknownFields(*fromPlain).field_count(), 0);
  }
}

TEST(GameWireFormat, RepeatedOccurrencesOfSingularFields) {
  // The last scalar wins; message occurrences merge into one value.
  response::GameplayRankResp rank;
  // Reads as page 1, self with userId "a", page 2, self with score 7. The second self does not
  // reset the first, so both userId and score remain.
  ASSERT_TRUE(rank.ParseFromString(Hex("18 01 32 03 0A 01 61 18 02 32 02 18 07")));
  EXPECT_EQ(rank.page(), 2);
  EXPECT_EQ(rank.self().userid(), "a");
  EXPECT_EQ(rank.self().score(), 7);

  // Absent differs from present and empty.
  response::ResProductResp product;
  ASSERT_TRUE(product.ParseFromString(""));
  EXPECT_FALSE(product.has_landresproduct());
  // Parsing empty input succeeds and leaves the field absent; the tag with length 0 is what makes
  // it present.
  ASSERT_TRUE(product.ParseFromString(Hex("0A 00")));
  EXPECT_TRUE(product.has_landresproduct());

  response::ActivityRankResp withSelf;
  ASSERT_TRUE(withSelf.ParseFromString(Hex("12 00")));
  EXPECT_TRUE(withSelf.has_self());
  // The two messages return the same values from their getters, yet presence of self alone makes
  // them unequal.
  EXPECT_FALSE(MessageDifferencer::Equals(withSelf, response::ActivityRankResp()));
}

TEST(GameWireFormat, MapEntries) {
  // A repeated key keeps the later value, when decoded and when merged.
  response::GoodsChangeResp goods;
  // Three entries arrive: 7 to 1, 3 to 5, 7 to 2. The second entry for 7 replaces the first,
  // leaving two keys.
  ASSERT_TRUE(goods.ParseFromString(Hex("0A 04 08 07 10 01 0A 04 08 03 10 05 0A 04 08 07 10 02")));
  // The size is asserted before the lookups because at() on a protobuf map aborts the process when
  // the key is missing.
  ASSERT_EQ(goods.goodsbuyleft().size(), 2u);
  EXPECT_EQ(goods.goodsbuyleft().at(7), 2);
  EXPECT_EQ(goods.goodsbuyleft().at(3), 5);

  response::GoodsChangeResp later;
  (*later.mutable_goodsbuyleft())[3] = 0;
  (*later.mutable_goodsbuyleft())[9] = 1;
  // Key 3 goes from 5 to 0: a map entry overwrites even with a default value, unlike a plain
  // scalar, whose zero would be skipped in a merge. Key 7 is untouched and key 9 is added.
  goods.MergeFrom(later);
  EXPECT_EQ(goods.goodsbuyleft().size(), 3u);
  EXPECT_EQ(goods.goodsbuyleft().at(3), 0);
  EXPECT_EQ(goods.goodsbuyleft().at(7), 2);
  EXPECT_EQ(goods.goodsbuyleft().at(9), 1);

  // An entry whose value (or key) is left out reads as the default; a 0 value survives a round trip.
  response::GoodsChangeResp sparse;
  // The first entry holds only key 7, the second only value 4, so the map becomes 7 to 0 and 0 to
  // 4.
  ASSERT_TRUE(sparse.ParseFromString(Hex("0A 02 08 07 0A 02 10 04")));
  EXPECT_EQ(sparse.goodsbuyleft().at(7), 0);
  EXPECT_EQ(sparse.goodsbuyleft().at(0), 4);
  response::GoodsChangeResp again;
  ASSERT_TRUE(again.ParseFromString(sparse.SerializeAsString()));
  // The messages are compared instead of their bytes, since the order of two map entries is not
  // fixed.
  EXPECT_TRUE(MessageDifferencer::Equals(sparse, again));

  // Maps of one key and value type are told apart by their field numbers only.
  response::AnimalInfo animal;
  ASSERT_TRUE(animal.ParseFromString(Hex("22 04 08 01 10 02 2A 04 08 05 10 06")));
  EXPECT_EQ(animal.oldcareerstatmap().size(), 1u);
  EXPECT_EQ(animal.oldcareerstatmap().at(1), 2);
  EXPECT_EQ(animal.newcareerstatmap().size(), 1u);
  EXPECT_EQ(animal.newcareerstatmap().at(5), 6);

  request::ArenaBattleFinishReq finish;
  // Tag 22 is field 4, so the entry belongs to other although self has the same shape. Its value
  // is an empty message.
  ASSERT_TRUE(finish.ParseFromString(Hex("22 04 08 02 12 00")));
  EXPECT_TRUE(finish.self().empty());
  ASSERT_EQ(finish.other().size(), 1u);
  // The map key 2 is not copied into the value; animalId inside it stays at its default.
  EXPECT_EQ(finish.other().at(2).animalid(), 0);

  // The empty text is a valid key.
  response::MailItem mail;
  // The entry holds only field 2, the value, so its key reads as empty text.
  ASSERT_TRUE(mail.ParseFromString(Hex("42 05 12 03 0A 01 74")));
  ASSERT_EQ(mail.contentmap().count(""), 1u);
  EXPECT_EQ(mail.contentmap().at("").title(), "t");
}

TEST(GameWireFormat, CustomMsgOneof) {
  using response::CustomMsg;

  // Decoding: the later member replaces the earlier; two occurrences of one member merge.
  CustomMsg decoded;
  // The input holds customType 2, notify data with sendId "a", then invite data with memberCount
  // 3. Reading the invite data discards the notify data already read.
  ASSERT_TRUE(decoded.ParseFromString(Hex("08 02 12 03 0A 01 61 1A 02 18 03")));
  EXPECT_EQ(decoded.data_case(), CustomMsg::kInviteData);
  EXPECT_FALSE(decoded.has_notifydata());
  EXPECT_EQ(decoded.invitedata().membercount(), 3);
  EXPECT_EQ(decoded.customtype(), public_::CustomType_Group_Invite);

  CustomMsg merged;
  ASSERT_TRUE(merged.ParseFromString(Hex("12 03 0A 01 61 12 02 10 02")));
  EXPECT_EQ(merged.data_case(), CustomMsg::kNotifyData);
  EXPECT_EQ(merged.notifydata().sendid(), "a");
  // The value is compared by number, through a cast, rather than by an enum name.
  EXPECT_EQ(merged.notifydata().notifytype(), public_::NotifyType(2));

  // An empty member is written and read back as the set case.
  CustomMsg empty;
  ASSERT_TRUE(empty.ParseFromString(Hex("12 00")));
  EXPECT_EQ(empty.data_case(), CustomMsg::kNotifyData);

  // Setting: one member at a time; clearing leaves the other fields.
  CustomMsg msg;
  EXPECT_EQ(msg.data_case(), CustomMsg::DATA_NOT_SET);
  msg.set_customtype(public_::CustomType_Notify);
  msg.mutable_notifydata()->set_sendid("u");
  // Asking for the mutable invite data switches the oneof and clears the notify data. customType
  // is an ordinary field and does not follow: the bytes below carry type 1 beside invite data.
  msg.mutable_invitedata()->set_groupid("g");
  EXPECT_EQ(msg.data_case(), CustomMsg::kInviteData);
  EXPECT_FALSE(msg.has_notifydata());
  EXPECT_EQ(ToHex(msg.SerializeAsString()), "08 01 1A 03 12 01 67");
  msg.clear_data();
  EXPECT_EQ(msg.data_case(), CustomMsg::DATA_NOT_SET);
  EXPECT_EQ(msg.customtype(), public_::CustomType_Notify);
  EXPECT_EQ(ToHex(msg.SerializeAsString()), "08 01");
}

TEST(GameWireFormat, UnknownFieldsSurviveAndFollowKnownFields) {
  // output is the input with the unknown fields moved behind the known ones of the same message.
  struct Case {
    const char* name;
    std::function<std::unique_ptr<Message>()> make;
    const char* input;
    const char* output;
  };
  // A field counts as unknown by number, or by wire type: windowId is a varint, so 0A 01 41 is
  // kept aside and does not fail the parse. In the nested case 78 01 is field 15 of the inner
  // message and stays there, so the outer lengths 04 and 02 do not change.
  const std::vector<Case> cases = {
      {"DrawInfo field 1", Empty<response::DrawInfo>(), "08 05 12 00", "12 00 08 05"},
      {"CreateGroupResp fields 1 and 2", Empty<response::CreateGroupResp>(), "08 01 12 01 41 1A 00",
       "1A 00 08 01 12 01 41"},
      {"SegmentUrlInfo field 4", Empty<response::SegmentUrlInfo>(), "20 09 18 02", "18 02 20 09"},
      {"Goods field 3", Empty<response::Goods>(), "18 01 08 02", "08 02 18 01"},
      {"ShopItemConvertReq field 1", Empty<request::ShopItemConvertReq>(), "08 01 10 05", "10 05 08 01"},
      {"known number, other wire type", Empty<response::ShopWindowItem>(), "0A 01 41 18 03", "18 03 0A 01 41"},
      {"unknown inside a nested message", Empty<response::ActivityCenterSyncData>(), "0A 04 0A 02 78 01",
       "0A 04 0A 02 78 01"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<Message> m = c.make();
    ASSERT_TRUE(m->ParseFromString(Hex(c.input)));
    EXPECT_EQ(ToHex(m->SerializeAsString()), ToHex(Hex(c.output)));
    // The reported size has to include the preserved unknown bytes.
    EXPECT_EQ(m->ByteSizeLong(), Hex(c.output).size());
  }

  // Field 1 of CreateGroupResp never lands in GroupInfo, and unknown fields make messages differ.
  response::CreateGroupResp group;
  // Field 1 here is length-prefixed, just as groupInfo is, but only number 3 reaches groupInfo.
  ASSERT_TRUE(group.ParseFromString(Hex("0A 00")));
  EXPECT_FALSE(group.has_groupinfo());
  EXPECT_FALSE(MessageDifferencer::Equals(group, response::CreateGroupResp()));
}

TEST(GameWireFormat, FieldsAreWrittenInNumberOrderAndReadInAnyOrder) {
  response::LandConfigResp land;
  // The two lists are interleaved in the input. Each keeps its own arrival order, a before b and 1
  // before 2, while the output groups them by field number.
  ASSERT_TRUE(land.ParseFromString(Hex("12 03 0A 01 61 0A 02 08 01 12 03 0A 01 62 0A 02 08 02")));
  ASSERT_EQ(land.segmentlist_size(), 2);
  ASSERT_EQ(land.landlist_size(), 2);
  EXPECT_EQ(land.segmentlist(0).module(), "a");
  EXPECT_EQ(land.segmentlist(1).module(), "b");
  EXPECT_EQ(land.landlist(0).landid(), 1);
  EXPECT_EQ(land.landlist(1).landid(), 2);
  EXPECT_EQ(ToHex(land.SerializeAsString()), "0A 02 08 01 0A 02 08 02 12 03 0A 01 61 12 03 0A 01 62");
}

TEST(GameWireFormat, EnumNumbersOutsideTheEnumAreKept) {
  response::ItemChangeInfo change;
  // 5 has no name in the enum, yet it is stored in the field itself and written back; in JSON it
  // appears as a bare number instead of a name.
  ASSERT_TRUE(change.ParseFromString(Hex("08 05")));
  EXPECT_EQ(static_cast<int>(change.changetype()), 5);
  EXPECT_EQ(ToHex(change.SerializeAsString()), "08 05");

  std::string json;
  ASSERT_TRUE(google::protobuf::util::MessageToJsonString(change, &json).ok());
  EXPECT_EQ(json, R"({"changeType":5})");

  request::OrderFailSyncReq fail;
  fail.set_errno_(-3);
  // The string is emptied before reuse, so the comparison rests on this message alone whether the
  // converter appends or replaces.
  json.clear();
  ASSERT_TRUE(google::protobuf::util::MessageToJsonString(fail, &json).ok());
  EXPECT_EQ(json, R"({"errNo":-3})");

  // Overwrites the unnamed 5 in the same message, after which JSON shows the enum name.
  change.set_changetype(response::NoShow);
  change.set_source("shop");
  json.clear();
  ASSERT_TRUE(google::protobuf::util::MessageToJsonString(change, &json).ok());
  EXPECT_EQ(json, R"({"changeType":"NoShow","source":"shop"})");
}

TEST(GameWireFormat, FloatingPointAndWideNumbers) {
  // -0.0 is left out like 0.0, so it comes back as +0.0 and the copy differs in its bits.
  request::BirdSettle negZero;
  // A second, nonzero field keeps the output from being empty, so 08 03 shows that coeff alone was
  // left out.
  negZero.set_birdid(3);
  negZero.set_coeff(-0.0f);
  EXPECT_EQ(ToHex(negZero.SerializeAsString()), "08 03");
  EXPECT_EQ(negZero.ByteSizeLong(), 2u);
  request::BirdSettle negZeroBack;
  ASSERT_TRUE(negZeroBack.ParseFromString(negZero.SerializeAsString()));
  EXPECT_FALSE(std::signbit(negZeroBack.coeff()));
  EXPECT_FALSE(MessageDifferencer::Equals(negZero, negZeroBack));

  response::StatEvent stat;
  stat.set_value(-0.0);
  EXPECT_EQ(stat.SerializeAsString(), "");
  EXPECT_EQ(stat.ByteSizeLong(), 0u);

  response::MailItem mail;
  // The largest uint64 shows that the id is not narrowed or treated as signed on the way.
  mail.set_mailid(std::numeric_limits<uint64_t>::max());
  response::MailItem back;
  ASSERT_TRUE(back.ParseFromString(mail.SerializeAsString()));
  EXPECT_EQ(back.mailid(), 18446744073709551615ull);

  request::BirdSettle bird;
  // NaN is not equal to zero, so it is written: one tag byte plus four bytes of float. Only the
  // tag is compared, not the NaN's bit pattern.
  bird.set_coeff(std::numeric_limits<float>::quiet_NaN());
  const std::string bytes = bird.SerializeAsString();
  ASSERT_EQ(bytes.size(), 5u);
  EXPECT_EQ(bytes[0], '\x15');
  request::BirdSettle birdBack;
  ASSERT_TRUE(birdBack.ParseFromString(bytes));
  // isnan is needed because NaN compares unequal even to itself.
  EXPECT_TRUE(std::isnan(birdBack.coeff()));
}

TEST(GameWireFormat, TruncatedInputFailsThatParse) {
  request::ElementOperateBatchReq batch;
  // The batch must hold exactly one element. Its encoding is then a single top-level field, and
  // every shorter non-empty prefix ends inside it. With a second element, a cut between the two
  // would parse successfully as a shorter batch.
  auto* op = batch.add_batchlist();
  op->set_behavior(public_::ElementOperateCropUpdate);
  (*op->mutable_operatemap())[305].set_eleid(305);
  const std::string bytes = batch.SerializeAsString();
  // Starts at 1 because zero bytes are a valid encoding of an empty message.
  for (size_t cut = 1; cut < bytes.size(); ++cut) {
    request::ElementOperateBatchReq partial;
    EXPECT_FALSE(partial.ParseFromString(bytes.substr(0, cut))) << cut;
  }
  // Parsing the uncut bytes shows that the failures above come from the cuts and not from the
  // input itself.
  request::ElementOperateBatchReq whole;
  EXPECT_TRUE(whole.ParseFromString(bytes));
  EXPECT_TRUE(MessageDifferencer::Equals(whole, batch));
}

}  // namespace
