/*
 * Copies property values between two objects, each of them a protobuf message or a record
 * described by engine reflection. A side is first resolved to its property list, built once per
 * runtime type under listsMutex and then kept for good. GetPropertyList pairs two such lists by
 * name and compatible type and caches the pairs under both type identities. AdaptUntyped then
 * moves each paired value as a TransferValue from the source's getter to the destination's setter,
 * so neither side knows the other's kind. Cached pairs point into the property lists, so a list
 * must never be moved, rebuilt or freed once handed out.
 */
#include "foundation/transfer/Transfer.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>

#include <cctype>
#include <functional>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace Com::Vantor::DataTransfer {

namespace gp = google::protobuf;
using engine::Box;
using engine::MemberDescriptor;
using engine::TypeDescriptor;
using engine::TypeKind;

// A source hash of 0x00012345 and a destination hash of 0xABCD6789 give 0x23456789. The upper half
// of both hashes is lost, so distinct tuples can collide and Equals has to decide.
int32_t TypeTuple::GetHashCode() const noexcept {
    const auto h = [](const void* p) { return static_cast<uint32_t>(std::hash<const void*>{}(p)); };
    return static_cast<int32_t>((h(Source) << 16) | (h(Destination) & 0xFFFFu));
}

namespace {

// ---- values ----

[[noreturn]] void ThrowCannotTake(const std::string& property, const std::string& type) {
    throw engine::InvalidOperationException("Property '" + property + "' of type '" + type + "' cannot take the value.");
}

// A described value (instance of type at p) as a transfer value.
TransferValue ValueOf(const TypeDescriptor& type, const void* p) {
    // Enums leave here as EnumNumber, not as their own type, which lets the setters exchange them
    // with int32.
    switch (type.Kind()) {
        case TypeKind::Bool: return *static_cast<const bool*>(p);
        case TypeKind::Int32: return *static_cast<const int32_t*>(p);
        case TypeKind::UInt32: return *static_cast<const uint32_t*>(p);
        case TypeKind::Int64: return *static_cast<const int64_t*>(p);
        case TypeKind::UInt64: return *static_cast<const uint64_t*>(p);
        case TypeKind::Float: return *static_cast<const float*>(p);
        case TypeKind::Double: return *static_cast<const double*>(p);
        case TypeKind::String: return *static_cast<const std::string*>(p);
        case TypeKind::Bytes: return *static_cast<const std::vector<uint8_t>*>(p);
        case TypeKind::Enum: return EnumNumber{type.EnumToInt(p)};
        // Optionals are unwrapped, so a setter never meets one: an empty optional becomes none and
        // an optional int32 holding 7 arrives as a plain int32_t 7. That is what makes the pairing
        // of nullable X with X work.
        case TypeKind::Optional: {
            const void* inner = type.Nullable()->Value(p);
            if (!inner) return std::monostate{};
            return ValueOf(type.Nullable()->TargetType(), inner);
        }
        // ByteString has no kind of its own in this switch and is recognised by its type. Anything
        // else travels as a copy in a Box, whose descriptor Store checks before it copies the
        // content out.
        default: {
            if (type.Is<ByteString>()) return *static_cast<const ByteString*>(p);
            Box b = type.New();
            type.Copy(b.Get(), p);
            return b;
        }
    }
}

// Stores v into *p (an instance of type). None into a plain value stores its zero value.
void Store(const TypeDescriptor& type, void* p, const TransferValue& v, const std::string& name) {
    // This has to come before the none test below: none must empty an optional, while the plain
    // case would store a zero value. A real value is written into the freshly emplaced inner
    // object by the recursive call.
    if (type.Kind() == TypeKind::Optional) {
        if (std::holds_alternative<std::monostate>(v)) {
            type.Nullable()->Reset(p);
            return;
        }
        Store(type.Nullable()->TargetType(), type.Nullable()->Emplace(p), v, name);
        return;
    }
    if (std::holds_alternative<std::monostate>(v)) {
        Box zero = type.New();
        type.Copy(p, zero.Get());
        return;
    }
    // Accepts an enum number or an int32 and nothing else. ThrowCannotTake does not return, so the
    // lambda needs no value after it.
    const auto number = [&]() -> int64_t {
        if (auto* e = std::get_if<EnumNumber>(&v)) return e->value;
        if (auto* i = std::get_if<int32_t>(&v)) return *i;
        ThrowCannotTake(name, type.Name());
    };
    switch (type.Kind()) {
        case TypeKind::Enum: type.EnumFromInt(p, number()); return;
        case TypeKind::Int32:
            *static_cast<int32_t*>(p) = static_cast<int32_t>(number());
            return;
        // A byte string is turned into a byte array here, the one conversion between the two. A
        // value that already is a byte array breaks out and is stored by the visit below.
        case TypeKind::Bytes:
            if (auto* bs = std::get_if<ByteString>(&v)) {
                *static_cast<std::vector<uint8_t>*>(p) = std::vector<uint8_t>(bs->bytes.begin(), bs->bytes.end());
                return;
            }
            break;
        default: break;
    }
    // From here on the value's type must match exactly and no number is converted: a float offered
    // to a double property throws.
    std::visit(
        [&](const auto& x) {
            using X = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<X, Box>) {
                // Descriptors are compared by address, so the box must hold this very type. An
                // empty box has no type and is refused too.
                if (!x.Type() || x.Type() != &type) ThrowCannotTake(name, type.Name());
                type.Copy(p, x.Get());
            } else if constexpr (std::is_same_v<X, std::monostate> || std::is_same_v<X, EnumNumber> ||
                                 std::is_same_v<X, MessageRef>) {
                // An enum number gets this far only when the property is neither an enum nor an
                // int32, since those two returned above.
                ThrowCannotTake(name, type.Name());
            } else {
                if (!type.Is<X>()) ThrowCannotTake(name, type.Name());
                *static_cast<X*>(p) = x;
            }
        },
        v);
}

