/*
 * Moves JSON into and out of C++ objects, led at run time by their TypeDescriptor. Two readers
 * follow the same rules, so a change to one belongs in the other: the free Read walks a parsed
 * tree, while TextReader walks the text itself and may only run after Validate, because parts of
 * its scanning never look for the end of the text. Both carry a Path for error messages and a
 * depth held to kMaxDepth. Write goes the other way and builds a tree. Protobuf messages are
 * reached through a mutex-guarded table that RegisterDocumentMessage fills.
 */
#include "protocol/model/json/DocumentJson.h"
#include "protocol/model/json/DocumentText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <list>
#include <mutex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>
#include <google/protobuf/reflection.h>

#include "protocol/formatters/DataSyncInterfaces.h"
#include "engine/base/Exceptions.h"
#include "engine/base/Text.h"
#include "engine/core/Log.h"

namespace protocol {
namespace {

using Json = nlohmann::ordered_json;
using engine::MemberDescriptor;
using engine::TypeDescriptor;
using engine::TypeKind;
// Depth counts nested reads, not brackets: an optional or shared holder takes one level and the
// value in it another. The number is also spelled out in the error texts and sizes the bracket
// stack in QuickCheck, so all of these go together.
constexpr int kMaxDepth = 128;

// Where a value sits in the document: a chain of the enclosing members, keys and list positions
// on the reader's stack, spelled out only when a value is refused.
struct Path {
    // Borrowed, like name: the parent lives on a caller's stack and name views text owned
    // elsewhere, so a Path must not be kept after the read that made it.
    const Path* parent = nullptr;
    std::string_view name;  // a member or key; empty at the root
    int64_t index = -1;     // a list position instead of a name

    // Builds the text from the root down by recursion. A member Items, list position 2 and a
    // member Id give "Items[2].Id"; a position directly under the root gives "[2]", and the root
    // alone gives an empty text.
    std::string Text() const {
        if (!parent) return std::string(name);
        std::string text = parent->Text();
        if (index >= 0) return text + "[" + std::to_string(index) + "]";
        return text.empty() ? std::string(name) : text + "." + std::string(name);
    }
};

// An empty path is shown as "$", the document itself. The exception type matters: the dictionary
// readers let a FormatException through unchanged and reword the others.
[[noreturn]] void Fail(const Path& path, const std::string& what) {
    std::string at = path.Text();
    throw engine::FormatException("JSON value at '" + (at.empty() ? std::string("$") : at) + "' " + what + ".");
}

// Maps a type to a function that turns a void pointer to such an object into its Message base.
// Only code that knows the concrete type can make that conversion correctly, so it is supplied at
// registration.
struct MessageTable {
    std::mutex mutex;
    std::unordered_map<std::type_index, google::protobuf::Message* (*)(void*)> access;
};
// Made on first use and never deleted, so registrations during static initialisation find it ready
// and lookups during shutdown do not meet a destroyed table.
MessageTable& Messages() {
    static auto* t = new MessageTable();
    return *t;
}
// Null means the type was never registered; the readers refuse such a value and Write gives null
// for it. The access function runs with the mutex held, so it must not come back to this table,
// which would lock the same mutex twice.
google::protobuf::Message* MessageOf(const TypeDescriptor& t, void* value) {
    auto& table = Messages();
    std::lock_guard lock(table.mutex);
    auto it = table.access.find(t.Id());
    return it == table.access.end() ? nullptr : it->second(value);
}

// Folds case for ASCII bytes only. Bytes from 0x80 up have to be identical, so accented letters in
// UTF-8 that differ in case count as different.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if (x < 0x80 && y < 0x80) {
            if (std::tolower(x) != std::tolower(y)) return false;
        } else if (x != y) {
            return false;
        }
    }
    return true;
}

// The attribute's key, where present, takes the place of the member's name both in reading and in
// writing, so a renamed member reads back what was written.
const std::string& JsonKeyOf(const MemberDescriptor& m) {
    if (const auto* k = m.Attribute<JsonKeyAttribute>()) return k->key;
    return m.Name();
}

// The member a document key names: exact first, then ignoring case.
const MemberDescriptor* FindMember(const TypeDescriptor& t, std::string_view key) {
    const MemberDescriptor* folded = nullptr;
    for (const MemberDescriptor& m : t.Members()) {
        if (m.IsStatic()) continue;
        const std::string& k = JsonKeyOf(m);
        if (k == key) return &m;
        // Only the first match that ignores case is kept, and the loop goes on because an exact
        // match further down still wins: key "id" against members "ID" and "id" gives the second.
        if (!folded && EqualsIgnoreCase(k, key)) folded = &m;
    }
    return folded;
}

// The reverse of FindMember: the wanted name is known and the document's keys are searched, with
// the same preference for an exact match. The result points into object and lasts only as long as
// that tree stays unchanged.
const Json* FindKey(const Json& object, std::string_view key) {
    const Json* folded = nullptr;
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (it.key() == key) return &it.value();
        if (!folded && EqualsIgnoreCase(it.key(), key)) folded = &it.value();
    }
    return folded;
}

// A JSON number as the parser gives it: a non-negative integer, a negative one or a float.
struct Number {
    // None stands for a value that is no number at all, so the callers can word the refusal
    // themselves.
    enum class Kind { None, Signed, Unsigned, Float } kind = Kind::None;
    int64_t i = 0;
    uint64_t u = 0;
    double f = 0;

    bool IsInteger() const { return kind == Kind::Signed || kind == Kind::Unsigned; }
    // Meant for a number that has passed IsInteger; a Float or None would give 0 here. An unsigned
    // value above the int64_t maximum comes out negative.
    int64_t AsInt64() const { return kind == Kind::Unsigned ? static_cast<int64_t>(u) : i; }
    template <class F>
    F As() const {
        // Converts straight from the field that kind selects, so a large integer does not pass
        // through a double on its way to another type. None lands in the default and gives 0,
        // which is why callers rule it out first.
        switch (kind) {
            case Kind::Signed: return static_cast<F>(i);
            case Kind::Unsigned: return static_cast<F>(u);
            default: return static_cast<F>(f);
        }
    }
};

Number NumberOf(const Json& j) {
    Number n;
    // Unsigned has to be asked first: the library's is_number_integer is true for unsigned numbers
    // as well, and a value above the int64_t maximum would then be read through the signed type.
    if (j.is_number_unsigned()) {
        n.kind = Number::Kind::Unsigned;
        n.u = j.get<uint64_t>();
    } else if (j.is_number_integer()) {
        n.kind = Number::Kind::Signed;
        n.i = j.get<int64_t>();
    } else if (j.is_number_float()) {
        n.kind = Number::Kind::Float;
        n.f = j.get<double>();
    }
    return n;
}

// Stores the number only if T can hold it, and leaves out untouched when it refuses. For int8_t,
// 127 is stored and 128 is out of range; 3.0 is refused as well, since a float is not an integer
// here even when its value is whole.
template <class T>
void ReadInteger(const Number& n, void* out, const Path& path) {
    if (n.kind == Number::Kind::Unsigned) {
        if (n.u > static_cast<uint64_t>(std::numeric_limits<T>::max())) Fail(path, "is out of range");
        *static_cast<T*>(out) = static_cast<T>(n.u);
        return;
    }
    if (n.kind == Number::Kind::Signed) {
        const int64_t v = n.i;
        if constexpr (std::is_unsigned_v<T>) {
            // The sign is tested before the cast, because -1 cast to uint64_t becomes the largest
            // value and would pass the next test when T is uint64_t. A Signed number can still be
            // zero or more: "-0" is one.
            if (v < 0) Fail(path, "is out of range");
            if (static_cast<uint64_t>(v) > static_cast<uint64_t>(std::numeric_limits<T>::max())) Fail(path, "is out of range");
        } else {
            if (v < std::numeric_limits<T>::min() || v > std::numeric_limits<T>::max()) Fail(path, "is out of range");
        }
        *static_cast<T*>(out) = static_cast<T>(v);
        return;
    }
    Fail(path, "is not an integer");
}

template <class T>
void ReadInteger(const Json& j, void* out, const Path& path) {
    ReadInteger<T>(NumberOf(j), out, path);
}

