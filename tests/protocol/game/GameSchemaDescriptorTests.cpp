// Shape of the game request and response schema files as registered at run time.
#include <gtest/gtest.h>

#include <google/protobuf/descriptor.h>
#include <google/protobuf/descriptor.pb.h>

#include <array>
#include <string>
#include <vector>

#include "proto/game/request.pb.h"
#include "proto/game/response.pb.h"

namespace {

using google::protobuf::Descriptor;
using google::protobuf::FieldDescriptor;
using google::protobuf::FileDescriptor;

// Compares the two game schemas, as registered by the generated code, with the names, numbers and
// types listed here. The two name lists give the declaration order of top-level messages and are
// matched against what the descriptors report. A recursive walk then gathers the rarer features of
// each file, namely nested types, oneofs and explicit presence, and the tests state exactly which
// ones exist. Two tables check single fields whose number, type or map layout does not follow from
// their place. An intended schema change needs the matching entry updated in this code too.
const std::vector<std::string> kRequestOrder = {
    "AddItemReq", "AddDestroyReq", "BugGoodsReq", "GoodsBuyInfo", "OrderCreateReq", "OrderVerifyReq",
    "OrderFailSyncReq", "ShopItemConvertReq", "ShopMultiItemConvertReq", "ConvertInfo", "ElementOperateReq",
    "OperateElementInfo", "ElementOperateBatchReq", "GameplayBirdSettle", "BirdSettle", "GuideSaveReq", "UserReq",
    "GameplayCommonSettle", "GameplayRankReq", "ElementDecorateInteractReq", "ElementBirdTerrifyReq",
    "ElementUseEquipCrashReq", "ActivityClaimParamReq", "ActivityPayTaskClaim", "ActivityTaskClaim",
    "ActivityJoinReq", "ActivityRankReq", "ReportPropsFinish", "ReportEnterMainSceneReq", "NotifyRegister",
    "NotifyStateReq", "NotifyStat", "AdViewReq", "ClawRandomRewardReq", "AnimalUpgradeStarReq", "UpdateAnimal",
    "ClawCounterRewardReq", "MailClaim", "ProsperityRankReq", "UserInfoListQueryReq", "CreateGroupReq",
    "JoinGroupReq", "QuitGroupReq", "GroupApplicationResponseReq", "KickGroupMemberReq", "GroupInfoListReq",
    "UserGroupGetReq", "UserInfoQueryReq", "BeKickGroupMemberReq", "AgreeJoinGroupReq", "GroupRankReq",
    "GuildRankSettlement", "UserGiftSendReq", "UserGiftReceiveReq", "UserGiftClaimReq", "ArenaSaveLayoutReq",
    "RefreshMatchListReq", "ArenaRankReq", "ArenaBattleStartReq", "ArenaBattleFinishReq", "ArenaDefAttackedReq",
    "ArenaPeriodClaimReq", "ArenaPullBattleLogReq", "ElementEnterLandReq", "ActivityLandRankReq", "ReportLandCrop",
    "LandCrop",
};

// The place in the list is the message index, so ItemSyncInfo is 0 and QueryLandCrop is 90. A name
// added in the middle shifts all that follow, along with the fixed indices checked further down.
const std::vector<std::string> kResponseOrder = {
    "ItemSyncInfo", "ItemChangeInfo", "ChangeItem", "ShopGoodsResp", "Goods", "OrderCreateResp", "OrderVerifyResp",
    "CommonErrInfo", "ConfigSyncData", "ShopTabResp", "ShopTabItem", "ShopWindowItem", "ElementOperateResp",
    "OperateDetailResp", "AnimalFavorExpChange", "UnlockElementData", "AIOperateOrderList", "OperateOrderArray",
    "OperateOrderInfo", "TriggerOperateInfo", "GameplayBirdSettleResp", "GameplayInfoSync", "GameplayInfo",
    "GameplayCommonSettleResp", "GameplayRankResp", "RankUserInfo", "ActivityCenterSyncData",
    "ActivityCenterGeneralData", "PayTaskData", "PaymentTypeDetail", "ActivityRoomData", "ActivityBasicData",
    "ActivityTaskData", "StageInfo", "ActivityRankResp", "ActivityClaimResp", "GoodsChangeResp", "GameInfoReport",
    "ElementOperateBatchResp", "StatEvent", "AnimalInfoResp", "AnimalInfo", "NotifyStateResp", "DrawInfo",
    "DrawCostInfo", "MailItem", "Content", "MailSync", "MailChange", "MailClaimResp", "ProsperityRankResp",
    "GroupRankResp", "UserInfoListQueryResp", "CreateGroupResp", "JoinGroupResp", "QuitGroupResp",
    "GroupApplicationResponseResp", "KickGroupMemberResp", "GroupInfoListResp", "UserGroupGetResp", "UserGroupInfo",
    "UserInfoQueryResp", "UserInfoChangeResp", "CustomMsg", "NotifyData", "InviteData", "UserProfileListResp",
    "ProfileInfo", "ResourceRecommend", "ResourceRecommendList", "RecommendItemRange", "ArenaBattleStartResp",
    "MatchPlayer", "InitPos", "AthleteInfo", "ArenaSync", "PeriodTime", "TicketInfo", "ArenaFinishResp", "BattleInfo",
    "ArenaPeriodClaimResp", "BattleLogInfoList", "BattleLogInfo", "BattlePlayerInfo", "MainHomeLvChange",
    "ResProductResp", "LandResProduct", "LandConfigResp", "SegmentUrlInfo", "BasicLandCfg", "QueryLandCrop",
};

// Going through a generated class ties the test to the linked schema. AddItemReq is only a way in;
// another message of that file would lead to the same descriptor.
const FileDescriptor* RequestFile() { return request::AddItemReq::descriptor()->file(); }
const FileDescriptor* ResponseFile() { return response::ItemSyncInfo::descriptor()->file(); }

// Walks the top-level messages in declaration order; nested types do not appear in the result.
std::vector<std::string> MessageNames(const FileDescriptor* file) {
  std::vector<std::string> names;
  for (int i = 0; i < file->message_type_count(); ++i) names.push_back(file->message_type(i)->name());
  return names;
}

// Non-map nested types, oneofs and proto3-optional fields anywhere in the file.
struct Extras {
  // Full names, so a failure also shows the enclosing message.
  std::vector<std::string> nested;
  std::vector<std::string> oneofs;
  // Counts fields other than messages that can tell "not set" from "set to the default".
  int explicitPresence = 0;
};

// Adds the findings for one message and everything nested in it to the caller's record. It appends
// and never resets, which is what lets one record cover a whole file.
void Collect(const Descriptor* d, Extras& out) {
  for (int i = 0; i < d->nested_type_count(); ++i) {
    const Descriptor* n = d->nested_type(i);
    // Entry types generated for map fields are not reported, since every map field brings one. The
    // walk still goes into them, so their fields pass the presence check as well.
    if (!n->options().map_entry()) out.nested.push_back(n->full_name());
    Collect(n, out);
  }
  // protobuf gives each proto3 optional field a synthetic oneof, placed after the real ones.
  // Stopping at the real count keeps the index valid and the synthetic ones out.
  for (int i = 0; i < d->real_oneof_decl_count(); ++i) out.oneofs.push_back(d->oneof_decl(i)->full_name());
  for (int i = 0; i < d->field_count(); ++i) {
    const FieldDescriptor* f = d->field(i);
    // Message fields always have presence in proto3, so counting them would say nothing. What
    // remains is optional scalars and enumerations, and any such member of a real oneof.
    if (f->has_presence() && f->cpp_type() != FieldDescriptor::CPPTYPE_MESSAGE) ++out.explicitPresence;
  }
}

// Starts from an empty record, so the results of the two files do not mix.
Extras CollectFile(const FileDescriptor* file) {
  Extras out;
  for (int i = 0; i < file->message_type_count(); ++i) Collect(file->message_type(i), out);
  return out;
}

// The message totals must agree with the lengths of the name lists above; a new message means
// changing both.
TEST(GameSchemaFiles, HeaderOfEachFile) {
  struct Case {
    const FileDescriptor* file;
    const char* name;
    const char* package;
    int messages;
    int enums;
  };
  // The outer braces are for std::array and the inner ones for the array it holds.
  const std::array<Case, 2> cases = {{
      {RequestFile(), "game/request.proto", "request", 67, 0},
      {ResponseFile(), "game/response.proto", "response", 91, 1},
  }};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Ends the test before the pointer is used in the lines below.
    ASSERT_NE(c.file, nullptr);
    EXPECT_EQ(c.file->name(), c.name);
    EXPECT_EQ(c.file->package(), c.package);
    EXPECT_EQ(c.file->syntax(), FileDescriptor::SYNTAX_PROTO3);
    // Has to be an assertion, because dependency(0) is only valid when there is an import.
    ASSERT_EQ(c.file->dependency_count(), 1);
    EXPECT_EQ(c.file->dependency(0)->name(), "public/public.proto");
    EXPECT_EQ(c.file->dependency(0)->package(), "public");
    EXPECT_EQ(c.file->message_type_count(), c.messages);
    EXPECT_EQ(c.file->enum_type_count(), c.enums);
    EXPECT_EQ(c.file->service_count(), 0);
    EXPECT_EQ(c.file->extension_count(), 0);
    EXPECT_EQ(c.file->options().go_package(), "common/protobuf/game");
    EXPECT_EQ(c.file->options().csharp_namespace(), "Framework.Network.Proto.Game");
  }
}