// The descriptor's address serves as the type's id. nullableOf holds the element's descriptor
// address, so IsSameType can compare it directly with the id of a plain property.
TransferType TypeOfDescribed(const TypeDescriptor& t) {
    TransferType out;
    out.id = &t;
    out.name = t.Name();
    out.isEnum = t.Kind() == TypeKind::Enum;
    out.isInt32 = t.Kind() == TypeKind::Int32;
    out.isText = t.Kind() == TypeKind::String;
    out.isByteArray = t.Kind() == TypeKind::Bytes;
    out.isByteString = t.Is<ByteString>();
    if (t.Kind() == TypeKind::Optional) out.nullableOf = t.Element();
    return out;
}

// ---- property lists, built once per type ----

std::mutex listsMutex;
// The map is created on first use and never deleted, so lists stay valid even while static objects
// are being destroyed. The caller must hold listsMutex, as ListFor does.
std::unordered_map<const void*, std::unique_ptr<std::vector<TransferProperty>>>& Lists() {
    static auto* m = new std::unordered_map<const void*, std::unique_ptr<std::vector<TransferProperty>>>();
    return *m;
}

// The accessors keep a pointer to each MemberDescriptor, so the storage behind type.Members() must
// live as long as the list, which is until the process ends.
std::vector<TransferProperty> BuildRecordProperties(const TypeDescriptor& type) {
    std::vector<TransferProperty> out;
    for (const MemberDescriptor& m : type.Members()) {
        if (!m.IsProperty()) continue;
        const MemberDescriptor* mp = &m;
        TransferProperty p;
        p.name = m.Name();
        p.type = TypeOfDescribed(m.Type());
        p.canRead = m.CanRead();
        p.canWrite = m.CanWrite();
        p.isStatic = m.IsStatic();
        p.get = [mp](const void* obj) -> TransferValue {
            Box b = mp->Get(obj);
            return ValueOf(mp->Type(), b.Get());
        };
        // The value is first stored into a scratch instance and handed to the member only when
        // that worked. A value of the wrong type therefore throws before obj is touched.
        p.set = [mp](void* obj, const TransferValue& v) {
            Box b = mp->Type().New();
            Store(mp->Type(), b.Get(), v, mp->Name());
            mp->Set(obj, b.Get());
        };
        out.push_back(std::move(p));
    }
    return out;
}

// protoc's C# property name of a field: underscores dropped, the next letter and the first
// letter upper-cased, a letter after a digit upper-cased.
std::string PropertyName(const std::string& field) {
    // user_id2x becomes UserId2X: the underscore is dropped and raises the i, and the 2 raises the
    // x. Two fields can end up with one name, as foo_bar and fooBar both give FooBar;
    // GetPropertyList then fails on the duplicate.
    std::string out;
    bool capNext = true;
    for (char c : field) {
        const auto u = static_cast<unsigned char>(c);
        if (std::islower(u)) {
            out += capNext ? static_cast<char>(std::toupper(u)) : c;
            capNext = false;
        } else if (std::isupper(u)) {
            out += c;
            capNext = false;
        } else if (std::isdigit(u)) {
            out += c;
            capNext = true;
        } else {
            capNext = true;
        }
    }
    return out;
}