// Kinds whose read leaves nothing of the value it reads into.
bool ReadSetsWhole(TypeKind kind) {
    switch (kind) {
        case TypeKind::Bool:
        case TypeKind::Int8:
        case TypeKind::UInt8:
        case TypeKind::Int16:
        case TypeKind::UInt16:
        case TypeKind::Int32:
        case TypeKind::UInt32:
        case TypeKind::Int64:
        case TypeKind::UInt64:
        case TypeKind::Float:
        case TypeKind::Double:
        case TypeKind::String:
        case TypeKind::Enum: return true;
        // Lists and dictionaries add to what they hold, and records keep the members a document
        // leaves out, so sharing one value between elements would carry data from one to the next.
        default: return false;
    }
}

void ReadMessage(const Json& j, google::protobuf::Message& msg, const Path& path, int depth);
// Reads j into the existing object at. A null empties a string or a holder, leaves a list,
// dictionary, plain record or message as it was, and is refused for booleans, numbers and
// enumerations. With replace set, a list is cleared first, also when it sits inside a holder;
// other kinds take no notice of it.
void Read(const Json& j, void* at, const TypeDescriptor& t, const Path& path, int depth, bool replace);

void ReadRecord(const Json& j, void* obj, const TypeDescriptor& declared, const Path& path, int depth) {
    // The declared type may be a base of the real one. From here on the members come from the
    // actual type, and target is the pointer that goes with it.
    auto [t, target] = declared.RuntimeType(obj);
    if (!j.is_object()) Fail(path, "is not an object");
    for (auto it = j.begin(); it != j.end(); ++it) {
        const MemberDescriptor* m = FindMember(*t, it.key());
        // Unknown keys are passed over without an error, and members the document does not name
        // keep their values, so a document may be a partial update.
        if (!m || m->IsIgnored()) continue;
        // Errors name the member itself, which differs from the document's key where a
        // JsonKeyAttribute renames it.
        const Path at{&path, m->Name()};
        const bool replace = m->Attribute<JsonReplaceAttribute>() != nullptr;
        if (void* address = m->Address(target)) {
            Read(it.value(), address, m->Type(), at, depth + 1, replace);
        } else if (m->CanRead() && m->CanWrite()) {
            // A member without an address is read through a copy: take the current value, read
            // over it, hand it back. Starting from the current value keeps what the document
            // leaves out, and Set is not reached if the read is refused.
            engine::Box value = m->Get(target);
            Read(it.value(), value.Get(), m->Type(), at, depth + 1, replace);
            m->Set(target, value.Get());
        }
    }
    // Runs after the object's members have been read, so the hooks of nested records come before
    // the hook of the record around them. An empty object still triggers it; a refused value does
    // not get this far.
    if (auto* hook = t->As<IDocumentAfterRead>(target)) hook->OnAfterDocumentRead();
}

void Read(const Json& j, void* at, const TypeDescriptor& t, const Path& path, int depth, bool replace) {
    if (depth > kMaxDepth) Fail(path, "is nested deeper than 128");
    switch (t.Kind()) {
        case TypeKind::Bool:
            if (!j.is_boolean()) Fail(path, "is not true or false");
            *static_cast<bool*>(at) = j.get<bool>();
            return;
        case TypeKind::Int8: return ReadInteger<int8_t>(j, at, path);
        case TypeKind::UInt8: return ReadInteger<uint8_t>(j, at, path);
        case TypeKind::Int16: return ReadInteger<int16_t>(j, at, path);
        case TypeKind::UInt16: return ReadInteger<uint16_t>(j, at, path);
        case TypeKind::Int32: return ReadInteger<int32_t>(j, at, path);
        case TypeKind::UInt32: return ReadInteger<uint32_t>(j, at, path);
        case TypeKind::Int64: return ReadInteger<int64_t>(j, at, path);
        case TypeKind::UInt64: return ReadInteger<uint64_t>(j, at, path);
        case TypeKind::Float:
            if (!j.is_number()) Fail(path, "is not a number");
            *static_cast<float*>(at) = j.get<float>();
            return;
        case TypeKind::Double:
            if (!j.is_number()) Fail(path, "is not a number");
            *static_cast<double*>(at) = j.get<double>();
            return;
        case TypeKind::String:
            if (j.is_null()) {
                static_cast<std::string*>(at)->clear();
                return;
            }
            if (!j.is_string()) Fail(path, "is not a text");
            *static_cast<std::string*>(at) = j.get<std::string>();
            return;
        case TypeKind::Enum: {
            // The test is true for signed and unsigned integers alike, but 1.0 is refused.
            if (!j.is_number_integer()) Fail(path, "is not an enumeration number");
            t.EnumFromInt(at, j.get<int64_t>());
            return;
        }
        case TypeKind::Optional:
        case TypeKind::SharedPtr: {
            const auto* n = t.Nullable();
            if (j.is_null()) {
                if (n->HasValue(at)) {
                    // Reset: a fresh empty holder.
                    engine::Box empty = t.New();
                    t.Copy(at, empty.Get());
                }
                return;
            }
            // A value already held is read into in place, so the document's members are merged
            // into it; only an empty holder gets a new one. The replace flag travels on to the
            // held value.
            void* value = n->HasValue(at) ? n->Value(at) : n->Emplace(at);
            Read(j, value, n->TargetType(), path, depth + 1, replace);
            return;
        }
        case TypeKind::List: {
            if (j.is_null()) return;
            if (!j.is_array()) Fail(path, "is not an array");
            const auto* list = t.List();
            if (replace) list->Clear(at);
            // Reading appends: with two elements present and three in the document the list ends
            // with five, unless replace cleared it. Numbering goes on from the present count, so
            // the first new element is reported as [2], its place in the list and not in the
            // document.
            int32_t i = list->Count(at);
            list->Reserve(at, i + static_cast<int32_t>(j.size()));
            const TypeDescriptor& et = list->ElementType();
            // An element a read sets whole is read into one value for them all; others start new.
            const bool oneValue = ReadSetsWhole(et.Kind());
            engine::Box element;
            for (const Json& e : j) {
                // Read whole, then added: a set drops a repeat.
                if (!element || !oneValue) element = et.New();
                Read(e, element.Get(), et, Path{&path, {}, i++}, depth + 1, false);
                list->Add(at, element.Get());
            }
            return;
        }
        case TypeKind::Dictionary: {
            if (j.is_null()) return;
            if (!j.is_object()) Fail(path, "is not an object");
            const auto* dict = t.Dict();
            const TypeDescriptor& kt = dict->KeyType();
            engine::Box key;  // each entry's key parsed into one value, copied in by GetOrAdd
            dict->Reserve(at, dict->Count(at) + static_cast<int32_t>(j.size()));
            for (auto it = j.begin(); it != j.end(); ++it) {
                try {
                    // Enumeration keys go through EnumTryParse and types with a text form through
                    // FromText, both into one reused value. Other key types get a new value from
                    // the dictionary for each entry.
                    if (kt.Kind() == TypeKind::Enum) {
                        if (!key) key = kt.New();
                        int64_t number = 0;
                        if (!kt.EnumTryParse(it.key(), number)) Fail(Path{&path, it.key()}, "is not a key");
                        kt.EnumFromInt(key.Get(), number);
                    } else if (kt.HasTextForm()) {
                        if (!key) key = kt.New();
                        kt.FromText(it.key(), key.Get());
                    } else {
                        key = dict->KeyFromText(it.key());
                    }
                } catch (const engine::FormatException&) {
                    // Passed on unchanged so that a precise refusal such as "is not a key" is not
                    // reworded by the next handler, which gives other conversion errors the path
                    // they lack.
                    throw;
                } catch (const std::exception&) {
                    Fail(Path{&path, it.key()}, "has a key of the wrong kind");
                }
                // An entry already under this key is read into and not replaced, so dictionaries
                // merge key by key. The entry exists before its value is read and stays if that
                // read is refused.
                void* value = dict->GetOrAdd(at, key.Get());
                Read(it.value(), value, dict->ValueType(), Path{&path, it.key()}, depth + 1, false);
            }
            return;
        }
        case TypeKind::Record: {
            // A data sync property appears in JSON as an object with a Value member. Unlike a
            // plain record it refuses null, and without a Value it stays as it is.
            if (auto* property = t.As<Vantor::DataSync::Runtime::IDataSyncProperty>(at)) {
                if (!j.is_object()) Fail(path, "is not an object");
                const Json* v = FindKey(j, "Value");
                if (!v) return;
                const auto current = property->GetValue();
                const TypeDescriptor* vt = engine::TypeRegistry::FindById(current.type);
                if (!vt) Fail(path, "holds a value of an undescribed type");
                engine::Box value = vt->New();
                // The new value starts as a copy of the current one, so a partial document changes
                // only what it names. The result goes back through SetValue, which leaves the
                // storing to the property.
                vt->Copy(value.Get(), current.value);
                Read(*v, value.Get(), *vt, Path{&path, "Value"}, depth + 1, false);
                t.As<Vantor::DataSync::Runtime::IDataSyncSetter>(at)->SetValue(
                    Vantor::DataSync::Runtime::AnyRef(current.type, value.Get()));
                return;
            }
            if (j.is_null()) return;
            ReadRecord(j, at, t, path, depth);
            return;
        }
        case TypeKind::Opaque:
            if (auto* msg = MessageOf(t, at)) {
                if (j.is_null()) return;
                ReadMessage(j, *msg, path, depth);
                return;
            }
            // Fail does not return, so control cannot run on into the next case.
            Fail(path, "names a member of a type without a JSON form");
        case TypeKind::Bytes: Fail(path, "names a member of a type without a JSON form");
    }
}