// Comparing whole vectors checks the names, their order and their number at once, and a failure
// prints both lists.
TEST(GameSchemaFiles, MessagesStandInTheirOrder) {
  EXPECT_EQ(MessageNames(RequestFile()), kRequestOrder);
  EXPECT_EQ(MessageNames(ResponseFile()), kResponseOrder);

  // Generated classes see the same positions as the file.
  EXPECT_EQ(request::LandCrop::descriptor()->index(), 66);
  // Counting from AddItemReq as 0, this name is the thirteenth in the list.
  EXPECT_EQ(request::ElementOperateBatchReq::descriptor()->index(), 12);
  EXPECT_EQ(response::ActivityRankResp::descriptor()->index(), 34);
  // Several of these checks come in neighbouring pairs, such as 42 and 43 or 49 and 50, so a
  // message slipped in between the two is noticed at that spot.
  EXPECT_EQ(response::NotifyStateResp::descriptor()->index(), 42);
  EXPECT_EQ(response::DrawInfo::descriptor()->index(), 43);
  EXPECT_EQ(response::MailClaimResp::descriptor()->index(), 49);
  EXPECT_EQ(response::ProsperityRankResp::descriptor()->index(), 50);
  EXPECT_EQ(response::UserInfoChangeResp::descriptor()->index(), 62);
  EXPECT_EQ(response::CustomMsg::descriptor()->index(), 63);
  EXPECT_EQ(response::RecommendItemRange::descriptor()->index(), 70);
  EXPECT_EQ(response::ArenaBattleStartResp::descriptor()->index(), 71);
  EXPECT_EQ(response::BattlePlayerInfo::descriptor()->index(), 83);
  EXPECT_EQ(response::MainHomeLvChange::descriptor()->index(), 84);
  EXPECT_EQ(response::QueryLandCrop::descriptor()->index(), 90);
}