// Null means that the field is an enum, a string, bytes or a message, which BuildMessageProperties
// tells apart itself.
const TypeDescriptor* ScalarType(gp::FieldDescriptor::CppType t) {
    switch (t) {
        case gp::FieldDescriptor::CPPTYPE_INT32: return &engine::TypeOf<int32_t>();
        case gp::FieldDescriptor::CPPTYPE_INT64: return &engine::TypeOf<int64_t>();
        case gp::FieldDescriptor::CPPTYPE_UINT32: return &engine::TypeOf<uint32_t>();
        case gp::FieldDescriptor::CPPTYPE_UINT64: return &engine::TypeOf<uint64_t>();
        case gp::FieldDescriptor::CPPTYPE_DOUBLE: return &engine::TypeOf<double>();
        case gp::FieldDescriptor::CPPTYPE_FLOAT: return &engine::TypeOf<float>();
        case gp::FieldDescriptor::CPPTYPE_BOOL: return &engine::TypeOf<bool>();
        default: return nullptr;
    }
}

// The accessors keep the raw field descriptor. It belongs to its descriptor pool, so the pool must
// outlive the list; the pool of generated messages lasts for the whole process.
std::vector<TransferProperty> BuildMessageProperties(const gp::Descriptor& d) {
    std::vector<TransferProperty> out;
    for (int i = 0; i < d.field_count(); ++i) {
        const gp::FieldDescriptor* f = d.field(i);
        TransferProperty p;
        p.name = PropertyName(f->name());
        p.canRead = true;
        p.get = [f](const void* obj) -> TransferValue {
            const auto& m = *static_cast<const gp::Message*>(obj);
            const gp::Reflection* r = m.GetReflection();
            switch (f->cpp_type()) {
                case gp::FieldDescriptor::CPPTYPE_INT32: return r->GetInt32(m, f);
                case gp::FieldDescriptor::CPPTYPE_INT64: return r->GetInt64(m, f);
                case gp::FieldDescriptor::CPPTYPE_UINT32: return r->GetUInt32(m, f);
                case gp::FieldDescriptor::CPPTYPE_UINT64: return r->GetUInt64(m, f);
                case gp::FieldDescriptor::CPPTYPE_DOUBLE: return r->GetDouble(m, f);
                case gp::FieldDescriptor::CPPTYPE_FLOAT: return r->GetFloat(m, f);
                case gp::FieldDescriptor::CPPTYPE_BOOL: return r->GetBool(m, f);
                // The raw number is read instead of the enumerator's descriptor, so a number
                // without a named enumerator passes through as well.
                case gp::FieldDescriptor::CPPTYPE_ENUM: return EnumNumber{r->GetEnumValue(m, f)};
                case gp::FieldDescriptor::CPPTYPE_STRING:
                    if (f->type() == gp::FieldDescriptor::TYPE_BYTES) return ByteString{r->GetString(m, f)};
                    return r->GetString(m, f);
                case gp::FieldDescriptor::CPPTYPE_MESSAGE:
                    // An unset field gives a MessageRef with a null message, not none; the setter
                    // below clears the destination on either. A set field is only referred to, so
                    // the value is valid just as long as the source message is unchanged.
                    if (!r->HasField(m, f)) return MessageRef{};
                    return MessageRef{&r->GetMessage(m, f)};
            }
            return std::monostate{};
        };
        // No pair can contain such a field: its id equals that of the same field only, and there
        // canWrite is still false. This matters because the getter above uses the singular
        // reflection calls, which protobuf does not allow on repeated fields.
        if (f->is_repeated()) {
            // Repeated and map fields: read-only, of a type nothing else has.
            p.type.id = f;
            p.type.name = "Repeated<" + f->full_name() + ">";
            out.push_back(std::move(p));
            continue;
        }
        // Scalars, text and bytes take the ids of the engine's own types, so an int32 field and an
        // int32 record member count as identical and pair without a special rule.
        if (const TypeDescriptor* scalar = ScalarType(f->cpp_type())) {
            p.type = TypeOfDescribed(*scalar);
        } else if (f->cpp_type() == gp::FieldDescriptor::CPPTYPE_ENUM) {
            // The id is the proto enum's descriptor and so differs from that of any record enum.
            // Such a field pairs with the same proto enum or, through IsSameType, with an int32.
            p.type.id = f->enum_type();
            p.type.isEnum = true;
            p.type.name = f->enum_type()->full_name();
        } else if (f->cpp_type() == gp::FieldDescriptor::CPPTYPE_STRING) {
            p.type = TypeOfDescribed(f->type() == gp::FieldDescriptor::TYPE_BYTES ? engine::TypeOf<ByteString>()
                                                                                  : engine::TypeOf<std::string>());
        } else {
            // A message field pairs only with a field of the same message type, which the CopyFrom
            // in the setter relies on.
            p.type.id = f->message_type();
            p.type.name = f->message_type()->full_name();
        }
        p.canWrite = true;
        // The name is captured as a copy because p is moved into the list right after this.
        p.set = [f, name = p.name](void* obj, const TransferValue& v) {
            auto& m = *static_cast<gp::Message*>(obj);
            const gp::Reflection* r = m.GetReflection();
            const auto bad = [&] { ThrowCannotTake(name, f->full_name()); };
            const auto number = [&]() -> int64_t {
                if (auto* e = std::get_if<EnumNumber>(&v)) return e->value;
                if (auto* x = std::get_if<int32_t>(&v)) return *x;
                if (std::holds_alternative<std::monostate>(v)) return 0;
                bad();
                return 0;
            };
            // The argument picks the expected type and is also the result for none. With
            // get(uint32_t{0}), none gives 0, a uint32_t 5 gives 5, and an int32_t 5 throws.
            const auto get = [&](auto zero) {
                using X = decltype(zero);
                if (std::holds_alternative<std::monostate>(v)) return zero;
                const X* x = std::get_if<X>(&v);
                if (!x) bad();
                return *x;
            };
            switch (f->cpp_type()) {
                case gp::FieldDescriptor::CPPTYPE_INT32: r->SetInt32(&m, f, static_cast<int32_t>(number())); break;
                case gp::FieldDescriptor::CPPTYPE_INT64: r->SetInt64(&m, f, get(int64_t{0})); break;
                case gp::FieldDescriptor::CPPTYPE_UINT32: r->SetUInt32(&m, f, get(uint32_t{0})); break;
                case gp::FieldDescriptor::CPPTYPE_UINT64: r->SetUInt64(&m, f, get(uint64_t{0})); break;
                case gp::FieldDescriptor::CPPTYPE_DOUBLE: r->SetDouble(&m, f, get(0.0)); break;
                case gp::FieldDescriptor::CPPTYPE_FLOAT: r->SetFloat(&m, f, get(0.0f)); break;
                case gp::FieldDescriptor::CPPTYPE_BOOL: r->SetBool(&m, f, get(false)); break;
                case gp::FieldDescriptor::CPPTYPE_ENUM: r->SetEnumValue(&m, f, static_cast<int>(number())); break;
                case gp::FieldDescriptor::CPPTYPE_STRING:
                    // Byte strings are taken as they are, whether the field is text or bytes; any
                    // other value must be a std::string or none.
                    if (auto* bs = std::get_if<ByteString>(&v))
                        r->SetString(&m, f, bs->bytes);
                    else
                        r->SetString(&m, f, get(std::string()));  // none becomes ""
                    break;
                case gp::FieldDescriptor::CPPTYPE_MESSAGE: {
                    const auto* ref = std::get_if<MessageRef>(&v);
                    if (!ref && !std::holds_alternative<std::monostate>(v)) bad();
                    // None and a null reference both leave the field unset, not present but empty.
                    // Otherwise the content is copied deeply, so the destination keeps no tie to
                    // the source.
                    if (!ref || !ref->message)
                        r->ClearField(&m, f);
                    else
                        r->MutableMessage(&m, f)->CopyFrom(*ref->message);
                    break;
                }
            }
        };
        out.push_back(std::move(p));
    }
    return out;
}

