/*
 * Copies values between reflected structs and a protobuf message built at run time, and checks
 * which members take part. The structs mix members that pair with members that must be skipped, so
 * an untouched initial value shows that nothing was written. The suite builds one descriptor pool
 * and one message factory, which the tests share through static pointers, while each test makes
 * its own messages and records. The pairing cache is shared too, so the test that counts its
 * entries clears it first.
 */
#include <gtest/gtest.h>

#include <google/protobuf/descriptor.h>
#include <google/protobuf/descriptor.pb.h>
#include <google/protobuf/dynamic_message.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/transfer/Transfer.h"

using namespace Com::Vantor::DataTransfer;
namespace gp = google::protobuf;

namespace transfertest {

// The numbers match those of MsgKind in the run-time message, so one integer means the same entry
// on either side.
enum class Kind : int32_t { None = 0, Gold = 1, Silver = 2 };
ENGINE_REFLECT_ENUM(Kind, None, Gold, Silver)

struct Row {
    int32_t UserId = 0;
    int32_t Level = -1;  // the message's Level is uint32: never paired
    std::string Name = "old";
    // Pairs in one direction only: a bytes field fills this array, but the array does not fill a
    // bytes field.
    std::vector<uint8_t> Avatar;
    int32_t Kind = 0;
    // Starts non-empty so that clearing or appending would both show up in the check.
    std::vector<int32_t> Tags{42};
    int32_t Count = 0;
};
ENGINE_REFLECT(Row, ENGINE_PROP(UserId), ENGINE_PROP(Level), ENGINE_PROP(Name), ENGINE_PROP(Avatar), ENGINE_PROP(Kind),
               ENGINE_PROP(Tags), ENGINE_PROP(Count))

struct Typed {
    // The type is written with its namespace because the member has the same name as the enum and
    // hides it inside the struct.
    transfertest::Kind Kind = transfertest::Kind::None;
    std::optional<int32_t> Count;
    int32_t Plain = 0;
    std::string name = "lower";  // differs from Name only in case
    int32_t NotAProperty = 5;    // a field: not part of the transfer
};
// NotAProperty is registered as a field here but as a property in Source. The names agree, so only
// the kind of registration keeps the 9 from replacing the 5.
ENGINE_REFLECT(Typed, ENGINE_PROP(Kind), ENGINE_PROP(Count), ENGINE_PROP(Plain), ENGINE_PROP(name), ENGINE_FIELD(NotAProperty))

struct Source {
    int32_t Kind = 2;
    int32_t Count = 7;
    // Left empty on purpose: copying it into the plain int32 of Typed tests what an absent value
    // becomes.
    std::optional<int32_t> Plain;
    std::string Name = "Ann";
    int32_t NotAProperty = 9;
};
ENGINE_REFLECT(Source, ENGINE_PROP(Kind), ENGINE_PROP(Count), ENGINE_PROP(Plain), ENGINE_PROP(Name), ENGINE_PROP(NotAProperty))

// Records the order in which its properties are written; B has no setter.
struct Ordered {
    // Not listed among the reflected members, so it serves purely as the log that the setters
    // below append to.
    std::vector<std::string> writes;
    int32_t a = 0, b = 0, c = 0;
};
// Written by hand instead of with the macro, because the setters must log each write and B needs a
// null setter.
inline void EngineReflect(engine::RecordBuilder<Ordered>& builder) {
    using Self_ = Ordered;
    // The listing order A, B, C matters: the test expects writes from the last property to the
    // first.
    builder.Name("Ordered").Members(
        {ENGINE_PROPERTY(A, [](const Ordered& o) { return o.a; },
                         [](Ordered& o, int32_t v) { o.a = v; o.writes.push_back("A"); }),
         ENGINE_PROPERTY(B, [](const Ordered& o) { return o.b; }, nullptr),
         ENGINE_PROPERTY(C, [](const Ordered& o) { return o.c; },
                         [](Ordered& o, int32_t v) { o.c = v; o.writes.push_back("C"); })});
}
struct OrderedSource {
    // All values differ from the zeros in Ordered, so a write to B would be visible as a 2.
    int32_t A = 1, B = 2, C = 3;
};
ENGINE_REFLECT(OrderedSource, ENGINE_PROP(A), ENGINE_PROP(B), ENGINE_PROP(C))

}  // namespace transfertest