// Protocol messages: objects keyed by the fields' upper-camel names (any case).
void ReadMessage(const Json& j, google::protobuf::Message& msg, const Path& path, int depth) {
    using google::protobuf::FieldDescriptor;
    // Tested here as well as in Read, because nested messages call this function directly.
    if (depth > kMaxDepth) Fail(path, "is nested deeper than 128");
    if (!j.is_object()) Fail(path, "is not an object");
    const auto* d = msg.GetDescriptor();
    const auto* r = msg.GetReflection();
    for (auto it = j.begin(); it != j.end(); ++it) {
        const FieldDescriptor* f = nullptr;
        // Names are compared without regard to case but letter by letter otherwise: "ItemId" finds
        // a field itemid, not item_id. The first match in the descriptor's order is taken.
        for (int i = 0; i < d->field_count() && !f; ++i)
            if (EqualsIgnoreCase(d->field(i)->name(), it.key())) f = d->field(i);
        // Null leaves the field as it was; it does not clear it.
        if (!f || it.value().is_null()) continue;
        const Path at{&path, it.key()};
        // Stores one value, appending for a repeated field and setting otherwise. Elements share
        // the field's path, so a refused element is reported under the field's key without its
        // position.
        auto one = [&](const Json& v) {
            switch (f->cpp_type()) {
                case FieldDescriptor::CPPTYPE_INT32: {
                    int32_t x;
                    ReadInteger<int32_t>(v, &x, at);
                    f->is_repeated() ? r->AddInt32(&msg, f, x) : r->SetInt32(&msg, f, x);
                    break;
                }
                case FieldDescriptor::CPPTYPE_INT64: {
                    int64_t x;
                    ReadInteger<int64_t>(v, &x, at);
                    f->is_repeated() ? r->AddInt64(&msg, f, x) : r->SetInt64(&msg, f, x);
                    break;
                }
                case FieldDescriptor::CPPTYPE_UINT32: {
                    uint32_t x;
                    ReadInteger<uint32_t>(v, &x, at);
                    f->is_repeated() ? r->AddUInt32(&msg, f, x) : r->SetUInt32(&msg, f, x);
                    break;
                }
                case FieldDescriptor::CPPTYPE_UINT64: {
                    uint64_t x;
                    ReadInteger<uint64_t>(v, &x, at);
                    f->is_repeated() ? r->AddUInt64(&msg, f, x) : r->SetUInt64(&msg, f, x);
                    break;
                }
                case FieldDescriptor::CPPTYPE_BOOL:
                    if (!v.is_boolean()) Fail(at, "is not true or false");
                    f->is_repeated() ? r->AddBool(&msg, f, v.get<bool>()) : r->SetBool(&msg, f, v.get<bool>());
                    break;
                case FieldDescriptor::CPPTYPE_FLOAT:
                    if (!v.is_number()) Fail(at, "is not a number");
                    f->is_repeated() ? r->AddFloat(&msg, f, v.get<float>()) : r->SetFloat(&msg, f, v.get<float>());
                    break;
                case FieldDescriptor::CPPTYPE_DOUBLE:
                    if (!v.is_number()) Fail(at, "is not a number");
                    f->is_repeated() ? r->AddDouble(&msg, f, v.get<double>()) : r->SetDouble(&msg, f, v.get<double>());
                    break;
                case FieldDescriptor::CPPTYPE_STRING:
                    if (!v.is_string()) Fail(at, "is not a text");
                    f->is_repeated() ? r->AddString(&msg, f, v.get<std::string>()) : r->SetString(&msg, f, v.get<std::string>());
                    break;
                case FieldDescriptor::CPPTYPE_ENUM:
                    if (!v.is_number_integer()) Fail(at, "is not an enumeration number");
                    f->is_repeated() ? r->AddEnumValue(&msg, f, v.get<int32_t>()) : r->SetEnumValue(&msg, f, v.get<int32_t>());
                    break;
                case FieldDescriptor::CPPTYPE_MESSAGE:
                    // A repeated field gets a new message, while a single one is read into the
                    // message it already holds, so its other fields survive.
                    ReadMessage(v, f->is_repeated() ? *r->AddMessage(&msg, f) : *r->MutableMessage(&msg, f), at, depth + 1);
                    break;
            }
        };
        // Protobuf counts map fields as repeated too, hence the separate test; a map in the
        // document is passed over. Elements are added after those the field already has.
        if (f->is_repeated() && !f->is_map()) {
            if (!it.value().is_array()) Fail(at, "is not an array");
            for (const Json& v : it.value()) one(v);
        } else if (!f->is_map()) {
            one(it.value());
        }
    }
}

// Writes the fields that are not repeated, in the descriptor's order. Scalars, strings and
// enumerations are written even at their default value, a nested message only when it is set.
Json WriteMessage(const google::protobuf::Message& msg) {
    using google::protobuf::FieldDescriptor;
    Json out = Json::object();
    const auto* d = msg.GetDescriptor();
    const auto* r = msg.GetReflection();
    for (int i = 0; i < d->field_count(); ++i) {
        const FieldDescriptor* f = d->field(i);
        if (f->is_repeated()) continue;
        std::string name = f->name();
        // Only the first letter changes, so itemId becomes "ItemId". ReadMessage ignores case and
        // finds the field again.
        if (!name.empty()) name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
        switch (f->cpp_type()) {
            case FieldDescriptor::CPPTYPE_INT32: out[name] = r->GetInt32(msg, f); break;
            case FieldDescriptor::CPPTYPE_INT64: out[name] = r->GetInt64(msg, f); break;
            case FieldDescriptor::CPPTYPE_UINT32: out[name] = r->GetUInt32(msg, f); break;
            case FieldDescriptor::CPPTYPE_UINT64: out[name] = r->GetUInt64(msg, f); break;
            case FieldDescriptor::CPPTYPE_BOOL: out[name] = r->GetBool(msg, f); break;
            case FieldDescriptor::CPPTYPE_FLOAT: out[name] = r->GetFloat(msg, f); break;
            case FieldDescriptor::CPPTYPE_DOUBLE: out[name] = r->GetDouble(msg, f); break;
            case FieldDescriptor::CPPTYPE_STRING: out[name] = r->GetString(msg, f); break;
            case FieldDescriptor::CPPTYPE_ENUM: out[name] = r->GetEnumValue(msg, f); break;
            case FieldDescriptor::CPPTYPE_MESSAGE:
                if (r->HasField(msg, f)) out[name] = WriteMessage(r->GetMessage(msg, f));
                break;
        }
    }
    return out;
}

