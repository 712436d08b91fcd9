// The game logic framework's data-sync schema, built beside the protocol's copy: the same fields
// and numbers, so either reads what the other writes, unknown fields included.
#include <gtest/gtest.h>

#include <google/protobuf/util/message_differencer.h>

#include <string>

#include "proto/dataSync.pb.h"
#include "proto/protocol/dataSync.pb.h"

namespace {

namespace glf = game_logic_framework;
using google::protobuf::FieldDescriptor;

TEST(DataSyncSchema, FileAndFieldsMatchTheProtocolCopy) {
    const auto* file = glf::UserDataSync::descriptor()->file();
    EXPECT_EQ(file->name(), "dataSync.proto");
    EXPECT_EQ(file->package(), "game_logic_framework");
    EXPECT_EQ(file->syntax(), google::protobuf::FileDescriptor::SYNTAX_PROTO3);
    EXPECT_EQ(file->message_type_count(), 2);
    EXPECT_EQ(file->dependency_count(), 0);
    EXPECT_EQ(glf::UserDataSync::descriptor()->full_name(), "game_logic_framework.UserDataSync");
    EXPECT_EQ(glf::DataChangeItem::descriptor()->full_name(), "game_logic_framework.DataChangeItem");

    const struct {
        const google::protobuf::Descriptor* ours;
        const google::protobuf::Descriptor* protocol;
        int fields;
    } pairs[] = {
        {glf::UserDataSync::descriptor(), protocol::UserDataSync::descriptor(), 2},
        {glf::DataChangeItem::descriptor(), protocol::DataChangeItem::descriptor(), 4},
    };
    for (const auto& p : pairs) {
        SCOPED_TRACE(p.ours->full_name());
        ASSERT_EQ(p.ours->field_count(), p.fields);
        ASSERT_EQ(p.protocol->field_count(), p.fields);
        for (int i = 0; i < p.fields; ++i) {
            const FieldDescriptor* a = p.ours->field(i);
            const FieldDescriptor* b = p.protocol->field(i);
            EXPECT_EQ(a->name(), b->name());
            EXPECT_EQ(a->number(), b->number());
            EXPECT_EQ(a->type(), b->type());
            EXPECT_EQ(a->label(), b->label());
        }
    }
    const struct {
        const char* name;
        int number;
        FieldDescriptor::Type type;
    } fields[] = {
        {"timestamp", 1, FieldDescriptor::TYPE_INT64},  {"data_change_list", 2, FieldDescriptor::TYPE_MESSAGE},
        {"pattern", 1, FieldDescriptor::TYPE_STRING},   {"value", 2, FieldDescriptor::TYPE_BYTES},
        {"reason", 3, FieldDescriptor::TYPE_STRING},    {"is_delete", 4, FieldDescriptor::TYPE_BOOL},
    };
    for (const auto& f : fields) {
        const FieldDescriptor* d = glf::UserDataSync::descriptor()->FindFieldByName(f.name);
        if (!d) d = glf::DataChangeItem::descriptor()->FindFieldByName(f.name);
        ASSERT_NE(d, nullptr) << f.name;
        EXPECT_EQ(d->number(), f.number) << f.name;
        EXPECT_EQ(d->type(), f.type) << f.name;
    }
    EXPECT_TRUE(glf::UserDataSync::descriptor()->FindFieldByName("data_change_list")->is_repeated());
    EXPECT_EQ(glf::UserDataSync::descriptor()->FindFieldByName("data_change_list")->message_type(),
              glf::DataChangeItem::descriptor());
}

TEST(DataSyncSchema, EitherCopyReadsWhatTheOtherWrites) {
    glf::UserDataSync batch;
    batch.set_timestamp(1'700'000'000'123);
    auto* item = batch.add_data_change_list();
    item->set_pattern("farm.lands.3.level");
    item->set_value(std::string("\x05", 1));
    item->set_reason("upgrade");
    auto* removal = batch.add_data_change_list();
    removal->set_pattern("bag.items.7");
    removal->set_is_delete(true);
    batch.add_data_change_list();  // an empty item is still one entry
    const std::string bytes = batch.SerializeAsString();

    protocol::UserDataSync parsed;
    ASSERT_TRUE(parsed.ParseFromString(bytes));
    EXPECT_EQ(parsed.timestamp(), batch.timestamp());
    ASSERT_EQ(parsed.data_change_list_size(), 3);
    EXPECT_EQ(parsed.data_change_list(0).pattern(), "farm.lands.3.level");
    EXPECT_EQ(parsed.data_change_list(0).value(), std::string("\x05", 1));
    EXPECT_EQ(parsed.data_change_list(0).reason(), "upgrade");
    EXPECT_TRUE(parsed.data_change_list(1).is_delete());
    EXPECT_EQ(parsed.SerializeAsString(), bytes);

    // A field of another number is carried along and written back.
    const std::string withUnknown = bytes + std::string("\x28\x07", 2);  // field 5, varint 7
    glf::UserDataSync carried;
    ASSERT_TRUE(carried.ParseFromString(withUnknown));
    EXPECT_EQ(carried.SerializeAsString(), withUnknown);
    glf::UserDataSync same;
    ASSERT_TRUE(same.ParseFromString(bytes));
    EXPECT_FALSE(google::protobuf::util::MessageDifferencer::Equals(carried, same));

    // Defaults are not written; merging takes a non-zero timestamp and appends the items.
    EXPECT_EQ(glf::DataChangeItem().SerializeAsString(), "");
    glf::UserDataSync merged;
    merged.set_timestamp(5);
    glf::UserDataSync later;
    later.add_data_change_list()->set_pattern("a");
    merged.MergeFrom(later);
    EXPECT_EQ(merged.timestamp(), 5);
    later.set_timestamp(9);
    merged.MergeFrom(later);
    EXPECT_EQ(merged.timestamp(), 9);
    EXPECT_EQ(merged.data_change_list_size(), 2);
}

}  // namespace