// The packages differ, so protobuf itself would accept the same short name in both files. Looking
// in one direction is enough, because a shared name would have to be in the request list too.
TEST(GameSchemaFiles, NoMessageNameInBothFiles) {
  for (const std::string& name : kRequestOrder) {
    EXPECT_EQ(ResponseFile()->FindMessageTypeByName(name), nullptr) << name;
  }
}

// The expectations are exact, so a new nested type, oneof or optional scalar in either schema
// fails here until it is listed.
TEST(GameSchemaFiles, NestedTypesOneofsAndPresence) {
  const Extras req = CollectFile(RequestFile());
  EXPECT_TRUE(req.nested.empty());
  EXPECT_TRUE(req.oneofs.empty());
  EXPECT_EQ(req.explicitPresence, 0);

  const Extras resp = CollectFile(ResponseFile());
  // The single nested type written by hand in the response schema; the entry types of its map
  // fields were filtered out during the walk.
  EXPECT_EQ(resp.nested, std::vector<std::string>{"response.ConfigSyncData.ConfigItem"});
  EXPECT_EQ(resp.oneofs, std::vector<std::string>{"response.CustomMsg.data"});
  // Zero also shows that the members of the CustomMsg oneof are messages, since a scalar member
  // would have been counted.
  EXPECT_EQ(resp.explicitPresence, 0);

  const Descriptor* custom = response::CustomMsg::descriptor();
  const auto* data = custom->FindOneofByName("data");
  ASSERT_NE(data, nullptr);
  // Guards the two index lookups that follow.
  ASSERT_EQ(data->field_count(), 2);
  EXPECT_EQ(data->field(0)->name(), "notifyData");
  EXPECT_EQ(data->field(0)->number(), 2);
  EXPECT_EQ(data->field(1)->name(), "inviteData");
  EXPECT_EQ(data->field(1)->number(), 3);
  // CustomType lies outside the oneof, so it can be set together with either payload.
  EXPECT_EQ(custom->FindFieldByNumber(1)->containing_oneof(), nullptr);
}