Json Write(const void* v, const TypeDescriptor& t, int depth) {
    // Thrown directly and not through Fail, since writing keeps no path.
    if (depth > kMaxDepth) throw engine::FormatException("JSON nesting is deeper than 128.");
    switch (t.Kind()) {
        case TypeKind::Bool: return *static_cast<const bool*>(v);
        case TypeKind::Int8: return *static_cast<const int8_t*>(v);
        case TypeKind::UInt8: return *static_cast<const uint8_t*>(v);
        case TypeKind::Int16: return *static_cast<const int16_t*>(v);
        case TypeKind::UInt16: return *static_cast<const uint16_t*>(v);
        case TypeKind::Int32: return *static_cast<const int32_t*>(v);
        case TypeKind::UInt32: return *static_cast<const uint32_t*>(v);
        case TypeKind::Int64: return *static_cast<const int64_t*>(v);
        case TypeKind::UInt64: return *static_cast<const uint64_t*>(v);
        case TypeKind::Float: return *static_cast<const float*>(v);
        case TypeKind::Double: return *static_cast<const double*>(v);
        case TypeKind::String: return *static_cast<const std::string*>(v);
        case TypeKind::Enum: return t.EnumToInt(v);
        case TypeKind::Optional:
        case TypeKind::SharedPtr: {
            const auto* n = t.Nullable();
            if (!n->HasValue(v)) return nullptr;
            return Write(n->Value(v), n->TargetType(), depth + 1);
        }
        case TypeKind::List: {
            Json out = Json::array();
            const auto* list = t.List();
            // A negative count is raised to 0 before the cast, as it would otherwise become an
            // enormous size_t. Reserving spares the finished subtrees from being moved each time
            // the array grows.
            out.get_ref<Json::array_t&>().reserve(size_t(std::max(list->Count(v), 0)));
            for (int32_t i = 0; i < list->Count(v); ++i) out.push_back(Write(list->At(v, i), list->ElementType(), depth + 1));
            return out;
        }
        case TypeKind::Dictionary: {
            Json out = Json::object();
            const auto* dict = t.Dict();
            out.get_ref<Json::object_t&>().reserve(size_t(std::max(dict->Count(v), 0)));
            dict->ForEach(v, [&](const void* key, const void* value) {
                // Enumeration keys are written as numbers, like enumeration values.
                const std::string text = dict->KeyType().Kind() == TypeKind::Enum
                                             ? std::to_string(dict->KeyType().EnumToInt(key))
                                             : dict->KeyToText(key);
                // Two keys with the same text would end as one member holding the later value, at
                // the place of the first.
                out[text] = Write(value, dict->ValueType(), depth + 1);
            });
            return out;
        }
        case TypeKind::Record: {
            // The descriptor calls below take a mutable pointer; Write itself stores nothing
            // through it.
            void* obj = const_cast<void*>(v);
            if (const auto* property = t.As<Vantor::DataSync::Runtime::IDataSyncProperty>(obj)) {
                const auto current = property->GetValue();
                const TypeDescriptor* vt = engine::TypeRegistry::FindById(current.type);
                Json out = Json::object();
                // A value whose type has no descriptor is written as null, whereas reading into
                // such a property is refused.
                out["Value"] = vt ? Write(current.value, *vt, depth + 1) : Json();
                return out;
            }
            auto [actual, target] = t.RuntimeType(obj);
            const auto* only = actual->Attribute<JsonWriteOnlyAttribute>();
            Json out = Json::object();
            // Room for every member at once: a growing member list copies what it holds.
            out.get_ref<Json::object_t&>().reserve(only ? only->members.size() : actual->Members().size());
            for (const MemberDescriptor& m : actual->Members()) {
                if (m.IsStatic() || m.IsIgnored() || !m.CanRead()) continue;
                // The attribute lists member names, not JSON keys, so a renamed member has to be
                // listed under its own name.
                if (only && std::find(only->members.begin(), only->members.end(), m.Name()) == only->members.end()) continue;
                // Declared outside the branch because at may point into it and has to stay valid
                // until Write below is done.
                engine::Box copy;
                const void* at = m.Address(static_cast<const void*>(target));
                if (!at) {
                    copy = m.Get(target);
                    at = copy.Get();
                }
                out[JsonKeyOf(m)] = Write(at, m.Type(), depth + 1);
            }
            return out;
        }
        case TypeKind::Opaque:
            if (const auto* msg = MessageOf(t, const_cast<void*>(v))) return WriteMessage(*msg);
            // An unregistered type is written as null without an error, although the readers
            // refuse a member of such a type.
            return nullptr;
        case TypeKind::Bytes: return nullptr;
    }
    return nullptr;
}

// JSON text already checked (Validate below), read straight into the records with the rules of
// Read above: no tree is built. An object's members are listed first (a repeated key keeps its
// first place and takes the later value, as in the parsed tree), then read in that order.
class TextReader {
public:
    // The reader only views the text, and its unescaped keys are views into it as well, so the
    // text must outlive the reader. It must also have passed Validate.
    explicit TextReader(std::string_view text) : s_(text) {
        members_.reserve(32);
        spare_.reserve(8);
    }

    // The first value, past a byte order mark (the parser skips one).
    size_t Start() const { return Ws(s_.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0); }
    // Reads the value whose first character is at p, with white space already passed. In checked
    // text that one character settles the kind: n can only open null, t true, and a digit or minus
    // a number.
    void Read(size_t p, void* at, const TypeDescriptor& t, const Path& path, int depth, bool replace);

private:
    struct Member {
        // Views the document's text, or an entry of keys_ when the key was written with escapes.
        std::string_view key;
        size_t value;  // where the value starts
    };

    // The elements of the array opening at p (a list gets room for them at once).
    size_t CountElements(size_t p) const {
        size_t count = 0;
        // Each step jumps over a whole element, so [[1,2],3] counts as 2. The elements are scanned
        // again when they are read, which is the price of knowing the size first.
        for (size_t i = Ws(p + 1); i < s_.size() && s_[i] != ']';) {
            ++count;
            i = Ws(ValueEnd(i));
            if (i < s_.size() && s_[i] == ',') i = Ws(i + 1);
        }
        return count;
    }
    // The members of the object at p, pushed on members_ from the returned index.
    struct Frame {
        // Marks where this object's part of members_ begins and ends, and how many entries keys_
        // had before it. Positions are used because members_ may move its storage while nested
        // objects add theirs.
        size_t begin, end, keys;
    };

