// The registered file descriptors: files, packages, options, counts, positions and sizes.
#include <cerrno>
#include <string>

#include <google/protobuf/descriptor.h>
#include <google/protobuf/descriptor.pb.h>
#include <gtest/gtest.h>

#include "proto/game/request.pb.h"
#include "proto/game/response.pb.h"
#include "proto/general_proto_msg.pb.h"
#include "proto/protocol/dataSync.pb.h"
#include "proto/protocol/kcp.pb.h"
#include "proto/public/public.pb.h"

namespace {

using google::protobuf::FileDescriptor;

// Compares the schemas linked into the program with tables of expected facts, reading everything
// through protobuf reflection. A generated class leads to its descriptor, and that leads to the
// file, its messages, its enumerations and its options. The tables are written by hand, so an
// intended schema change has to be entered here as well. Later tests go from positions to nested
// types, to the byte size of a whole file descriptor, and to one field whose accessor name differs
// from its schema name.
struct FileCase {
    const FileDescriptor* file;
    const char* name;
    const char* package;
    const char* goPackage;
    const char* csharpNamespace;
    int dependencies;
    int messages;
    int enums;
};

// Each row reaches its file through one message of that file; another message of the same file
// would give the same pointer. An option that is not set reads as an empty string, which is what
// the two files without a C# namespace expect.
TEST(SchemaDescriptor, FilesPackagesOptionsAndCounts) {
    const FileCase cases[] = {
        {ws_proto::Req::descriptor()->file(), "general_proto_msg.proto", "ws_proto", "ws_proto;ws_proto", "Social.WS", 0, 19, 2},
        {public_::Item::descriptor()->file(), "public/public.proto", "public", "common/protobuf/public",
         "Framework.Network.Proto.Public", 0, 33, 32},
        {request::AddItemReq::descriptor()->file(), "game/request.proto", "request", "common/protobuf/game",
         "Framework.Network.Proto.Game", 1, 67, 0},
        {response::CommonErrInfo::descriptor()->file(), "game/response.proto", "response", "common/protobuf/game",
         "Framework.Network.Proto.Game", 1, 91, 1},
        {protocol::LoginInfo::descriptor()->file(), "protocol/kcp.proto", "protocol", "./protocol", "", 0, 2, 0},
        {protocol::UserDataSync::descriptor()->file(), "protocol/dataSync.proto", "protocol", "./protocol", "", 0, 2, 0},
    };
    for (const auto& c : cases) {
        // Puts the file name into each failure message, since the rows share the same
        // expectations.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.file->name(), c.name);
        EXPECT_EQ(c.file->package(), c.package);
        EXPECT_EQ(c.file->syntax(), FileDescriptor::SYNTAX_PROTO3);
        EXPECT_EQ(c.file->options().go_package(), c.goPackage);
        EXPECT_EQ(c.file->options().csharp_namespace(), c.csharpNamespace);
        EXPECT_EQ(c.file->dependency_count(), c.dependencies);
        EXPECT_EQ(c.file->message_type_count(), c.messages);
        EXPECT_EQ(c.file->enum_type_count(), c.enums);
        EXPECT_EQ(c.file->service_count(), 0);
        EXPECT_EQ(c.file->extension_count(), 0);
        // The count is tested first because dependency(0) is out of range for a file without
        // imports. Comparing pointers is enough: generated descriptors live in one pool, so a file
        // has a single descriptor there.
        if (c.dependencies == 1) {
            EXPECT_EQ(c.file->dependency(0), public_::Item::descriptor()->file());
        }
    }
}

// A message's index is its zero-based place among the top-level messages of its file. Inserting a
// message ahead of others moves the later ones up by one, so additions belong at the end if these
// rows are to hold.
TEST(SchemaDescriptor, MessagePositions) {
    const struct {
        const google::protobuf::Descriptor* descriptor;
        int index;
    } cases[] = {
        {ws_proto::CommonResp::descriptor(), 0},        {ws_proto::Req::descriptor(), 1},
        {ws_proto::Resp::descriptor(), 7},              {ws_proto::GeneralMsgData::descriptor(), 8},
        {ws_proto::LaunchInfo::descriptor(), 18},       {public_::Item::descriptor(), 0},
        {public_::Interval::descriptor(), 4},           {public_::MapData::descriptor(), 7},
        {public_::LandDataV2::descriptor(), 8},         {public_::ElementAttrInfo::descriptor(), 21},
        {public_::ProductInfo::descriptor(), 22},       {public_::AnimalStatistics::descriptor(), 32},
        {protocol::UserDataSync::descriptor(), 0},      {protocol::DataChangeItem::descriptor(), 1},
        {protocol::LoginInfo::descriptor(), 0},         {protocol::LoginResp::descriptor(), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.descriptor->full_name());
        EXPECT_EQ(c.descriptor->index(), c.index);
        // Looks the message up in the opposite direction, from file and index back to the
        // descriptor.
        EXPECT_EQ(c.descriptor->file()->message_type(c.index), c.descriptor);
    }
    EXPECT_EQ(public_::Item::descriptor()->full_name(), "public.Item");
    EXPECT_EQ(public_::ElementOperate_descriptor()->full_name(), "public.ElementOperate");
}

// The index passed to enum_type() and value() is the place of declaration, not the enumeration
// number.
TEST(SchemaDescriptor, EnumerationOrderAndNestedMapEntries) {
    const FileDescriptor* file = public_::Item::descriptor()->file();
    EXPECT_EQ(file->enum_type(0)->name(), "GoodsType");
    EXPECT_EQ(file->enum_type(15)->name(), "ErrCode");
    EXPECT_EQ(file->enum_type(31)->name(), "ProductStateMode");
    const auto* basicAttr = public_::BasicAttr_descriptor();
    EXPECT_EQ(basicAttr->value(5)->name(), "BasicAttrDetectorScale");
    // Position 5 carries number 102 while position 4 carries 401, so the values are not declared
    // in ascending order. Sorting them in the schema would break both expectations.
    EXPECT_EQ(basicAttr->value(5)->number(), 102);
    EXPECT_EQ(basicAttr->value(4)->number(), 401);

    const FileDescriptor* envelope = ws_proto::Req::descriptor()->file();
    EXPECT_EQ(envelope->enum_type(0)->name(), "MsgContentType");
    EXPECT_EQ(envelope->enum_type(1)->name(), "TopicType");
    EXPECT_EQ(envelope->enum_type(1)->value_count(), 37);

    // protobuf turns every map field into a nested entry type marked map_entry. The number given
    // for a message is therefore its number of map fields, as long as it declares no nested type
    // of its own.
    const struct {
        const google::protobuf::Descriptor* descriptor;
        int nested;
    } entries[] = {
        {public_::MapData::descriptor(), 4},    {public_::LandDataV2::descriptor(), 3},
        {public_::LandInfoV2::descriptor(), 3}, {public_::IslandData::descriptor(), 2},
        {public_::TileData::descriptor(), 1},   {public_::IslandInfo::descriptor(), 1},
        {public_::TileInfo::descriptor(), 1},   {public_::ElementProductStage::descriptor(), 1},
        {public_::CalcRule::descriptor(), 1},   {public_::Item::descriptor(), 0},
        {ws_proto::PullMsgBySeqListReq::descriptor(), 1}, {protocol::LoginInfo::descriptor(), 1},
    };
    for (const auto& e : entries) {
        SCOPED_TRACE(e.descriptor->full_name());
        // Must stop the test on a mismatch, because the loop below uses the expected count to
        // index the nested types.
        ASSERT_EQ(e.descriptor->nested_type_count(), e.nested);
        for (int i = 0; i < e.nested; ++i) EXPECT_TRUE(e.descriptor->nested_type(i)->options().map_entry());
    }
    const auto* req = ws_proto::Req::descriptor();
    ASSERT_EQ(req->oneof_decl_count(), 1);
    EXPECT_EQ(req->oneof_decl(0)->name(), "data");
    // Counts the alternatives of the envelope's payload; adding a request kind to the oneof
    // changes this number.
    EXPECT_EQ(req->oneof_decl(0)->field_count(), 5);
    EXPECT_EQ(ws_proto::Resp::descriptor()->oneof_decl(0)->field_count(), 8);
    // Field number 4 is unused in the response envelope, although the request envelope carries
    // sendMsgReq under it.
    EXPECT_EQ(ws_proto::Resp::descriptor()->FindFieldByNumber(4), nullptr);
}

// The form protobuf registers: the file descriptor without source information and JSON names.
TEST(SchemaDescriptor, PublicFileDescriptorSize) {
    google::protobuf::FileDescriptorProto proto;
    public_::Item::descriptor()->file()->CopyTo(&proto);
    // Names, numbers and options all add to this size, so nearly any edit of the public schema
    // changes it. The two uses of 9356 below have to change with it.
    EXPECT_EQ(proto.ByteSizeLong(), 9356u);
    // The serialized descriptor compiled into the generated code is that same encoding.
    EXPECT_EQ(descriptor_table_public_2fpublic_2eproto.size, 9356);
    // The length is passed explicitly because the bytes may contain zeros, at which a plain C
    // string would end.
    EXPECT_EQ(std::string(descriptor_table_public_2fpublic_2eproto.descriptor, 9356), proto.SerializeAsString());
}

// errno is a macro, so the generated C++ accessors of this field end in an underscore. Reflection
// and JSON still use the schema name errNo, and that is what other readers of the schema see.
TEST(SchemaDescriptor, ErrNoKeepsItsWireNameBesideTheErrnoMacro) {
    const auto* field = request::OrderFailSyncReq::descriptor()->FindFieldByName("errNo");
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->json_name(), "errNo");
    request::OrderFailSyncReq message;
    message.set_errno_(7);
    errno = 0;  // the macro stays usable in the same translation unit
    EXPECT_EQ(message.errno_(), 7);
    // Reading through the descriptor found by name proves that the renamed accessor and errNo are
    // the same field.
    EXPECT_EQ(message.GetReflection()->GetInt32(message, field), 7);
    message.clear_errno_();
    EXPECT_EQ(message.errno_(), 0);
}

}  // namespace