// Returns the list of a type, building it on the first request. The lock is held during the build,
// so build must not call ListFor itself: the mutex is not recursive. If build throws, the slot
// stays null and the next request tries again.
template <class Build>
const std::vector<TransferProperty>* ListFor(const void* identity, Build build) {
    std::lock_guard<std::mutex> lock(listsMutex);
    auto& slot = Lists()[identity];
    if (!slot) slot = std::make_unique<std::vector<TransferProperty>>(build());
    return slot.get();
}

// Created once and never destroyed, like the map of property lists.
Transfer::CacheMap& CacheStore() {
    static auto* c = new Transfer::CacheMap();
    return *c;
}

}  // namespace

// The descriptor comes from the message object itself, so a message passed as its base class still
// shows all fields of its real type.
Transfer::Side Transfer::MessageSide(const gp::Message& message) {
    const gp::Descriptor* d = message.GetDescriptor();
    return Side{d, ListFor(d, [d] { return BuildMessageProperties(*d); }), true, &message};
}

Transfer::Side Transfer::RecordSide(const TypeDescriptor& type, const void* obj) {
    // The runtime type and the address returned with it belong together: the accessors of the
    // derived type expect that address, which can differ from obj.
    const auto actual = type.RuntimeType(const_cast<void*>(obj));
    const TypeDescriptor* runtime = actual.first;
    return Side{runtime, ListFor(runtime, [runtime] { return BuildRecordProperties(*runtime); }), false, actual.second};
}