    size_t Ws(size_t p) const {
        while (p < s_.size() && (s_[p] == ' ' || s_[p] == '\t' || s_[p] == '\n' || s_[p] == '\r')) ++p;
        return p;
    }
    // Past the closing quote of the string opening at p.
    size_t StringEnd(size_t p, bool& escaped) const {
        escaped = false;
        for (size_t i = p + 1;; ++i) {
            if (s_[i] == '\\') {
                escaped = true;
                ++i;
            } else if (s_[i] == '"') {
                return i + 1;
            }
        }
    }
    // Gives the position just past the value that starts at p, without interpreting it. White
    // space after the value is left to the caller.
    size_t ValueEnd(size_t p) const {
        bool escaped = false;
        const char c = s_[p];
        if (c == '"') return StringEnd(p, escaped);
        if (c == '{' || c == '[') {
            int depth = 0;
            // Braces and brackets share one counter, since checked text is known to pair them
            // correctly. Strings are jumped over whole, so the brace inside {"a":"}"} is not
            // counted.
            for (size_t i = p;;) {
                const char d = s_[i];
                if (d == '"') {
                    i = StringEnd(i, escaped);
                    continue;
                }
                if (d == '{' || d == '[') ++depth;
                else if ((d == '}' || d == ']') && --depth == 0) return i + 1;
                ++i;
            }
        }
        // Numbers and literals run up to a separator, a closing bracket or white space. A number
        // that is the whole document ends with the text, hence the size test.
        size_t i = p;
        while (i < s_.size() && s_[i] != ',' && s_[i] != '}' && s_[i] != ']' && s_[i] != ' ' && s_[i] != '\t' &&
               s_[i] != '\n' && s_[i] != '\r')
            ++i;
        return i;
    }
    unsigned Hex4(size_t p) const {
        unsigned v = 0;
        for (size_t i = p; i < p + 4; ++i) {
            const char c = s_[i];
            // Setting bit 0x20 turns A to F into lower case, so E and e both give 14. The
            // characters are not checked, as Validate has done so.
            v = v * 16 + unsigned(c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10);
        }
        return v;
    }
    // The string opening at p (ending before end), unescaped into out.
    void Text(size_t p, size_t end, bool escaped, std::string& out) const {
        if (!escaped) {
            // end lies past the closing quote, so the length leaves out both quotes: for "abc"
            // opening at 10, end is 15 and 15 - 10 - 2 = 3.
            out.assign(s_.data() + p + 1, end - p - 2);
            return;
        }
        out.clear();
        for (size_t i = p + 1; i < end - 1; ++i) {
            const char c = s_[i];
            if (c != '\\') {
                out.push_back(c);
                continue;
            }
            const char e = s_[++i];
            switch (e) {
                case 'b': out.push_back('\b'); break;
                case 'f': out.push_back('\f'); break;
                case 'n': out.push_back('\n'); break;
                case 'r': out.push_back('\r'); break;
                case 't': out.push_back('\t'); break;
                case 'u': {
                    // Here i stands on the u. Adding 4 leaves it on the last hex digit, and the
                    // loop's own step moves past that.
                    unsigned cp = Hex4(i + 1);
                    i += 4;
                    if (cp >= 0xD800 && cp <= 0xDBFF) {  // the parser has checked the low half follows
                        cp = 0x10000 + ((cp - 0xD800) << 10) + (Hex4(i + 3) - 0xDC00);
                        i += 6;
                    }
                    if (cp < 0x80) {
                        out.push_back(char(cp));
                    } else if (cp < 0x800) {
                        out.push_back(char(0xC0 | (cp >> 6)));
                        out.push_back(char(0x80 | (cp & 0x3F)));
                    } else if (cp < 0x10000) {
                        out.push_back(char(0xE0 | (cp >> 12)));
                        out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
                        out.push_back(char(0x80 | (cp & 0x3F)));
                    } else {
                        out.push_back(char(0xF0 | (cp >> 18)));
                        out.push_back(char(0x80 | ((cp >> 12) & 0x3F)));
                        out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
                        out.push_back(char(0x80 | (cp & 0x3F)));
                    }
                    break;
                }
                default: out.push_back(e); break;  // '"', '\\', '/'
            }
        }
    }
    // The number at p as the parser reads it: an integer that does not fit is a float.
    Number NumberAt(size_t p) const {
        const size_t end = ValueEnd(p);
        const char* first = s_.data() + p;
        const char* last = s_.data() + end;
        Number n;
        // Without a point or exponent the token is tried as an integer, signed only if it starts
        // with a minus. If it does not fit, control falls through to the float:
        // 18446744073709551616, one past the uint64_t maximum, becomes a double.
        if (std::find_if(first, last, [](char c) { return c == '.' || c == 'e' || c == 'E'; }) == last) {
            if (*first == '-') {
                if (std::from_chars(first, last, n.i).ec == std::errc()) {
                    n.kind = Number::Kind::Signed;
                    return n;
                }
            } else if (std::from_chars(first, last, n.u).ec == std::errc()) {
                n.kind = Number::Kind::Unsigned;
                return n;
            }
        }
        if (std::from_chars(first, last, n.f).ec != std::errc()) {
            // Out of a double's range: the C library's answer, as the parser's.
            const std::string token(first, last);
            // strtod needs a terminated string, which a piece of the document is not, hence the
            // copy above.
            n.f = std::strtod(token.c_str(), nullptr);
        }
        n.kind = Number::Kind::Float;
        return n;
    }
    // Keeps NumberAt away from values that are no numbers. The empty Number it gives for them lets
    // ReadInteger and the other callers refuse with the right path.
    Number NumberOrNone(size_t p) const {
        const char c = s_[p];
        return c == '-' || (c >= '0' && c <= '9') ? NumberAt(p) : Number{};
    }

    // Lists the object opening at p without reading its values; ValueEnd only steps over them.
    // Each call needs a matching Pop once the caller is done with the members.
    Frame Members(size_t p) {
        Frame f{members_.size(), 0, keys_.size()};
        size_t i = Ws(p + 1);
        if (s_[i] != '}') {
            for (;;) {
                bool escaped = false;
                const size_t end = StringEnd(i, escaped);
                std::string_view key(s_.data() + i + 1, end - i - 2);
                if (escaped) {
                    // The member keeps a view of this string. A std::list never moves its entries
                    // as it grows, whereas a vector could move them and leave earlier keys
                    // pointing at freed memory.
                    Text(i, end, true, keys_.emplace_back());
                    key = keys_.back();
                }
                // Ws(end) is the colon; the value starts at the first character after it that is
                // not white space.
                const size_t value = Ws(Ws(end) + 1);
                // Only this object's part of members_ is searched, so an equal key in an enclosing
                // object does not clash. {"a":1,"b":2,"a":3} gives a with the value 3, then b.
                auto same = std::find_if(members_.begin() + ptrdiff_t(f.begin), members_.end(),
                                         [&](const Member& m) { return m.key == key; });
                if (same != members_.end()) same->value = value;
                else members_.push_back({key, value});
                i = Ws(ValueEnd(value));
                if (s_[i] != ',') break;
                i = Ws(i + 1);
            }
        }
        f.end = members_.size();
        return f;
    }
    // Frames have to be popped innermost first, since everything after their start is cut off. A
    // refused read leaves its frames in place, so a reader is not used again after an exception;
    // each document gets its own.
    void Pop(const Frame& f) {
        members_.resize(f.begin);
        keys_.resize(f.keys);
    }
    // A value of type t for one list's elements or one dictionary's keys, handed back for the
    // next of that type (a nested read of the same type gets one of its own).
    engine::Box Borrow(const TypeDescriptor& t) {
        // Boxes are matched by the address of their descriptor and taken out of the store, so a
        // nested read cannot receive one in use. A borrowed value may still hold what was read
        // last, so it only suits uses that overwrite it whole or reset it first.
        for (auto it = spare_.begin(); it != spare_.end(); ++it)
            if (it->Type() == &t) {
                engine::Box box = std::move(*it);
                spare_.erase(it);
                return box;
            }
        return t.New();
    }
    void GiveBack(engine::Box box) {
        // The box is empty when the array or object had no entries and nothing was borrowed.
        if (box) spare_.push_back(std::move(box));
    }

    void ReadRecord(size_t p, void* obj, const TypeDescriptor& declared, const Path& path, int depth);
    void ReadMessage(size_t p, google::protobuf::Message& msg, const Path& path, int depth);

    std::string_view s_;
    std::vector<Member> members_;  // the open objects' members, innermost last
    std::list<std::string> keys_;  // keys with escapes, unescaped
    std::vector<engine::Box> spare_;
};

void TextReader::ReadRecord(size_t p, void* obj, const TypeDescriptor& declared, const Path& path, int depth) {
    auto [t, target] = declared.RuntimeType(obj);
    // Must come before Members, which takes for granted that an object opens at p.
    if (s_[p] != '{') Fail(path, "is not an object");
    const Frame f = Members(p);
    for (size_t i = f.begin; i < f.end; ++i) {
        // Copied and not referenced: reading the value may push nested members and make members_
        // move its storage.
        const Member member = members_[i];
        const MemberDescriptor* m = FindMember(*t, member.key);
        if (!m || m->IsIgnored()) continue;
        const Path at{&path, m->Name()};
        const bool replace = m->Attribute<JsonReplaceAttribute>() != nullptr;
        if (void* address = m->Address(target)) {
            Read(member.value, address, m->Type(), at, depth + 1, replace);
        } else if (m->CanRead() && m->CanWrite()) {
            engine::Box value = m->Get(target);
            Read(member.value, value.Get(), m->Type(), at, depth + 1, replace);
            m->Set(target, value.Get());
        }
    }
    // Popped before the hook, as nothing below needs the member list any more.
    Pop(f);
    if (auto* hook = t->As<IDocumentAfterRead>(target)) hook->OnAfterDocumentRead();
}