namespace {

using namespace transfertest;

// A message type built at run time: fields of every kind the pairing rule cares about.
class TransferTest : public ::testing::Test {
protected:
    // Runs once, before the first test of the suite. The descriptor is put together in code, so no
    // generated message class is needed.
    static void SetUpTestSuite() {
        gp::FileDescriptorProto file;
        file.set_name("transfer_test.proto");
        file.set_package("transfertest");
        // Under proto3 the first enum value must be zero, which is why MSG_NONE leads the list
        // below.
        file.set_syntax("proto3");
        auto* e = file.add_enum_type();
        e->set_name("MsgKind");
        // The first element fixes the pair type and the braced ones convert to it.
        for (auto [n, v] : {std::pair{"MSG_NONE", 0}, {"MSG_GOLD", 1}, {"MSG_SILVER", 2}}) {
            auto* ev = e->add_value();
            ev->set_name(n);
            ev->set_number(v);
        }
        auto* m = file.add_message_type();
        m->set_name("Msg");
        // Returns the new field so that the enum field can have its type name set in the same
        // statement.
        auto field = [&](const char* name, int number, gp::FieldDescriptorProto::Type type, bool repeated = false) {
            auto* f = m->add_field();
            f->set_name(name);
            f->set_number(number);
            f->set_type(type);
            f->set_label(repeated ? gp::FieldDescriptorProto::LABEL_REPEATED : gp::FieldDescriptorProto::LABEL_OPTIONAL);
            return f;
        };
        field("user_id", 1, gp::FieldDescriptorProto::TYPE_INT32);
        field("level", 2, gp::FieldDescriptorProto::TYPE_UINT32);
        field("name", 3, gp::FieldDescriptorProto::TYPE_STRING);
        field("avatar", 4, gp::FieldDescriptorProto::TYPE_BYTES);
        // The leading dot makes the name absolute: package transfertest, then MsgKind.
        field("kind", 5, gp::FieldDescriptorProto::TYPE_ENUM)->set_type_name(".transfertest.MsgKind");
        field("tags", 6, gp::FieldDescriptorProto::TYPE_INT32, true);
        field("count", 7, gp::FieldDescriptorProto::TYPE_INT64);  // int64 vs int32: never paired
        pool = new gp::DescriptorPool();
        // BuildFile returns null for an invalid description. The assertion then leaves this
        // function before a factory is made on the pool.
        ASSERT_NE(pool->BuildFile(file), nullptr);
        factory = new gp::DynamicMessageFactory(pool);
    }
    // The factory owns the prototype; New() makes a separate message that the caller owns. Such a
    // message must be destroyed before the factory and the pool.
    std::unique_ptr<gp::Message> NewMsg() {
        return std::unique_ptr<gp::Message>(factory->GetPrototype(pool->FindMessageTypeByName("transfertest.Msg"))->New());
    }
    // Takes the name as declared in the message, such as user_id and not UserId. An unknown name
    // gives null.
    const gp::FieldDescriptor* F(const gp::Message& m, const char* name) { return m.GetDescriptor()->FindFieldByName(name); }