// Positions and numbers coincide in this enumeration. In proto3 the value numbered 0 is the
// default, so a message that does not carry the field reads as Show.
TEST(GameSchemaFiles, ChangeTypeValues) {
  const auto* e = response::ChangeType_descriptor();
  EXPECT_EQ(e->file(), ResponseFile());
  ASSERT_EQ(e->value_count(), 3);
  EXPECT_EQ(e->value(0)->name(), "Show");
  EXPECT_EQ(e->value(0)->number(), 0);
  EXPECT_EQ(e->value(1)->name(), "NoShow");
  EXPECT_EQ(e->value(1)->number(), 1);
  EXPECT_EQ(e->value(2)->name(), "DelayShow");
  EXPECT_EQ(e->value(2)->number(), 2);
}

// Fields whose number, type or declaration place is easy to get wrong.
TEST(GameSchemaFiles, FieldsOutOfTheUsualPattern) {
  // A row finds its field by declaration position and then checks the number separately. The two
  // are independent: the number goes on the wire, while the position only reflects the order in
  // the schema text.
  struct Case {
    const Descriptor* message;
    int index;  // declaration position
    const char* name;
    int number;
    FieldDescriptor::Type type;
    const char* typeName;  // message or enum type, empty for scalars
  };
  // LandConfigResp shows the difference well: its first declared field has number 2 and its second
  // has number 1. ShopItemConvertReq starts at number 2, and Goods has number 4 at position 2. Map
  // fields appear as messages whose type is the generated entry, so the map self has the type
  // SelfEntry.
  const std::vector<Case> cases = {
      {request::ShopItemConvertReq::descriptor(), 0, "convertId", 2, FieldDescriptor::TYPE_INT32, ""},
      {request::ShopItemConvertReq::descriptor(), 1, "convertCnt", 3, FieldDescriptor::TYPE_INT64, ""},
      {request::OrderFailSyncReq::descriptor(), 1, "errNo", 2, FieldDescriptor::TYPE_INT32, ""},
      {request::GoodsBuyInfo::descriptor(), 0, "Id", 1, FieldDescriptor::TYPE_INT32, ""},
      {request::ActivityRankReq::descriptor(), 0, "season", 1, FieldDescriptor::TYPE_INT32, ""},
      {request::MailClaim::descriptor(), 0, "mailId", 1, FieldDescriptor::TYPE_UINT64, ""},
      {request::BirdSettle::descriptor(), 1, "coeff", 2, FieldDescriptor::TYPE_FLOAT, ""},
      {request::ElementOperateReq::descriptor(), 0, "behavior", 1, FieldDescriptor::TYPE_ENUM,
       "public.ElementOperate"},
      {request::ArenaBattleFinishReq::descriptor(), 2, "self", 3, FieldDescriptor::TYPE_MESSAGE,
       "request.ArenaBattleFinishReq.SelfEntry"},
      {request::BeKickGroupMemberReq::descriptor(), 4, "OpUserID", 5, FieldDescriptor::TYPE_STRING, ""},
      {response::Goods::descriptor(), 2, "price", 4, FieldDescriptor::TYPE_MESSAGE, "public.Item"},
      {response::DrawInfo::descriptor(), 0, "drawInfo", 2, FieldDescriptor::TYPE_MESSAGE, "response.DrawCostInfo"},
      {response::CreateGroupResp::descriptor(), 0, "GroupInfo", 3, FieldDescriptor::TYPE_MESSAGE,
       "public.GroupDetailInfo"},
      {response::LandConfigResp::descriptor(), 0, "segmentList", 2, FieldDescriptor::TYPE_MESSAGE,
       "response.SegmentUrlInfo"},
      {response::LandConfigResp::descriptor(), 1, "landList", 1, FieldDescriptor::TYPE_MESSAGE,
       "response.BasicLandCfg"},
      {response::SegmentUrlInfo::descriptor(), 3, "landMap", 5, FieldDescriptor::TYPE_MESSAGE,
       "response.SegmentUrlInfo.LandMapEntry"},
      {response::ConfigSyncData::descriptor(), 0, "configList", 1, FieldDescriptor::TYPE_MESSAGE,
       "response.ConfigSyncData.ConfigItem"},
      {response::CustomMsg::descriptor(), 0, "CustomType", 1, FieldDescriptor::TYPE_ENUM, "public.CustomType"},
      {response::StatEvent::descriptor(), 0, "value", 1, FieldDescriptor::TYPE_DOUBLE, ""},
      {response::MailItem::descriptor(), 0, "mailId", 1, FieldDescriptor::TYPE_UINT64, ""},
      {response::InitPos::descriptor(), 0, "worldPos", 1, FieldDescriptor::TYPE_FLOAT, ""},
      {response::ItemChangeInfo::descriptor(), 0, "changeType", 1, FieldDescriptor::TYPE_ENUM,
       "response.ChangeType"},
      {response::RecommendItemRange::descriptor(), 1, "recommendRange", 2, FieldDescriptor::TYPE_MESSAGE,
       "response.RecommendItemRange.RecommendRangeEntry"},
  };
  for (const Case& c : cases) {
    // Names message and field in each failure, for example "response.Goods.price".
    SCOPED_TRACE(c.message->full_name() + "." + c.name);
    // Stops before field() is called with a position the message does not have.
    ASSERT_LT(c.index, c.message->field_count());
    const FieldDescriptor* f = c.message->field(c.index);
    EXPECT_EQ(f->name(), c.name);
    EXPECT_EQ(f->number(), c.number);
    EXPECT_EQ(f->type(), c.type);
    // Stays empty for scalars, which matches the empty text in their rows. A field has a message
    // type or an enumeration type but not both, so at most one of the assignments below takes
    // effect.
    std::string typeName;
    if (f->message_type() != nullptr) typeName = f->message_type()->full_name();
    if (f->enum_type() != nullptr) typeName = f->enum_type()->full_name();
    EXPECT_EQ(typeName, c.typeName);
  }
}