void TextReader::Read(size_t p, void* at, const TypeDescriptor& t, const Path& path, int depth, bool replace) {
    if (depth > kMaxDepth) Fail(path, "is nested deeper than 128");
    const char c = s_[p];
    switch (t.Kind()) {
        case TypeKind::Bool:
            if (c != 't' && c != 'f') Fail(path, "is not true or false");
            *static_cast<bool*>(at) = c == 't';
            return;
        case TypeKind::Int8: return ReadInteger<int8_t>(NumberOrNone(p), at, path);
        case TypeKind::UInt8: return ReadInteger<uint8_t>(NumberOrNone(p), at, path);
        case TypeKind::Int16: return ReadInteger<int16_t>(NumberOrNone(p), at, path);
        case TypeKind::UInt16: return ReadInteger<uint16_t>(NumberOrNone(p), at, path);
        case TypeKind::Int32: return ReadInteger<int32_t>(NumberOrNone(p), at, path);
        case TypeKind::UInt32: return ReadInteger<uint32_t>(NumberOrNone(p), at, path);
        case TypeKind::Int64: return ReadInteger<int64_t>(NumberOrNone(p), at, path);
        case TypeKind::UInt64: return ReadInteger<uint64_t>(NumberOrNone(p), at, path);
        case TypeKind::Float:
        case TypeKind::Double: {
            // Integers are accepted for floating-point members too and converted by As.
            const Number n = NumberOrNone(p);
            if (n.kind == Number::Kind::None) Fail(path, "is not a number");
            if (t.Kind() == TypeKind::Float) *static_cast<float*>(at) = n.As<float>();
            else *static_cast<double*>(at) = n.As<double>();
            return;
        }
        case TypeKind::String: {
            auto& text = *static_cast<std::string*>(at);
            if (c == 'n') {
                text.clear();
                return;
            }
            if (c != '"') Fail(path, "is not a text");
            bool escaped = false;
            const size_t end = StringEnd(p, escaped);
            Text(p, end, escaped, text);
            return;
        }
        case TypeKind::Enum: {
            const Number n = NumberOrNone(p);
            if (!n.IsInteger()) Fail(path, "is not an enumeration number");
            t.EnumFromInt(at, n.AsInt64());
            return;
        }
        case TypeKind::Optional:
        case TypeKind::SharedPtr: {
            const auto* n = t.Nullable();
            if (c == 'n') {
                if (n->HasValue(at)) {
                    engine::Box empty = t.New();
                    t.Copy(at, empty.Get());
                }
                return;
            }
            // As in the tree reader, a held value is filled in place and only an empty holder gets
            // a new one.
            void* value = n->HasValue(at) ? n->Value(at) : n->Emplace(at);
            Read(p, value, n->TargetType(), path, depth + 1, replace);
            return;
        }
        case TypeKind::List: {
            if (c == 'n') return;
            if (c != '[') Fail(path, "is not an array");
            const auto* list = t.List();
            if (replace) list->Clear(at);
            int32_t index = list->Count(at);
            const TypeDescriptor& et = list->ElementType();
            // One value serves every element a read sets whole; a holder emptied after each
            // addition starts the next element new; other elements start new.
            const bool oneValue = ReadSetsWhole(et.Kind());
            const bool holder = et.Kind() == TypeKind::SharedPtr || et.Kind() == TypeKind::Optional;
            const bool reused = oneValue || holder;
            // Counting first costs an extra pass over the array but lets the list take its room in
            // one step.
            list->Reserve(at, index + static_cast<int32_t>(CountElements(p)));
            engine::Box element;
            for (size_t i = Ws(p + 1); s_[i] != ']';) {
                // A reusable value is borrowed once, for the first element; an empty array borrows
                // nothing. For records, lists and the like each element gets a new value, so
                // nothing carries over.
                if (!element) element = reused ? Borrow(et) : et.New();
                else if (!reused) element = et.New();
                Read(i, element.Get(), et, Path{&path, {}, index++}, depth + 1, false);
                list->Add(at, element.Get());
                // Without this the next element would be read into the value just added, because
                // Read fills a holder's present value in place.
                if (holder) et.Nullable()->Reset(element.Get());
                // Read does not report where it stopped, so the element is scanned once more to
                // find the next one.
                i = Ws(ValueEnd(i));
                if (s_[i] == ',') i = Ws(i + 1);
            }
            if (reused) GiveBack(std::move(element));
            return;
        }
        case TypeKind::Dictionary: {
            if (c == 'n') return;
            if (c != '{') Fail(path, "is not an object");
            const auto* dict = t.Dict();
            const TypeDescriptor& kt = dict->KeyType();
            engine::Box key;
            const Frame f = Members(p);
            // Repeated keys have already been folded into one by Members, so this counts distinct
            // keys.
            dict->Reserve(at, dict->Count(at) + static_cast<int32_t>(f.end - f.begin));
            for (size_t i = f.begin; i < f.end; ++i) {
                // A copy, because reading the entry's value may make members_ move its storage.
                const Member member = members_[i];
                try {
                    if (kt.Kind() == TypeKind::Enum) {
                        if (!key) key = Borrow(kt);
                        int64_t number = 0;
                        if (!kt.EnumTryParse(member.key, number)) Fail(Path{&path, member.key}, "is not a key");
                        kt.EnumFromInt(key.Get(), number);
                    } else if (kt.HasTextForm()) {
                        if (!key) key = Borrow(kt);
                        kt.FromText(member.key, key.Get());
                    } else {
                        // This replaces the box on every entry, so such keys are neither borrowed
                        // nor handed back below.
                        key = dict->KeyFromText(member.key);
                    }
                } catch (const engine::FormatException&) {
                    throw;
                } catch (const std::exception&) {
                    Fail(Path{&path, member.key}, "has a key of the wrong kind");
                }
                void* value = dict->GetOrAdd(at, key.Get());
                Read(member.value, value, dict->ValueType(), Path{&path, member.key}, depth + 1, false);
            }
            Pop(f);
            // Only the two kinds that borrow return their box; the condition has to match the
            // branches above.
            if (kt.Kind() == TypeKind::Enum || kt.HasTextForm()) GiveBack(std::move(key));
            return;
        }
        case TypeKind::Record: {
            if (auto* property = t.As<Vantor::DataSync::Runtime::IDataSyncProperty>(at)) {
                if (c != '{') Fail(path, "is not an object");
                const Frame f = Members(p);
                const Member* v = nullptr;
                // Stops at an exact "Value"; until then the first match that ignores case is
                // remembered. With "value" before "Value", the second one is used.
                for (size_t i = f.begin; i < f.end && !(v && v->key == "Value"); ++i) {
                    const Member& m = members_[i];
                    if (m.key == "Value" || (!v && EqualsIgnoreCase(m.key, "Value"))) v = &m;
                }
                if (!v) {
                    Pop(f);
                    return;
                }
                // The position is saved first, because v points into members_ and Pop cuts that
                // part away.
                const size_t valueAt = v->value;
                Pop(f);
                const auto current = property->GetValue();
                const TypeDescriptor* vt = engine::TypeRegistry::FindById(current.type);
                if (!vt) Fail(path, "holds a value of an undescribed type");
                engine::Box value = vt->New();
                // Starting from the current value keeps whatever the document does not name, just
                // as in the tree reader.
                vt->Copy(value.Get(), current.value);
                Read(valueAt, value.Get(), *vt, Path{&path, "Value"}, depth + 1, false);
                t.As<Vantor::DataSync::Runtime::IDataSyncSetter>(at)->SetValue(
                    Vantor::DataSync::Runtime::AnyRef(current.type, value.Get()));
                return;
            }
            if (c == 'n') return;
            ReadRecord(p, at, t, path, depth);
            return;
        }
        case TypeKind::Opaque:
            if (auto* msg = MessageOf(t, at)) {
                if (c == 'n') return;
                ReadMessage(p, *msg, path, depth);
                return;
            }
            Fail(path, "names a member of a type without a JSON form");
        case TypeKind::Bytes: Fail(path, "names a member of a type without a JSON form");
    }
}