    static inline gp::DescriptorPool* pool = nullptr;
    static inline gp::DynamicMessageFactory* factory = nullptr;
};

// Every field is set to something other than the initial value in Row, so each expectation tells a
// copied member from a skipped one.
TEST_F(TransferTest, MessageIntoRecord) {
    auto msg = NewMsg();
    const gp::Reflection* r = msg->GetReflection();
    r->SetInt32(msg.get(), F(*msg, "user_id"), 77);
    r->SetUInt32(msg.get(), F(*msg, "level"), 5);
    r->SetString(msg.get(), F(*msg, "name"), "Bea");
    r->SetString(msg.get(), F(*msg, "avatar"), std::string("\x01\x02", 2));
    r->SetEnumValue(msg.get(), F(*msg, "kind"), 2);
    r->AddInt32(msg.get(), F(*msg, "tags"), 1);
    r->SetInt64(msg.get(), F(*msg, "count"), 9);

    // This form makes the Row itself, so unpaired members keep their initializers: -1 for Level
    // and 42 in Tags.
    Row row = Transfer::Adapt<Row>(*msg);
    EXPECT_EQ(row.UserId, 77);
    EXPECT_EQ(row.Level, -1) << "uint32 is not copied into int32";
    EXPECT_EQ(row.Name, "Bea");
    EXPECT_EQ(row.Avatar, (std::vector<uint8_t>{1, 2})) << "a byte string fills a byte array with a copy";
    EXPECT_EQ(row.Kind, 2) << "an enumeration fills an int32";
    EXPECT_EQ(row.Tags, std::vector<int32_t>{42}) << "repeated fields are never paired";
    EXPECT_EQ(row.Count, 0);
}

TEST_F(TransferTest, RecordIntoMessage) {
    Row row;
    row.UserId = 3;
    // An empty string is still a value: it has to replace the "was" put into the message below.
    row.Name = "";
    row.Kind = 1;
    row.Avatar = {9};
    row.Count = 4;
    auto msg = NewMsg();
    const gp::Reflection* r = msg->GetReflection();
    // Filled beforehand so that a skipped field can be told from one overwritten with nothing.
    r->SetString(msg.get(), F(*msg, "avatar"), "keep");
    r->SetString(msg.get(), F(*msg, "name"), "was");
    Transfer::Adapt(row, *msg);
    EXPECT_EQ(r->GetInt32(*msg, F(*msg, "user_id")), 3);
    EXPECT_EQ(r->GetString(*msg, F(*msg, "name")), "");
    EXPECT_EQ(r->GetEnumValue(*msg, F(*msg, "kind")), 1) << "an int32 fills an enumeration";
    EXPECT_EQ(r->GetString(*msg, F(*msg, "avatar")), "keep") << "a byte array does not pair with a byte string";
    EXPECT_EQ(r->GetInt64(*msg, F(*msg, "count")), 0);
    EXPECT_EQ(r->FieldSize(*msg, F(*msg, "tags")), 0);
}

TEST_F(TransferTest, PairingRulesBetweenRecords) {
    Source s;
    Typed t;
    // Both start with values the copy has to replace: 1 becomes 7, and 99 becomes 0 because the
    // source's Plain is empty.
    t.Count = 1;
    t.Plain = 99;
    Transfer::Adapt(s, t);
    EXPECT_EQ(t.Kind, Kind::Silver) << "int32 -> enum";
    EXPECT_EQ(t.Count, 7) << "value -> nullable";
    EXPECT_EQ(t.Plain, 0) << "an empty nullable stores the zero value";
    EXPECT_EQ(t.name, "lower") << "names are case-sensitive";
    EXPECT_EQ(t.NotAProperty, 5) << "fields are not properties";

    Source back;
    // Source starts with Kind 2, so it is set to 0 to make the 1 copied from Gold unmistakable.
    back.Kind = 0;
    t.Kind = Kind::Gold;
    t.Count = std::nullopt;
    t.Plain = 4;
    Transfer::Adapt(t, back);
    EXPECT_EQ(back.Kind, 1) << "enum -> int32";
    EXPECT_EQ(back.Plain, 4);
}

TEST_F(TransferTest, LayeredSourcesAndReverseOrderWithoutSetter) {
    OrderedSource s;
    Ordered o;
    Transfer::Adapt(s, o);
    // The walk goes C, B, A. B is passed over without an error, which leaves C and A in the log.
    EXPECT_EQ(o.writes, (std::vector<std::string>{"C", "A"})) << "last destination property first; B has no setter";
    EXPECT_EQ(o.b, 0);

    Row row = Transfer::Adapt<Row>(Source{});  // Name and Count from the first source
    EXPECT_EQ(row.Name, "Ann");
    // Source has no UserId, so this value can only survive if the second Adapt leaves unpaired
    // members alone.
    row.UserId = 5;
    Source other;
    other.Name = "Cy";
    Transfer::Adapt(other, row);  // the later source wins where both pair
    EXPECT_EQ(row.Name, "Cy");
    EXPECT_EQ(row.UserId, 5);  // unpaired: kept
}

TEST_F(TransferTest, PairingIsCachedOncePerTypePair) {
    // The cache outlives a single test, so pairs stored by earlier tests would otherwise be
    // counted.
    Transfer::ClearCache();
    Source s;
    Typed t;
    Transfer::Adapt(s, t);
    Transfer::Adapt(s, t);
    Transfer::Adapt(t, s);
    // Three calls give two entries: Source to Typed, reused by the second call, and Typed to
    // Source. Direction is part of the key.
    EXPECT_EQ(Transfer::Cache().Count(), 2);
    // The key holds the addresses of the two type descriptions, source first. It can match only
    // because TypeOf returns the same object on each call.
    const TypeTuple key{&engine::TypeOf<Source>(), &engine::TypeOf<Typed>()};
    ASSERT_TRUE(Transfer::Cache().ContainsKey(key));
    EXPECT_EQ(Transfer::Cache().At(key).size(), 3u);  // Kind, Count and Plain; Name has no partner
    EXPECT_TRUE(key == (TypeTuple{&engine::TypeOf<Source>(), &engine::TypeOf<Typed>()}));
    EXPECT_TRUE(key != (TypeTuple{&engine::TypeOf<Typed>(), &engine::TypeOf<Source>()}));

    // A typed null is used so that the source type is still known. The call must throw even though
    // the destination is valid.
    const Source* none = nullptr;
    EXPECT_THROW(Transfer::Adapt(none, &t), engine::NullReferenceException);
}

}  // namespace
