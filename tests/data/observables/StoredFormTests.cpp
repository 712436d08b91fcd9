/*
 * Checks the MessagePack form of observables, both the exact bytes written and what listeners hear
 * when bytes are read into an observable already in use. The fixture's Write, Read and ReadInto
 * share one set of options, whose resolver also knows the Node record defined here. Read builds a
 * new object, while ReadInto changes the given one, keeps records it already holds and announces
 * through its listeners. Node contains a dictionary of its own type, so reading one runs the
 * dictionary formatter inside itself.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/observables/ObservableFormatters.h"
#include "engine/msgpack/MessagePackSerializer.h"
#include "protocol/formatters/GeneratedResolver.h"
#include "ObservableTestSupport.h"

using namespace Vantor::Observables::Runtime;
using namespace Vantor::Observables::Runtime::Extensions::MsgPack;
using engine::MessagePackSerializer;
using obstest::Calls;
using Bytes = std::vector<uint8_t>;
using IntDict = ObservableDictionary<int32_t, int32_t>;

namespace {

std::string Hex(const Bytes& b) {
    static const char* d = "0123456789ABCDEF";
    std::string s;
    for (uint8_t c : b) {
        if (!s.empty()) s += ' ';
        s += d[c >> 4];
        s += d[c & 15];
    }
    return s;
}

// A record whose children are a dictionary of its own type: reading it in place reads a
// dictionary of the same closed type inside another one.
struct Node {
    int32_t id = 0;
    // Held through shared pointers, so a Node can contain further Nodes and a test can check
    // whether a read kept the same object.
    ObservableDictionary<int32_t, std::shared_ptr<Node>> children;
};

// Stores a Node as an array of two, the id and then the children; an id of 3 without children
// becomes 92 03 80.
class NodeFormatter final : public engine::IObjectIntoFormatter<Node> {
public:
    void Serialize(engine::MessagePackWriter& w, const Node& n, const engine::MessagePackSerializerOptions& o) const override {
        w.WriteArrayHeader(2);
        w.Write(n.id);
        MessagePackSerializer::Serialize(w, n.children, o);
    }
    Node Deserialize(engine::MessagePackReader& r, const engine::MessagePackSerializerOptions& o) const override {
        Node n;
        // Goes through the in-place read, so both ways of reading follow the same rules.
        DeserializeInto(r, o, n);
        return n;
    }
    void DeserializeInto(engine::MessagePackReader& r, const engine::MessagePackSerializerOptions& o, Node& n) const override {
        // Counts one level for each nested Node while it is being read. Without it this recursion
        // would add nothing of its own to the count that the reader's depth limit checks.
        engine::MessagePackReader::DepthScope depth(r);
        const int32_t count = r.ReadArrayHeader();
        // The header decides how many elements are consumed: extra ones are skipped so the reader
        // ends behind the record, and a missing one leaves its field as it was.
        for (int32_t i = 0; i < count; ++i) {
            if (i == 0)
                n.id = r.ReadInt32();
            else if (i == 1)
                MessagePackSerializer::DeserializeInto(r, o, n.children);
            else
                r.Skip();
        }
    }
};

class TestRecords final : public engine::IFormatterResolver {
public:
    // Returns null for other types, which lets the composite resolver ask the next one. The
    // formatters are members, so this object must outlive all use of the pointers.
    const engine::IMessagePackFormatterBase* GetFormatter(std::type_index type) const override {
        if (type == std::type_index(typeid(Node))) return &node;
        if (type == std::type_index(typeid(ObservableDictionary<int32_t, std::shared_ptr<Node>>))) return &children;
        if (type == std::type_index(typeid(ObservableList<std::shared_ptr<Node>>))) return &nodes;
        return nullptr;
    }
    using engine::IFormatterResolver::GetFormatter;

private:
    NodeFormatter node;
    ObservableDictFormatter<int32_t, std::shared_ptr<Node>> children;
    ObservableListFormatter<std::shared_ptr<Node>> nodes;
};

class StoredFormTest : public obstest::WorldTest {
protected:
    TestRecords records;
    // Refers to the records member and is itself used by the options. Members are initialised in
    // the order of declaration, so these three must stay in this order.
    engine::CompositeResolver resolver{
        {&MessagePack::Resolvers::GeneratedResolver::Instance, &records, &engine::StandardResolver::Instance()}};
    engine::MessagePackSerializerOptions options{resolver};

    template <class T>
    Bytes Write(const T& v) {
        return MessagePackSerializer::Serialize(v, &options);
    }
    template <class T>
    T Read(const Bytes& b) {
        return MessagePackSerializer::Deserialize<T>(b, &options);
    }
    template <class T>
    void ReadInto(const Bytes& b, T& target) {
        MessagePackSerializer::DeserializeInto(b, target, &options);
    }
    Calls calls;
};

TEST_F(StoredFormTest, ByteExactForms) {
    ObservableList<int32_t> list{1, 2};
    ObservableDictionary<int32_t, int32_t> dict{{7, 1}};
    EXPECT_EQ(Hex(Write(ObservableProperty<int32_t>(5))), "05");
    EXPECT_EQ(Hex(Write(ObservableProperty<int32_t>(0))), "00");
    EXPECT_EQ(Hex(Write(ObservableProperty<bool>(true))), "C3");
    EXPECT_EQ(Hex(Write(ObservableProperty<float>(1.0f))), "CA 3F 80 00 00");
    // The number is written in its shortest form whatever its declared type: -1 takes one byte
    // even as a 64-bit integer, while a float keeps all five.
    EXPECT_EQ(Hex(Write(ObservableProperty<int64_t>(-1))), "FF");
    EXPECT_EQ(Hex(Write(list)), "92 01 02");
    EXPECT_EQ(Hex(Write(dict)), "81 07 01");
    EXPECT_EQ(Hex(Write(ObservableList<int32_t>())), "90");
    EXPECT_EQ(Hex(Write(ObservableDictionary<int32_t, int32_t>())), "80");
    // A null pointer is written as nil, C0, and so stays distinct from an empty list, 90, or an
    // empty dictionary, 80.
    std::shared_ptr<ObservableList<int32_t>> missingList;
    std::shared_ptr<ObservableDictionary<std::string, float>> missingDict;
    EXPECT_EQ(Hex(Write(missingList)), "C0");
    EXPECT_EQ(Hex(Write(missingDict)), "C0");

    // A missing one reads back as an empty one, never as missing.
    EXPECT_EQ(Read<ObservableList<int32_t>>(Bytes{0xC0}).Count(), 0);
    EXPECT_EQ(Read<IntDict>(Bytes{0xC0}).Count(), 0);
    EXPECT_EQ(Read<ObservableProperty<int32_t>>(Bytes{0x05}).Value(), 5);
    // Unlike the containers, an integer property has no empty state to stand for nil, so the read
    // fails.
    EXPECT_THROW(Read<ObservableProperty<int32_t>>(Bytes{0xC0}), engine::MessagePackSerializationException);
}

TEST_F(StoredFormTest, HeaderWidthsOfListsAndDictionaries) {
    struct Case {
        int32_t count;
        const char* head;
    } cases[] = {{15, "9F"}, {16, "DC 00 10"}, {65536, "DD 00 01 00 00"}};
    // Each count sits at a limit of the format: 15 is the last to fit into the one-byte header, 16
    // needs a 16-bit length and 65536 a 32-bit one. The heads compared are therefore 1, 3 and 5
    // bytes long.
    for (const auto& c : cases) {
        ObservableList<int32_t> l;
        l.AsVector().assign(static_cast<size_t>(c.count), 1);
        Bytes b = Write(l);
        EXPECT_EQ(Hex(Bytes(b.begin(), b.begin() + (c.count < 16 ? 1 : c.count < 65536 ? 3 : 5))), c.head);
        EXPECT_EQ(Read<ObservableList<int32_t>>(b).Count(), c.count);
    }
    ObservableDictionary<std::string, int32_t> d;
    for (int i = 0; i < 16; ++i) d.Add("k" + std::to_string(i), i);
    Bytes b = Write(d);
    // Dictionaries switch at the same limit: 16 pairs no longer fit into the one-byte header.
    EXPECT_EQ(Hex(Bytes(b.begin(), b.begin() + 3)), "DE 00 10");
    auto back = Read<ObservableDictionary<std::string, int32_t>>(b);
    EXPECT_EQ(back.Item("k15"), 15);
}

TEST_F(StoredFormTest, ReadIntoAPropertyAnnouncesOnlyADifference) {
    ObservableProperty<int32_t> p(5);
    p.Register([&](int32_t v) { calls.Hit(std::to_string(v)); });
    // Equal to the value held, so reading follows the rule of SetValue and stays silent.
    ReadInto(Bytes{0x05}, p);
    ReadInto(Bytes{0x06}, p);
    EXPECT_EQ(calls.Joined(), "6");
}

TEST_F(StoredFormTest, ReadIntoAListTrimsOnceAndAssigns) {
    ObservableList<int32_t> l{9, 9, 9, 9};
    ObservableList<int32_t>* same = &l;
    // The listener type is spelled out to choose among the overloads of Register. It writes down
    // the whole list at each call, so the log shows every state in between.
    l.Register(ObservableList<int32_t>::ListListener([&](ObservableList<int32_t>& x) {
        std::string s;
        for (int32_t v : x) s += std::to_string(v);
        calls.Hit("[" + s + "]");
    }));
    // Trimming four elements to two is a single announcement, [99]; the two assignments then give
    // [19] and [12].
    ReadInto(Bytes{0x92, 0x01, 0x02}, l);
    EXPECT_EQ(calls.Joined(), "[99] [19] [12]");
    calls.Clear();
    // Assigning an element announces even when the value is equal, hence [12] twice before the
    // append gives [123].
    ReadInto(Bytes{0x93, 0x01, 0x02, 0x03}, l);  // assigns two, appends one
    EXPECT_EQ(calls.Joined(), "[12] [12] [123]");
    calls.Clear();
    ReadInto(Bytes{0xC0}, l);
    EXPECT_EQ(calls.Joined(), "[]");
    EXPECT_EQ(&l, same);
}

TEST_F(StoredFormTest, ReadIntoADictionaryClearsThenAssignsEveryPair) {
    ObservableDictionary<int32_t, int32_t> d{{1, 10}, {2, 20}};
    d.Register(ObservableDictionary<int32_t, int32_t>::SimpleListener([&] { calls.Hit("simple"); }));
    d.Register(ObservableDictionary<int32_t, int32_t>::DetailListener(
        [&](ObservableDictionary<int32_t, int32_t>&, const int32_t& k, const int32_t& o, const int32_t& n) {
            calls.Hit("d" + std::to_string(k) + ":" + std::to_string(o) + ">" + std::to_string(n));
        }));
    // {1: 10, 3: 30}: key 1 unchanged still reports the default as old value; 2 disappears.
    ReadInto(Bytes{0x82, 0x01, 0x0A, 0x03, 0x1E}, d);
    // The first call comes from the clearing; each pair then reports its detail before the simple
    // call.
    EXPECT_EQ(calls.Joined(), "simple d1:0>10 simple d3:0>30 simple");
    EXPECT_FALSE(d.ContainsKey(2));

    // A repeated key: Deserialize fails, DeserializeInto keeps the later value.
    Bytes twice{0x82, 0x01, 0x01, 0x01, 0x02};
    // The pairs 1: 1 and 1: 2 share a key. Building a new dictionary refuses that, while reading
    // in place assigns one after the other and ends with 2.
    EXPECT_THROW(Read<IntDict>(twice), engine::ArgumentException);
    ReadInto(twice, d);
    EXPECT_EQ(d.Count(), 1);
    EXPECT_EQ(d.Item(1), 2);

    // Under the gate: one simple call, then the details in order.
    calls.Clear();
    PropertyObserver::SuppressEvent(true);
    ReadInto(Bytes{0x82, 0x05, 0x05, 0x06, 0x06}, d);
    PropertyObserver::SuppressEvent(false);
    EXPECT_EQ(calls.Joined(), "simple d5:0>5 d6:0>6");

    // A failed read leaves the keys as they were.
    calls.Clear();
    // The header promises two pairs but the bytes end after the second key. The dictionary must
    // not be cleared before that is found, so 5 and 6 remain and no listener is called.
    EXPECT_THROW(ReadInto(Bytes{0x82, 0x07, 0x07, 0x08}, d), engine::MessagePackSerializationException);
    EXPECT_EQ(d.Count(), 2);
    EXPECT_TRUE(d.ContainsKey(5));
    EXPECT_TRUE(calls.seen.empty());
}

TEST_F(StoredFormTest, NestedDictionariesOfTheSameTypeReadIntoEachOther) {
    auto keep = std::make_shared<Node>();
    keep->id = 1;
    ObservableDictionary<int32_t, std::shared_ptr<Node>> root;
    root.Add(1, keep);

    // {1: [1, {2: [2, {}]}], 3: [3, {}]}
    Node one;
    one.id = 1;
    auto two = std::make_shared<Node>();
    two->id = 2;
    one.children.Add(2, two);
    ObservableDictionary<int32_t, std::shared_ptr<Node>> stored;
    stored.Add(1, std::make_shared<Node>(one));
    auto three = std::make_shared<Node>();
    three->id = 3;
    stored.Add(3, three);

    // Reading the record under key 1 reads its children with the same formatter while the outer
    // dictionary is only half read. The two reads must keep their progress apart, or pairs would
    // end up at the wrong level.
    ReadInto(Write(stored), root);
    ASSERT_EQ(root.Count(), 2);
    EXPECT_EQ(root.Item(1), keep) << "the record under a kept key is filled in place";
    EXPECT_EQ(root.Item(3)->id, 3);
    ASSERT_EQ(keep->children.Count(), 1);
    EXPECT_EQ(keep->children.Item(2)->id, 2);
    EXPECT_EQ(root.Item(3)->children.Count(), 0);
}

TEST_F(StoredFormTest, ReadIntoAListOfRecordsKeepsTheirIdentity) {
    ObservableList<std::shared_ptr<Node>> list;
    auto first = std::make_shared<Node>();
    list.push_back(first);
    ObservableList<std::shared_ptr<Node>> stored;
    auto a = std::make_shared<Node>();
    a->id = 7;
    // The same record is stored twice but written out as two. On reading, the first fills the
    // existing object and the second becomes a new one.
    stored.push_back(a);
    stored.push_back(a);
    ReadInto(Write(stored), list);
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list[0], first);
    EXPECT_EQ(first->id, 7);
    EXPECT_EQ(list[1]->id, 7);
}

TEST_F(StoredFormTest, DepthGuardStopsDeepNesting) {
    // A Node nested 30 levels down, read with a guard of 16.
    Bytes b;
    // Each round adds the start of one Node: an array of two, id 1, and a dictionary with one pair
    // under key 1, whose value is the next Node. The closing bytes are a Node without children.
    for (int i = 0; i < 30; ++i) b.insert(b.end(), {0x92, 0x01, 0x81, 0x01});
    b.insert(b.end(), {0x92, 0x01, 0x80});
    auto shallow = options.WithMaximumObjectGraphDepth(16);
    Node n;
    EXPECT_THROW(MessagePackSerializer::DeserializeInto(b, n, &shallow), engine::MessagePackSerializationException);
    Node m;
    // The same bytes pass under the unchanged options, so the failure above comes from the limit
    // and not from the data.
    EXPECT_NO_THROW(MessagePackSerializer::DeserializeInto(b, m, &options));
    EXPECT_EQ(m.children.Item(1)->children.Count(), 1);
}

}  // namespace