void TextReader::ReadMessage(size_t p, google::protobuf::Message& msg, const Path& path, int depth) {
    using google::protobuf::FieldDescriptor;
    if (depth > kMaxDepth) Fail(path, "is nested deeper than 128");
    if (s_[p] != '{') Fail(path, "is not an object");
    const auto* d = msg.GetDescriptor();
    const auto* r = msg.GetReflection();
    const Frame frame = Members(p);
    std::string text;
    for (size_t m = frame.begin; m < frame.end; ++m) {
        // Copied because a nested message adds its own members to the same vector while this one
        // is being read.
        const Member member = members_[m];
        const FieldDescriptor* f = nullptr;
        for (int i = 0; i < d->field_count() && !f; ++i)
            if (EqualsIgnoreCase(d->field(i)->name(), member.key)) f = d->field(i);
        if (!f || s_[member.value] == 'n') continue;
        const Path at{&path, member.key};
        // Works like its counterpart in the tree reader but takes a position in the text. Strings
        // are unescaped into the shared text buffer, which each string field overwrites.
        auto one = [&](size_t v) {
            const char c = s_[v];
            switch (f->cpp_type()) {
                case FieldDescriptor::CPPTYPE_INT32: {
                    int32_t x;
                    ReadInteger<int32_t>(NumberOrNone(v), &x, at);
                    f->is_repeated() ? r->AddInt32(&msg, f, x) : r->SetInt32(&msg, f, x);
                    break;
                }
                case FieldDescriptor::CPPTYPE_INT64: {
                    int64_t x;
                    ReadInteger<int64_t>(NumberOrNone(v), &x, at);
                    f->is_repeated() ? r->AddInt64(&msg, f, x) : r->SetInt64(&msg, f, x);
                    break;
                }
                case FieldDescriptor::CPPTYPE_UINT32: {
                    uint32_t x;
                    ReadInteger<uint32_t>(NumberOrNone(v), &x, at);
                    f->is_repeated() ? r->AddUInt32(&msg, f, x) : r->SetUInt32(&msg, f, x);
                    break;
                }
                case FieldDescriptor::CPPTYPE_UINT64: {
                    uint64_t x;
                    ReadInteger<uint64_t>(NumberOrNone(v), &x, at);
                    f->is_repeated() ? r->AddUInt64(&msg, f, x) : r->SetUInt64(&msg, f, x);
                    break;
                }
                case FieldDescriptor::CPPTYPE_BOOL:
                    if (c != 't' && c != 'f') Fail(at, "is not true or false");
                    f->is_repeated() ? r->AddBool(&msg, f, c == 't') : r->SetBool(&msg, f, c == 't');
                    break;
                case FieldDescriptor::CPPTYPE_FLOAT:
                case FieldDescriptor::CPPTYPE_DOUBLE: {
                    const Number n = NumberOrNone(v);
                    if (n.kind == Number::Kind::None) Fail(at, "is not a number");
                    if (f->cpp_type() == FieldDescriptor::CPPTYPE_FLOAT)
                        f->is_repeated() ? r->AddFloat(&msg, f, n.As<float>()) : r->SetFloat(&msg, f, n.As<float>());
                    else
                        f->is_repeated() ? r->AddDouble(&msg, f, n.As<double>()) : r->SetDouble(&msg, f, n.As<double>());
                    break;
                }
                case FieldDescriptor::CPPTYPE_STRING: {
                    if (c != '"') Fail(at, "is not a text");
                    bool escaped = false;
                    const size_t end = StringEnd(v, escaped);
                    Text(v, end, escaped, text);
                    f->is_repeated() ? r->AddString(&msg, f, text) : r->SetString(&msg, f, text);
                    break;
                }
                case FieldDescriptor::CPPTYPE_ENUM: {
                    const Number n = NumberOrNone(v);
                    if (!n.IsInteger()) Fail(at, "is not an enumeration number");
                    // Converts the checked integer to the 32 bits that protobuf uses for
                    // enumeration numbers.
                    const int32_t e = n.As<int32_t>();
                    f->is_repeated() ? r->AddEnumValue(&msg, f, e) : r->SetEnumValue(&msg, f, e);
                    break;
                }
                case FieldDescriptor::CPPTYPE_MESSAGE:
                    ReadMessage(v, f->is_repeated() ? *r->AddMessage(&msg, f) : *r->MutableMessage(&msg, f), at, depth + 1);
                    break;
            }
        };
        // Maps are passed over here too, and the elements of other repeated fields are appended.
        if (f->is_repeated() && !f->is_map()) {
            if (s_[member.value] != '[') Fail(at, "is not an array");
            for (size_t i = Ws(member.value + 1); s_[i] != ']';) {
                one(i);
                i = Ws(ValueEnd(i));
                if (s_[i] == ',') i = Ws(i + 1);
            }
        } else if (!f->is_map()) {
            one(member.value);
        }
    }
    Pop(frame);
}

// Checks the text with the library's parser, building nothing: its parse_error as its parse throws.
struct Validator {
    // Returning true, here and in the callbacks below, tells the parser to go on.
    bool null() { return true; }
    bool boolean(bool) { return true; }
    bool number_integer(Json::number_integer_t) { return true; }
    bool number_unsigned(Json::number_unsigned_t) { return true; }
    bool number_float(Json::number_float_t, const Json::string_t&) { return true; }
    bool string(Json::string_t&) { return true; }
    bool binary(Json::binary_t&) { return true; }
    bool start_object(std::size_t) { return true; }
    bool key(Json::string_t&) { return true; }
    bool end_object() { return true; }
    bool start_array(std::size_t) { return true; }
    bool end_array() { return true; }
    template <class Error>
    bool parse_error(std::size_t, const std::string&, const Error& e) {
        // The template parameter keeps the exception's concrete type, so the copy thrown is not
        // cut down to a base class.
        throw e;
    }
};

// Whether text is JSON the library's parser takes, found without allocating. False also for
// what is left to the library's judgement (a byte order mark, nesting deeper than 128, a number
// beyond a double's range, an integer past 18 digits, a NUL): the library then decides.
class QuickCheck {
public:
    explicit QuickCheck(std::string_view text) : p_(text.data()), end_(text.data() + text.size()) {}