// Asked only when the ids differ. The byte rule works in one direction, so a byte array does not
// pair with a byte string. The rules do not combine either: an optional enum does not pair with an
// int32.
bool Transfer::IsSameType(const TransferType& fromType, const TransferType& toType) {
    if (fromType.isByteString && toType.isByteArray) return true;
    if (fromType.isEnum && toType.isInt32) return true;
    if (fromType.isInt32 && toType.isEnum) return true;
    if (fromType.nullableOf && fromType.nullableOf == toType.id) return true;
    if (toType.nullableOf && toType.nullableOf == fromType.id) return true;
    return false;
}

// The result refers into the cache, so ClearCache must not run while a transfer still walks the
// pairs.
const std::vector<PropertyPair>& Transfer::GetPropertyList(const Side& from, const Side& to) {
    const TypeTuple key{from.identity, to.identity};
    CacheMap& cache = CacheStore();
    if (const auto* found = cache.Find(key)) return *found;
    // Name maps first: a name that occurs twice fails here and nothing is cached.
    engine::Dictionary<std::string, const TransferProperty*> sourceByName, destinationByName;
    for (const auto& p : *from.properties) sourceByName.Add(p.name, &p);
    for (const auto& p : *to.properties) destinationByName.Add(p.name, &p);
    // The entry is made even if no property matches, so two unrelated types are compared once and
    // then found with an empty list.
    auto& pairs = *cache.TryEmplace(key).first;
    for (const auto& kv : destinationByName) {
        const TransferProperty* d = kv.second;
        if (!d->canWrite) continue;
        const TransferProperty* const* s = sourceByName.Find(kv.first);
        if (!s || !(*s)->canRead) continue;
        // Properties with equal names but incompatible types are passed over silently; the
        // destination keeps its value and no error is raised.
        if ((*s)->type.id != d->type.id && !IsSameType((*s)->type, d->type)) continue;
        pairs.push_back(PropertyPair{*s, d});
    }
    return pairs;
}

// Properties are written one by one without a rollback: if a getter or setter throws, those
// already written keep their new values. The addresses come from the sides, since a record's most
// derived object may not start at the address passed in.
void Transfer::AdaptUntyped(const Side& from, const void*, const Side& to, void*) {
    const auto& pairs = GetPropertyList(from, to);
    void* destination = const_cast<void*>(to.object);
    // The test reads i before lowering it, which suits an unsigned index: three pairs are visited
    // as 2, 1, 0, and an empty list is not entered.
    for (size_t i = pairs.size(); i-- > 0;) {
        const TransferProperty& s = *pairs[i][0];
        const TransferProperty& d = *pairs[i][1];
        TransferValue v = s.get(from.object);
        if (to.isMessage && s.type.isText && std::holds_alternative<std::monostate>(v)) v = std::string();
        d.set(destination, v);
    }
}

// Drops the pairings only. The property lists stay, so the next transfer pairs again without
// rebuilding them.
void Transfer::ClearCache() { CacheStore().Clear(); }

const Transfer::CacheMap& Transfer::Cache() { return CacheStore(); }

}  // namespace Com::Vantor::DataTransfer
