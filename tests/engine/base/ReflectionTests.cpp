/*
 * Exercises runtime type descriptions: the sample types in reftest are described with macros or by
 * hand, and TypeOf turns each description into one shared descriptor that the tests compare by
 * address. Members are then found by name or key and read, written and created through void
 * pointers, and the JSON functions are checked on the same described types. SetByPath and Adapt
 * are built on descriptor calls, the first to write a value at a dotted path, the second to copy
 * between records of different shape. The sample types' defaults, member order and keys are
 * expected values, so changing them can break the tests.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/Dictionary.h"
#include "engine/base/ReflectJson.h"
#include "engine/base/Reflection.h"

namespace reftest {

// Epic has no value of its own and follows Rare, so it is 6; the gap after Common tells a value
// from a position in the list.
enum class Quality { Common, Rare = 5, Epic };
ENGINE_REFLECT_ENUM(Quality, Common, Rare, Epic)

struct Label : engine::Attribute {
    explicit Label(std::string t) : text(std::move(t)) {}
    std::string text;
};

struct Item {
    int32_t id = 0;
    int64_t count = 0;
    Quality quality = Quality::Common;
    bool operator==(const Item&) const = default;
};
ENGINE_REFLECT(Item, ENGINE_FIELD(id).Key(0), ENGINE_FIELD(count).Key(1), ENGINE_FIELD(quality).Key(2))

struct Owned {
    // The virtual destructor makes the type polymorphic, so a Bag held through a pointer to Owned
    // can still be recognised by its runtime type.
    virtual ~Owned() = default;
    std::string owner;
};
ENGINE_REFLECT(Owned, ENGINE_PROP(owner).Key("o"))

struct Bag : Owned {
    uint32_t capacity = 0;
    float weight = 0;
    double price = 0;
    std::vector<Item> items;
    engine::Dictionary<int32_t, Item> byId;
    std::map<std::string, int32_t> tags;
    std::optional<int32_t> limit;
    std::shared_ptr<Item> featured;
    std::shared_ptr<Bag> inner;
    std::vector<uint8_t> blob;
    Quality best = Quality::Common;
    // Described with Ignore: it stays in the member list, but IsStored is false and ToJson leaves
    // it out.
    int32_t transient = 0;
    static inline int32_t created = 0;

    int32_t Level() const { return level_; }
    void SetLevel(int32_t v) { level_ = v; }

private:
    // Private storage reached through Level and SetLevel; since the description names just those
    // accessors, Address returns null for level.
    int32_t level_ = 1;
};
// The order of this list is the member order seen in Members, Index and JSON, with the base's
// members after it: items has index 3 and the inherited owner comes last. The key cap serves
// lookups by key, while JSON still uses the name capacity.
ENGINE_REFLECT_DERIVED(Bag, Owned, ENGINE_FIELD(capacity).Key("cap"), ENGINE_FIELD(weight), ENGINE_FIELD(price),
                       ENGINE_FIELD(items).Attr(Label("contents")), ENGINE_FIELD(byId), ENGINE_FIELD(tags),
                       ENGINE_FIELD(limit), ENGINE_FIELD(featured), ENGINE_FIELD(inner), ENGINE_FIELD(blob),
                       ENGINE_FIELD(best), ENGINE_FIELD(transient).Ignore(), ENGINE_STATIC(created),
                       ENGINE_PROPERTY(level, &Bag::Level, &Bag::SetLevel))

// Members reached through deeper, non-first and virtual bases.
struct VBase {
    // Middle inherits this virtually, so where v lies depends on the complete object, and an
    // offset taken from a lone Middle need not hold inside a Leaf.
    int32_t v = 0;
};
// Standing first in Leaf, this polymorphic base pushes Middle away from the start of the object,
// so reaching d needs a real pointer adjustment. It is not named in Leaf's description, which is
// why m is missing from Leaf's members.
struct Mixin {
    virtual ~Mixin() = default;
    int32_t m = 0;
};
struct Middle : virtual VBase {
    int32_t d = 0;
    int32_t Twice() const { return 2 * d; }
    void SetTwice(int32_t v) { d = v / 2; }
    int32_t Fixed() const { return 11; }
};
struct Leaf : Mixin, Middle {
    int32_t e = 0;
};
ENGINE_REFLECT(VBase, ENGINE_FIELD(v))
ENGINE_REFLECT_DERIVED(Middle, VBase, ENGINE_FIELD(d).Key(4).Attr(Label("depth")),
                       ENGINE_PROPERTY(twice, &Middle::Twice, &Middle::SetTwice),
                       ENGINE_PROPERTY(fixed, &Middle::Fixed, nullptr))
ENGINE_REFLECT_DERIVED(Leaf, Middle, ENGINE_FIELD(e))

// Described inside the class: private members and class templates.
template <class T>
class Slot {
public:
    T value{};
    int32_t Hidden() const { return hidden_; }

private:
    int32_t hidden_ = 3;
    // The macro sits inside the class to gain access to hidden_. ReadOnly lets the member be read
    // but makes SetAs throw.
    ENGINE_REFLECT_FRIEND(Slot, ENGINE_FIELD(value), ENGINE_FIELD(hidden_).ReadOnly())
};

// A row shaped like Item with other but compatible member types (for the pairing walk).
struct ItemRow {
    int32_t id = -1;
    std::optional<int64_t> count;
    int32_t quality = -1;  // enum <-> Int32
    uint32_t unrelated = 9;
    std::string raw;  // bytes kept in a string, as protobuf does
};
// AsBytes has raw treated as bytes, so it travels as Base64 in JSON like a vector of uint8_t; a
// string without it, such as owner, is written as text.
ENGINE_REFLECT(ItemRow, ENGINE_PROP(id), ENGINE_PROP(count), ENGINE_PROP(quality), ENGINE_PROP(unrelated),
               ENGINE_PROP(raw).AsBytes())

// Described by hand: an interface (reached through a second base) and a type attribute.
struct IHook {
    virtual ~IHook() = default;
    virtual int Fire() = 0;
};
// IHook is the second base, so its address differs from the object's own and a conversion from a
// void pointer must adjust it. Implements registers the interface apart from Base, which supplies
// the inherited members.
struct Hooked : Owned, IHook {
    int32_t fired = 0;
    int Fire() override { return ++fired; }
    static void Describe(engine::RecordBuilder<Hooked>& b) {
        using Self_ = Hooked;
        b.Name("Hooked").Base<Owned>().Implements<IHook>().Attr(Label("hooked")).Members({ENGINE_FIELD(fired)});
    }
};

}  // namespace reftest

namespace {

using engine::MemberDescriptor;
using engine::TypeDescriptor;
using engine::TypeKind;
using engine::TypeOf;
using reftest::Bag;
using reftest::Item;
using reftest::Quality;

std::vector<std::string> MemberNames(const TypeDescriptor& t) {
    std::vector<std::string> names;
    for (const auto& m : t.Members()) names.push_back(m.Name());
    return names;
}

TEST(Reflection, DescribesRecordsEnumsAndContainers) {
    const TypeDescriptor& bag = TypeOf<Bag>();
    EXPECT_EQ(bag.Name(), "Bag");
    EXPECT_EQ(bag.FullName(), "reftest::Bag");
    EXPECT_EQ(bag.Kind(), TypeKind::Record);
    EXPECT_EQ(&TypeOf<Bag>(), &bag);  // built once
    EXPECT_EQ(bag.Base(), &TypeOf<reftest::Owned>());
    EXPECT_EQ(MemberNames(bag),
              (std::vector<std::string>{"capacity", "weight", "price", "items", "byId", "tags", "limit", "featured",
                                        "inner", "blob", "best", "transient", "created", "level", "owner"}));

    const MemberDescriptor* items = bag.FindMember("items");
    ASSERT_NE(items, nullptr);
    EXPECT_EQ(items->Type().Name(), "List<Item>");
    EXPECT_EQ(items->Type().Element(), &TypeOf<Item>());
    EXPECT_EQ(items->Attribute<reftest::Label>()->text, "contents");
    EXPECT_EQ(items->Index(), 3);
    EXPECT_EQ(bag.FindMember("byId")->Type().Name(), "Dictionary<Int32,Item>");
    EXPECT_EQ(bag.FindMember("byId")->Type().KeyType()->Kind(), TypeKind::Int32);
    EXPECT_EQ(bag.FindMember("limit")->Type().Kind(), TypeKind::Optional);
    EXPECT_EQ(bag.FindMember("limit")->Type().Name(), "Nullable<Int32>");
    EXPECT_EQ(bag.FindMember("featured")->Type().Kind(), TypeKind::SharedPtr);
    EXPECT_EQ(bag.FindMember("blob")->Type().Kind(), TypeKind::Bytes);
    EXPECT_EQ(bag.FindMember("capacity")->Type().Name(), "UInt32");
    EXPECT_EQ(bag.FindMemberByKey("cap"), bag.FindMember("capacity"));
    EXPECT_EQ(bag.FindMemberByKey("o"), bag.FindMember("owner"));
    EXPECT_EQ(TypeOf<Item>().FindMemberByKey(1)->Name(), "count");

    // Flags.
    EXPECT_TRUE(bag.FindMember("owner")->IsProperty());
    EXPECT_TRUE(bag.FindMember("capacity")->IsField());
    EXPECT_FALSE(bag.FindMember("transient")->IsStored());
    EXPECT_TRUE(bag.FindMember("created")->IsStatic());
    const MemberDescriptor* level = bag.FindMember("level");
    EXPECT_TRUE(level->IsProperty());
    EXPECT_TRUE(level->CanWrite());
    EXPECT_EQ(level->Address(static_cast<void*>(nullptr)), nullptr);

    // Enums.
    const TypeDescriptor& q = TypeOf<Quality>();
    EXPECT_EQ(q.Kind(), TypeKind::Enum);
    EXPECT_EQ(q.Name(), "Quality");
    ASSERT_EQ(q.EnumValues().size(), 3u);
    EXPECT_EQ(q.EnumValues()[1].name, "Rare");
    EXPECT_EQ(q.EnumValues()[2].value, 6);
    EXPECT_EQ(q.Underlying()->Kind(), TypeKind::Int32);
    Quality v = Quality::Common;
    q.FromText("Epic", &v);
    EXPECT_EQ(v, Quality::Epic);
    int64_t number = 0;
    // FromText takes exact names or numeric text; ignoring case is left to the flag of
    // EnumTryParse, which hands back the number 6, not an enum value.
    EXPECT_THROW(q.FromText("epic", &v), engine::ArgumentException);  // names are case-sensitive
    EXPECT_TRUE(q.EnumTryParse("epic", number, true));
    EXPECT_EQ(number, 6);
    EXPECT_THROW(q.FromText("Legendary", &v), engine::ArgumentException);
    q.FromText("5", &v);
    EXPECT_EQ(v, Quality::Rare);
    EXPECT_EQ(q.ToText(&v), "Rare");

    // Registry.
    EXPECT_EQ(engine::TypeRegistry::FindByName("reftest::Bag"), &bag);
    // A name inside longer text is looked up by its own characters only.
    const std::string text = "reftest::Bag, then more";
    // 12 is the length of reftest::Bag, so the view ends right at the comma with no terminating
    // NUL; one character less must match nothing.
    EXPECT_EQ(engine::TypeRegistry::FindByName(std::string_view(text).substr(0, 12)), &bag);
    EXPECT_EQ(engine::TypeRegistry::FindByName(std::string_view(text).substr(0, 11)), nullptr);
    EXPECT_EQ(engine::TypeRegistry::FindById(typeid(Bag)), &bag);

    // Private members through the in-class form; the template instance has a unique full name.
    const TypeDescriptor& slot = TypeOf<reftest::Slot<Item>>();
    EXPECT_EQ(slot.Name(), "Slot");
    EXPECT_EQ(slot.FullName(), "reftest::Slot<reftest::Item>");
    reftest::Slot<Item> s;
    EXPECT_EQ(slot.FindMember("hidden_")->GetAs<int32_t>(&s), 3);
    EXPECT_THROW(slot.FindMember("hidden_")->SetAs<int32_t>(&s, 4), engine::InvalidOperationException);
}

TEST(Reflection, TypeErasedAccess) {
    const TypeDescriptor& bag = TypeOf<Bag>();
    // The box owns the new Bag, so obj and the addresses derived from it are good only while box
    // lives. Ref<Bag> reads the same object, which is how the writes below are checked.
    engine::Box box = bag.New();
    void* obj = box.Get();
    bag.FindMember("capacity")->SetAs<uint32_t>(obj, 12);
    bag.FindMember("owner")->Ref<std::string>(obj) = "ann";
    bag.FindMember("level")->SetAs<int32_t>(obj, 7);
    EXPECT_EQ(box.Ref<Bag>().capacity, 12u);
    EXPECT_EQ(box.Ref<Bag>().owner, "ann");
    EXPECT_EQ(box.Ref<Bag>().Level(), 7);
    // SetAs wants the exact member type and converts nothing: capacity is a uint32_t, so even a
    // small int32_t is refused.
    EXPECT_THROW(bag.FindMember("capacity")->SetAs<int32_t>(obj, 1), engine::InvalidOperationException);
    // A static member needs no object, hence the null. The value 5 outlasts this test, since
    // created lives as long as the process.
    bag.FindMember("created")->SetAs<int32_t>(nullptr, 5);
    EXPECT_EQ(Bag::created, 5);

    // Lists, dictionaries and nullables through their views.
    const engine::ListView& list = *bag.FindMember("items")->Type().List();
    void* items = bag.FindMember("items")->Address(obj);
    // Append makes a default element and returns its address, used at once because a growing
    // vector may move its elements. The ids then go 1; 1, 2; 2, 1, 2; and after RemoveAt(0) back
    // to 1, 2, so index 1 has count 20 and index 2 is out of range.
    static_cast<Item*>(list.Append(items))->id = 1;
    Item two{2, 20, Quality::Epic};
    list.Add(items, &two);
    list.Insert(items, 0, &two);
    list.RemoveAt(items, 0);
    EXPECT_EQ(list.Count(items), 2);
    EXPECT_EQ(static_cast<Item*>(list.At(items, 1))->count, 20);
    EXPECT_THROW(list.At(items, 2), engine::ArgumentOutOfRangeException);

    const engine::DictView& dict = *bag.FindMember("byId")->Type().Dict();
    void* byId = bag.FindMember("byId")->Address(obj);
    // Keys follow the rules of integer text: surrounding blanks are trimmed, 4x is malformed and
    // 99999999999 overflows. Turned back into text, the key is the plain 42.
    engine::Box key = dict.KeyFromText(" 42 ");
    static_cast<Item*>(dict.GetOrAdd(byId, key.Get()))->count = 5;
    EXPECT_EQ(box.Ref<Bag>().byId.At(42).count, 5);
    EXPECT_THROW(dict.KeyFromText("4x"), engine::FormatException);
    EXPECT_THROW(dict.KeyFromText("99999999999"), engine::OverflowException);
    EXPECT_EQ(dict.KeyToText(key.Get()), "42");

    const engine::NullableView& featured = *bag.FindMember("featured")->Type().Nullable();
    void* holder = bag.FindMember("featured")->Address(obj);
    EXPECT_FALSE(featured.HasValue(holder));
    static_cast<Item*>(featured.Emplace(holder))->id = 9;  // the factory of a reference
    EXPECT_EQ(box.Ref<Bag>().featured->id, 9);

    engine::Box copy = box;  // deep copy through the descriptor
    EXPECT_EQ(copy.Ref<Bag>().items.size(), 2u);
    EXPECT_EQ(copy.Ref<Bag>().featured, box.Ref<Bag>().featured);  // references are shared
}

Bag MakeBag() {
    Bag b;
    b.owner = "Zoë";
    b.capacity = 4000000000u;
    b.weight = 0.1f;
    // Neither 0.1f nor 1/3 is a short decimal once stored in binary, so exact equality after the
    // trip needs enough digits in the text.
    b.price = 1.0 / 3;
    b.items = {{1, 10, Quality::Rare}, {2, -3, Quality::Epic}};
    // Key 7 goes in before 3 so that insertion order and sorted order differ.
    b.byId[7] = {7, 70, Quality::Common};
    b.byId[3] = {3, 30, Quality::Rare};
    b.tags = {{"x", 1}, {"a", 2}};
    b.limit = 25;
    b.featured = std::make_shared<Item>(Item{5, 1, Quality::Epic});
    b.inner = std::make_shared<Bag>();
    b.inner->capacity = 2;
    b.inner->items = {{8, 80, Quality::Common}};
    b.blob = {0, 255, 10};
    b.best = Quality::Epic;
    b.transient = 99;
    b.SetLevel(12);
    return b;
}

TEST(Reflection, JsonRoundTripThroughDescriptorsOnly) {
    const Bag original = MakeBag();
    const nlohmann::ordered_json j = engine::ToJson(original);
    // Member order, enums as numbers, bytes as Base64, dictionaries keyed by text in their order.
    EXPECT_EQ(j.begin().key(), "capacity");
    EXPECT_EQ(j["items"][1]["quality"], 6);
    // The bytes 0, 255, 10 form the 24 bits 000000 001111 111100 001010, that is 0, 15, 60, 10, or
    // A, P, 8, K in Base64.
    EXPECT_EQ(j["blob"], "AP8K");
    EXPECT_EQ(j["byId"].begin().key(), "7");
    EXPECT_EQ(j["limit"], 25);
    EXPECT_TRUE(j["inner"]["featured"].is_null());
    EXPECT_EQ(j["level"], 12);
    EXPECT_FALSE(j.contains("transient"));
    EXPECT_FALSE(j.contains("created"));
    EXPECT_EQ(j["owner"], "Zoë");

    Bag back;
    engine::FromJson(nlohmann::ordered_json::parse(j.dump()), back);
    EXPECT_EQ(back.owner, original.owner);
    EXPECT_EQ(back.capacity, original.capacity);
    EXPECT_EQ(back.weight, original.weight);
    EXPECT_EQ(back.price, original.price);
    EXPECT_EQ(back.items, original.items);
    EXPECT_EQ(back.byId, original.byId);
    std::vector<int32_t> order;
    for (auto& kv : back.byId) order.push_back(kv.first);
    EXPECT_EQ(order, (std::vector<int32_t>{7, 3}));
    EXPECT_EQ(back.tags, original.tags);
    EXPECT_EQ(back.limit, original.limit);
    ASSERT_TRUE(back.featured);
    EXPECT_EQ(*back.featured, *original.featured);
    ASSERT_TRUE(back.inner);
    EXPECT_EQ(back.inner->items, original.inner->items);
    EXPECT_FALSE(back.inner->inner);
    EXPECT_EQ(back.blob, original.blob);
    EXPECT_EQ(back.best, Quality::Epic);
    EXPECT_EQ(back.transient, 0);
    EXPECT_EQ(back.Level(), 12);
    // Writing the copy again must give the same document, which also covers values not compared
    // above, such as the capacity of inner.
    EXPECT_EQ(engine::ToJson(back), j);

    // Nulls empty nullables; absent members keep their values.
    engine::FromJson(nlohmann::ordered_json::parse(R"({"limit": null, "featured": null})"), back);
    EXPECT_FALSE(back.limit);
    EXPECT_FALSE(back.featured);
    EXPECT_EQ(back.capacity, original.capacity);

    // Bad input is a FormatException naming the place.
    struct Bad {
        const char* json;
        const char* where;
    };
    // The place is a dotted path in which list positions and dictionary keys are steps like member
    // names; an error at the root is named $. A negative number for an unsigned member counts as a
    // FormatException here, though parsing the text -1 as unsigned is an overflow.
    for (const Bad& bad : {Bad{R"({"capacity": -1})", "capacity"}, Bad{R"({"items": [{"id": "x"}]})", "items.0.id"},
                           Bad{R"({"byId": {"seven": {}}})", "byId.seven"}, Bad{R"({"blob": "A"})", "blob"},
                           Bad{R"({"inner": {"inner": {"weight": true}}})", "inner.inner.weight"},
                           Bad{R"([1, 2])", "$"}}) {
        Bag target;
        try {
            engine::FromJson(nlohmann::ordered_json::parse(bad.json), target);
            ADD_FAILURE() << bad.json;
        } catch (const engine::FormatException& e) {
            EXPECT_NE(std::string(e.what()).find(std::string("'") + bad.where + "'"), std::string::npos) << e.what();
        }
    }
    // Deep self-nesting is cut off, not a stack overflow.
    std::string deep;
    // Bag holds a Bag through inner, so the input decides the depth. 300 levels go beyond what the
    // binding accepts, and it must refuse by throwing.
    for (int i = 0; i < 300; ++i) deep += R"({"inner":)";
    deep += "{}";
    for (int i = 0; i < 300; ++i) deep += "}";
    Bag target;
    EXPECT_THROW(engine::FromJson(nlohmann::ordered_json::parse(deep), target), engine::FormatException);
}

TEST(Reflection, RecordsHeldByBaseReferenceUseTheirRuntimeType) {
    (void)TypeOf<Bag>();
    std::shared_ptr<reftest::Owned> held = std::make_shared<Bag>(MakeBag());
    const nlohmann::ordered_json j = engine::ToJson(held);
    EXPECT_EQ(j["capacity"], 4000000000u);
    EXPECT_EQ(j["owner"], "Zoë");
}

// The data synchroniser's walk: "a.b.3.c" through members (by name or text key), dictionary keys
// and list positions, creating what is missing, then writing the last member from text.
bool SetByPath(void* root, const TypeDescriptor& rootType, std::string_view path, std::string_view valueText) {
    // obj and type move as a pair: before each step, type describes the object at obj. An unknown
    // member returns false, and bad key or value text throws; what earlier steps created stays in
    // place either way.
    void* obj = root;
    const TypeDescriptor* type = &rootType;
    std::vector<std::string> segments;
    for (size_t start = 0;;) {
        size_t dot = path.find('.', start);
        segments.emplace_back(path.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    for (size_t i = 0; i < segments.size(); ++i) {
        const bool last = i + 1 == segments.size();
        if (const engine::NullableView* n = type->Nullable()) {  // step into (or create) the target
            // Value gives null for an empty nullable; Emplace then creates the target, so a path
            // can go through inner before it was ever set.
            obj = n->Value(obj) ? n->Value(obj) : n->Emplace(obj);
            type = &n->TargetType();
        }
        if (const engine::DictView* d = type->Dict()) {
            engine::Box key = d->KeyFromText(segments[i]);
            obj = d->GetOrAdd(obj, key.Get());
            type = &d->ValueType();
        } else if (const engine::ListView* l = type->List()) {
            int32_t pos = 0;
            try {
                TypeOf<int32_t>().FromText(segments[i], &pos);
            } catch (const engine::SystemException&) {
                pos = 0;
            }
            // A position at or past the end appends one element, whatever the number: 9 on an
            // empty list creates index 0, not ten elements. Text that is not a number was taken as
            // 0 above.
            obj = pos < l->Count(obj) ? l->At(obj, pos) : l->Append(obj);
            type = &l->ElementType();
        } else {
            // Names come before keys, so a key equal to another member's name would not be
            // reached; cap is no member's name and is found as the key of capacity.
            const MemberDescriptor* m = type->FindMember(segments[i]);
            if (!m) m = type->FindMemberByKey(segments[i]);
            if (!m) return false;
            obj = m->Address(obj);
            type = &m->Type();
        }
        if (last) {
            // The last step may itself land on a nullable, as limit does; it is filled first so
            // that FromText writes the int32_t inside and not the optional around it.
            if (const engine::NullableView* n = type->Nullable()) {
                obj = n->Value(obj) ? n->Value(obj) : n->Emplace(obj);
                type = &n->TargetType();
            }
            type->FromText(valueText, obj);
        }
    }
    return true;
}

TEST(Reflection, PathWalkLikeTheDataSynchroniser) {
    Bag bag;
    const TypeDescriptor& t = TypeOf<Bag>();
    EXPECT_TRUE(SetByPath(&bag, t, "byId.7.count", "42"));
    EXPECT_TRUE(SetByPath(&bag, t, "inner.items.9.quality", "Rare"));  // created, appended at the end
    EXPECT_TRUE(SetByPath(&bag, t, "inner.items.x.id", "3"));          // not a number: position 0
    EXPECT_TRUE(SetByPath(&bag, t, "cap", "17"));                      // by serializer text key
    EXPECT_TRUE(SetByPath(&bag, t, "limit", "5"));
    EXPECT_FALSE(SetByPath(&bag, t, "nothing.here", "1"));
    EXPECT_EQ(bag.byId.At(7).count, 42);
    ASSERT_TRUE(bag.inner);
    ASSERT_EQ(bag.inner->items.size(), 1u);
    EXPECT_EQ(bag.inner->items[0].quality, Quality::Rare);
    EXPECT_EQ(bag.inner->items[0].id, 3);
    EXPECT_EQ(bag.capacity, 17u);
    EXPECT_EQ(bag.limit, 5);
    EXPECT_THROW(SetByPath(&bag, t, "byId.seven.count", "1"), engine::FormatException);
}

// Record transfer's pairing: same name, and the same type or a compatible one (enum <-> Int32,
// nullable of X <-> X).
bool Compatible(const TypeDescriptor& from, const TypeDescriptor& to) {
    if (&from == &to) return true;
    if (from.Kind() == TypeKind::Enum && to.Kind() == TypeKind::Int32) return true;
    if (from.Kind() == TypeKind::Int32 && to.Kind() == TypeKind::Enum) return true;
    if (from.Kind() == TypeKind::Optional && from.Element() == &to) return true;
    if (to.Kind() == TypeKind::Optional && to.Element() == &from) return true;
    return false;
}
void Adapt(const void* from, const TypeDescriptor& ft, void* to, const TypeDescriptor& tt) {
    std::vector<std::pair<const MemberDescriptor*, const MemberDescriptor*>> pairs;
    // Walks the target's members, so those without a partner are skipped and unrelated keeps its
    // 9. Get needs a readable source and Set a writable target, which is why both are tested
    // before pairing.
    for (const auto& dm : tt.Members())
        if (const MemberDescriptor* sm = ft.FindMember(dm.Name()); sm && dm.CanWrite() && sm->CanRead() &&
                                                                    Compatible(sm->Type(), dm.Type()))
            pairs.emplace_back(sm, &dm);
    for (auto it = pairs.rbegin(); it != pairs.rend(); ++it) {
        const auto [sm, dm] = *it;
        engine::Box v = sm->Get(from);
        const TypeDescriptor &st = sm->Type(), &dt = dm->Type();
        if (&st == &dt) {
            dm->Set(to, v.Get());
        } else if (st.Kind() == TypeKind::Enum || dt.Kind() == TypeKind::Enum) {
            engine::Box out = dt.New();
            if (st.Kind() == TypeKind::Enum)
                *out.As<int32_t>() = static_cast<int32_t>(st.EnumToInt(v.Get()));
            else
                dt.EnumFromInt(out.Get(), *v.As<int32_t>());
            dm->Set(to, out.Get());
        } else if (const engine::NullableView* n = st.Nullable()) {
            // New gives the target type's default, and Copy runs just when the nullable holds a
            // value, so an empty count arrives as 0 and replaces the 40.
            engine::Box out = dt.New();
            if (const void* inner = n->Value(v.Get())) dt.Copy(out.Get(), inner);
            dm->Set(to, out.Get());
        } else {
            engine::Box out = dt.New();
            dt.Nullable()->SetValue(out.Get(), v.Get());
            dm->Set(to, out.Get());
        }
    }
}

TEST(Reflection, PairingByNameAndCompatibleTypeLikeRecordTransfer) {
    Item item{4, 40, Quality::Epic};
    reftest::ItemRow row;
    Adapt(&item, TypeOf<Item>(), &row, TypeOf<reftest::ItemRow>());
    EXPECT_EQ(row.id, 4);
    EXPECT_EQ(row.count, 40);
    EXPECT_EQ(row.quality, 6);
    EXPECT_EQ(row.unrelated, 9u);  // no partner: kept
    row.count.reset();
    row.quality = 5;
    Adapt(&row, TypeOf<reftest::ItemRow>(), &item, TypeOf<Item>());
    EXPECT_EQ(item.count, 0);  // empty nullable into a plain value: its zero
    EXPECT_EQ(item.quality, Quality::Rare);

    // The explicit length keeps the leading NUL, which would otherwise end the string at once.
    // Bytes 0 and 255 are 16 bits, so Base64 needs three characters and one = of padding. A lone
    // 255 is not valid UTF-8, so raw could not be dumped as plain text by default.
    row.raw = std::string("\x00\xff", 2);
    const auto j = engine::ToJson(row);
    EXPECT_EQ(j["raw"], "AP8=");
    EXPECT_TRUE(TypeOf<reftest::ItemRow>().FindMember("raw")->HoldsBytes());
    reftest::ItemRow again;
    engine::FromJson(j, again);
    EXPECT_EQ(again.raw, row.raw);
}

TEST(Reflection, HandWrittenDescriptionsWithInterfaces) {
    const TypeDescriptor& t = TypeOf<reftest::Hooked>();
    EXPECT_EQ(MemberNames(t), (std::vector<std::string>{"fired", "owner"}));
    EXPECT_EQ(t.Attribute<reftest::Label>()->text, "hooked");
    EXPECT_TRUE(t.Implements<reftest::IHook>());
    EXPECT_FALSE(TypeOf<Bag>().Implements<reftest::IHook>());
    reftest::Hooked h;
    h.owner = "me";
    reftest::IHook* hook = t.As<reftest::IHook>(&h);
    ASSERT_NE(hook, nullptr);
    EXPECT_EQ(hook, static_cast<reftest::IHook*>(&h));  // adjusted to the second base
    EXPECT_EQ(hook->Fire(), 1);
    EXPECT_EQ(t.FindMember("owner")->GetAs<std::string>(&h), "me");  // inherited, through the upcast
    EXPECT_EQ(t.As<reftest::Owned>(&h), static_cast<reftest::Owned*>(&h));
    EXPECT_TRUE(t.DerivesFrom(TypeOf<reftest::Owned>()));
}

// Lazy is used by the next test alone, so nothing else in these tests asks for its descriptor
// before the threads race for it.
struct Lazy {
    int32_t a = 0;
};
ENGINE_REFLECT(Lazy, ENGINE_FIELD(a))

TEST(Reflection, DescriptorsAreBuiltOnceAcrossThreads) {
    std::atomic<const TypeDescriptor*> seen[8] = {};
    std::vector<std::thread> threads;
    // i is captured by value because the loop goes on changing it while the threads run; each
    // thread writes its own slot, and the joins come before the reads.
    for (int i = 0; i < 8; ++i) threads.emplace_back([&, i] { seen[i] = &TypeOf<std::vector<Lazy>>(); });
    for (auto& t : threads) t.join();
    for (auto& s : seen) EXPECT_EQ(s.load(), seen[0].load());
    EXPECT_EQ(seen[0].load()->Element()->Members().size(), 1u);
}

}  // namespace

TEST(Reflection, InheritedMemberAddressesThroughDeepAndVirtualBases) {
    reftest::Leaf leaf;
    const TypeDescriptor& t = TypeOf<reftest::Leaf>();
    void* obj = &leaf;
    ASSERT_NE(t.FindMember("e"), nullptr);
    ASSERT_NE(t.FindMember("d"), nullptr);
    ASSERT_NE(t.FindMember("v"), nullptr);
    // The expected addresses come from the compiler's own member access, which knows the real
    // layout, so a wrong base adjustment for d or v shows.
    EXPECT_EQ(t.FindMember("e")->Address(obj), &leaf.e);
    EXPECT_EQ(t.FindMember("d")->Address(obj), &leaf.d);
    EXPECT_EQ(t.FindMember("v")->Address(obj), &leaf.v);
    t.FindMember("v")->SetAs<int32_t>(obj, 7);
    EXPECT_EQ(leaf.v, 7);
    EXPECT_EQ(t.FindMember("d")->GetAs<int32_t>(obj), 0);

    // Accessors, keys, attributes and flags come along two bases down.
    const MemberDescriptor* twice = t.FindMember("twice");
    const MemberDescriptor* fixed = t.FindMember("fixed");
    const MemberDescriptor* d = t.FindMember("d");
    ASSERT_NE(twice, nullptr);
    ASSERT_NE(fixed, nullptr);
    // The setter halves its argument, so 10 stores 5 in d and the getter doubles it back.
    twice->SetAs<int32_t>(obj, 10);
    EXPECT_EQ(leaf.d, 5);
    EXPECT_EQ(twice->GetAs<int32_t>(obj), 10);
    EXPECT_EQ(twice->Address(obj), nullptr);
    EXPECT_TRUE(twice->CanWrite());
    EXPECT_EQ(fixed->GetAs<int32_t>(obj), 11);
    EXPECT_FALSE(fixed->CanWrite());
    EXPECT_THROW(fixed->SetAs<int32_t>(obj, 1), engine::InvalidOperationException);
    EXPECT_EQ(d->IntKey(), std::optional<int32_t>(4));
    ASSERT_NE(d->Attribute<reftest::Label>(), nullptr);
    EXPECT_EQ(d->Attribute<reftest::Label>()->text, "depth");
    std::vector<std::string> names;
    // Indexes are renumbered for Leaf, from its own members to the farthest base: d comes first in
    // Middle but is 1 here, and v is 4.
    for (const MemberDescriptor& m : t.Members()) names.push_back(m.Name() + "#" + std::to_string(m.Index()));
    EXPECT_EQ(names, (std::vector<std::string>{"e#0", "d#1", "twice#2", "fixed#3", "v#4"}));
}