// Key and value types decide how each entry is encoded, so a change from INT32 to INT64 or STRING
// matters to peers even when the field number stays the same.
TEST(GameSchemaFiles, MapKeyAndValueTypes) {
  struct Case {
    const Descriptor* message;
    const char* field;
    FieldDescriptor::Type key;
    FieldDescriptor::Type value;
  };
  // influenceMap and investMap sit in the same message with the same key type but differ in the
  // value, 32 against 64 bits, which makes them easy to mix up.
  const std::vector<Case> cases = {
      {request::ElementOperateReq::descriptor(), "operateMap", FieldDescriptor::TYPE_INT32,
       FieldDescriptor::TYPE_MESSAGE},
      {request::OperateElementInfo::descriptor(), "influenceMap", FieldDescriptor::TYPE_INT32,
       FieldDescriptor::TYPE_INT32},
      {request::OperateElementInfo::descriptor(), "investMap", FieldDescriptor::TYPE_INT32,
       FieldDescriptor::TYPE_INT64},
      {response::MailItem::descriptor(), "contentMap", FieldDescriptor::TYPE_STRING, FieldDescriptor::TYPE_MESSAGE},
      {response::NotifyData::descriptor(), "notifyParams", FieldDescriptor::TYPE_STRING,
       FieldDescriptor::TYPE_STRING},
      {response::ActivityBasicData::descriptor(), "extra", FieldDescriptor::TYPE_INT32, FieldDescriptor::TYPE_STRING},
      {response::AthleteInfo::descriptor(), "attrMap", FieldDescriptor::TYPE_INT32, FieldDescriptor::TYPE_FLOAT},
      {response::GoodsChangeResp::descriptor(), "goodsBuyLeft", FieldDescriptor::TYPE_INT32,
       FieldDescriptor::TYPE_INT32},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message->full_name() + "." + c.field);
    const FieldDescriptor* f = c.message->FindFieldByName(c.field);
    // A renamed or removed field ends the test here rather than at a null pointer below.
    ASSERT_NE(f, nullptr);
    // map_key() and map_value() are meaningful only on the entry type of a map, so this has to
    // hold first.
    ASSERT_TRUE(f->is_map());
    // The field itself is a repeated message; its key and value types are found on the generated
    // entry type.
    EXPECT_EQ(f->message_type()->map_key()->type(), c.key);
    EXPECT_EQ(f->message_type()->map_value()->type(), c.value);
  }
}

}  // namespace