    bool Valid() {
        // Holds the opening bracket of every container still open, so a closing one can be checked
        // against it. Its fixed size is what avoids allocation and sets the limit on depth.
        char open[kMaxDepth];
        int depth = 0;
        Ws();
        for (;;) {
            // A value.
            if (p_ == end_) return false;
            const char c = *p_;
            if (c == '{' || c == '[') {
                // Up to 128 open containers fit; a further one ends the quick check, which hands
                // the text to the library and does not refuse it.
                if (depth == kMaxDepth) return false;
                open[depth++] = c;
                ++p_;
                Ws();
                if (p_ == end_) return false;
                // An empty container closes at once and then counts as a finished value, so
                // control goes on to the loop below.
                if (*p_ == (c == '{' ? '}' : ']')) {
                    ++p_;
                    --depth;
                } else {
                    // An object's first key is taken here, leaving the value next; an array goes
                    // straight on to its first element.
                    if (c == '{' && !Key()) return false;
                    continue;
                }
            } else if (c == '"') {
                if (!String()) return false;
            } else if (c == 't') {
                if (!Word("true")) return false;
            } else if (c == 'f') {
                if (!Word("false")) return false;
            } else if (c == 'n') {
                if (!Word("null")) return false;
            } else if (!Number()) {
                return false;
            }
            // After a value: the next member or element, or the ends of the containers.
            for (;;) {
                Ws();
                // Once the outermost value is finished only white space may follow, so "1 2" is
                // not accepted.
                if (depth == 0) return p_ == end_;
                if (p_ == end_) return false;
                const char close = open[depth - 1] == '{' ? '}' : ']';
                if (*p_ == ',') {
                    ++p_;
                    Ws();
                    // After a comma an object needs another key and an array another value, so
                    // {"a":1,} fails here and [1,] fails at the top of the outer loop.
                    if (open[depth - 1] == '{' && !Key()) return false;
                    break;
                }
                if (*p_ != close) return false;
                ++p_;
                // Closing a container finishes a value of the one around it, so this loop goes on
                // with the next comma or closing bracket.
                --depth;
            }
        }
    }

private:
    void Ws() {
        while (p_ != end_ && (*p_ == ' ' || *p_ == '\t' || *p_ == '\n' || *p_ == '\r')) ++p_;
    }
    // A member's key and its colon, leaving the value next.
    bool Key() {
        if (p_ == end_ || *p_ != '"' || !String()) return false;
        Ws();
        if (p_ == end_ || *p_ != ':') return false;
        ++p_;
        Ws();
        return true;
    }
    // A literal ends where a token may follow.
    bool Ends() const {
        // The end of the text counts as an end too, for a document that is a lone number or
        // literal. "truex" fails because x cannot follow.
        if (p_ == end_) return true;
        const char c = *p_;
        return c == ',' || c == ']' || c == '}' || c == ' ' || c == '\t' || c == '\n' || c == '\r';
    }
    bool Word(std::string_view word) {
        // The length is compared first, so the view never reaches past the end of the text.
        if (size_t(end_ - p_) < word.size() || std::string_view(p_, word.size()) != word) return false;
        p_ += word.size();
        return Ends();
    }
    static bool Digit(char c) { return c >= '0' && c <= '9'; }
    bool Number() {
        const char* first = p_;
        if (p_ != end_ && *p_ == '-') ++p_;
        if (p_ == end_ || !Digit(*p_)) return false;
        // After a leading zero no further digit is taken, so in 012 the 1 is left over and Ends
        // refuses it.
        if (*p_ == '0') {
            ++p_;
        } else {
            while (p_ != end_ && Digit(*p_)) ++p_;
        }
        bool isFloat = false;
        if (p_ != end_ && *p_ == '.') {
            isFloat = true;
            ++p_;
            if (p_ == end_ || !Digit(*p_)) return false;
            while (p_ != end_ && Digit(*p_)) ++p_;
        }
        if (p_ != end_ && (*p_ == 'e' || *p_ == 'E')) {
            isFloat = true;
            ++p_;
            if (p_ != end_ && (*p_ == '+' || *p_ == '-')) ++p_;
            if (p_ == end_ || !Digit(*p_)) return false;
            while (p_ != end_ && Digit(*p_)) ++p_;
        }
        if (!Ends()) return false;
        // The length includes a minus sign. Any integer of at most 18 digits is below 10^18 and
        // fits in int64_t, so its value need not be worked out.
        if (!isFloat) return p_ - first <= 18;
        double value = 0;
        // Rejects a value a double cannot represent in range, leaving that decision to the
        // library.
        return std::from_chars(first, p_, value).ec == std::errc();
    }
    unsigned Hex4() {
        // ~0u signals failure and cannot be mistaken for a result, as four hex digits give at most
        // 0xFFFF.
        if (end_ - p_ < 4) return ~0u;
        unsigned v = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = *p_++;
            if (Digit(c)) v = v * 16 + unsigned(c - '0');
            else if ((c | 0x20) >= 'a' && (c | 0x20) <= 'f') v = v * 16 + unsigned((c | 0x20) - 'a' + 10);
            else return ~0u;
        }
        return v;
    }
    // The string opening at p_, its escapes and UTF-8 as the library checks them.
    bool String() {
        ++p_;
        for (;;) {
            if (p_ == end_) return false;
            const auto c = static_cast<unsigned char>(*p_++);
            if (c == '"') return true;
            // Control characters have to be written as escapes inside a JSON string.
            if (c < 0x20) return false;
            if (c == '\\') {
                if (p_ == end_) return false;
                const char e = *p_++;
                if (e == 'u') {
                    const unsigned cp = Hex4();
                    // A low surrogate may not stand alone, and a high one must be followed at once
                    // by an escaped low one. TextReader's Text relies on this when it joins the
                    // two without looking.
                    if (cp == ~0u || (cp >= 0xDC00 && cp <= 0xDFFF)) return false;
                    if (cp >= 0xD800 && cp <= 0xDBFF) {
                        if (end_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u') return false;
                        p_ += 2;
                        const unsigned low = Hex4();
                        if (low == ~0u || low < 0xDC00 || low > 0xDFFF) return false;
                    }
                } else if (e != '"' && e != '\\' && e != '/' && e != 'b' && e != 'f' && e != 'n' && e != 'r' && e != 't') {
                    return false;
                }
                continue;
            }
            if (c < 0x80) continue;
            // The second byte's range, then the count of plain continuation bytes.
            unsigned char lo = 0x80, hi = 0xBF;
            int more = 0;
            // more counts the bytes after the second: 0xC3 0xA9 has none, 0xE2 0x82 0xAC has one.
            // The narrower ranges after 0xE0 and 0xF0 shut out overlong forms, the one after 0xED
            // surrogates, and the one after 0xF4 values above 0x10FFFF. Lead bytes 0xC0, 0xC1 and
            // 0xF5 upwards match no branch and are refused.
            if (c >= 0xC2 && c <= 0xDF) more = 0;
            else if (c == 0xE0) lo = 0xA0, more = 1;
            else if ((c >= 0xE1 && c <= 0xEC) || c == 0xEE || c == 0xEF) more = 1;
            else if (c == 0xED) hi = 0x9F, more = 1;
            else if (c == 0xF0) lo = 0x90, more = 2;
            else if (c >= 0xF1 && c <= 0xF3) more = 2;
            else if (c == 0xF4) hi = 0x8F, more = 2;
            else return false;
            if (p_ == end_) return false;
            const auto second = static_cast<unsigned char>(*p_++);
            if (second < lo || second > hi) return false;
            for (; more > 0; --more) {
                if (p_ == end_) return false;
                const auto next = static_cast<unsigned char>(*p_++);
                if (next < 0x80 || next > 0xBF) return false;
            }
        }
    }

    // The next character to check; it only moves forward, and a failed check does not put it back.
    const char* p_;
    const char* end_;
};

void Validate(std::string_view text) {
    // A failed quick check is no verdict yet: the library's parser then looks at the text from the
    // start and either accepts it or throws its own error.
    if (QuickCheck(text).Valid()) return;
    Validator validator;
    // The result needs no test, since Validator throws on an error and otherwise lets the parser
    // run to the end.
    Json::sax_parse(text, &validator);
}

}  // namespace

void RegisterDocumentMessage(std::type_index type, google::protobuf::Message* (*access)(void*)) {
    auto& table = Messages();
    std::lock_guard lock(table.mutex);
    // emplace keeps an existing entry, so the first access function registered for a type stays
    // and later ones have no effect.
    table.access.emplace(type, access);
}

// value must point to a live object described by type. If the read is refused, the parts read
// before that keep their new values.
void ReadDocument(const nlohmann::ordered_json& json, void* value, const engine::TypeDescriptor& type) {
    Read(json, value, type, Path{}, 0, false);
}

nlohmann::ordered_json WriteDocument(const void* value, const engine::TypeDescriptor& type) {
    return Write(value, type, 0);
}

void ReadDocumentText(std::string_view text, void* value, const engine::TypeDescriptor& type) {
    // Comes first because TextReader depends on well-formed text. Malformed JSON therefore throws
    // before value is touched, while a value of the wrong kind can be found after part of it has
    // been filled.
    Validate(text);
    TextReader reader(text);
    reader.Read(reader.Start(), value, type, Path{}, 0, false);
}

// Reports failure by a log entry and false where ReadDocumentText throws, and accepts only an
// object at the top. After false, value may be partly filled.
bool ParseDocument(std::string_view name, std::string_view text, void* value, const engine::TypeDescriptor& type) {
    try {
        Validate(text);
        TextReader reader(text);
        const size_t start = reader.Start();
        // The index is valid because checked text holds at least one value after the optional byte
        // order mark and white space.
        if (text[start] != '{') throw engine::FormatException("The document is not a JSON object.");
        reader.Read(start, value, type, Path{}, 0, false);
        return true;
    } catch (const std::exception& e) {
        engine::Log::Error("Config '" + std::string(name) + "' could not be read: " + e.what());
        return false;
    }
}

}  // namespace protocol
