#pragma once
// Transfer: copies values from one record into another by pairing their properties by name and
// compatible type. Records are described with engine reflection (members marked as properties
// take part: ENGINE_PROP, ENGINE_PROPERTY, or .AsProperty() on a static); protobuf messages show
// each singular field as a read-write property named in upper camel case (user_id -> UserId) and
// each repeated or map field as a read-only one.
//
// Types pair when identical or when: byte string -> byte array, enum <-> int32, nullable X <-> X.
// The pairing of two runtime types is worked out once and cached. Pairs are applied from the last
// destination property to the first; unpaired destination properties keep their values.
//
//   auto row = Transfer::Adapt<GroupRow>(groupMessage);
//   Transfer::Adapt(requestMessage, row);   // layers a second source into the same row
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "engine/base/Dictionary.h"
#include "engine/base/Exceptions.h"
#include "engine/base/Reflection.h"

namespace google::protobuf {
class Message;
class Descriptor;
}  // namespace google::protobuf

namespace Com::Vantor::DataTransfer {

// A protobuf bytes field as the transfer sees it (distinct from text and from byte arrays).
struct ByteString {
    std::string bytes;
    bool operator==(const ByteString&) const = default;
};

// The enumerator number of an enum value in flight.
struct EnumNumber {
    int64_t value = 0;
};

struct MessageRef {
    const google::protobuf::Message* message = nullptr;
};

// A property value between its getter and a setter; monostate is none (an empty nullable, an
// unset message field).
using TransferValue = std::variant<std::monostate, bool, int32_t, uint32_t, int64_t, uint64_t, float, double, std::string,
                                   ByteString, std::vector<uint8_t>, EnumNumber, MessageRef, engine::Box>;

// What the pairing rule knows of a property's type.
struct TransferType {
    const void* id = nullptr;          // identical types have the same id
    const void* nullableOf = nullptr;  // Nullable<X>: X's id
    bool isEnum = false;
    bool isInt32 = false;
    bool isText = false;
    bool isByteString = false;
    bool isByteArray = false;
    std::string name;
};

struct TransferProperty {
    std::string name;
    TransferType type;
    bool canRead = false;
    bool canWrite = false;
    bool isStatic = false;
    std::function<TransferValue(const void* obj)> get;
    std::function<void(void* obj, const TransferValue& value)> set;
};

struct TypeTuple {
    const void* Source = nullptr;
    const void* Destination = nullptr;
    bool Equals(const TypeTuple& o) const noexcept { return Source == o.Source && Destination == o.Destination; }
    bool operator==(const TypeTuple& o) const noexcept { return Equals(o); }
    bool operator!=(const TypeTuple& o) const noexcept { return !Equals(o); }
    // Source's hash shifted left by 16, Destination's low 16 bits or-ed in.
    int32_t GetHashCode() const noexcept;
};

using PropertyPair = std::vector<const TransferProperty*>;  // {source, destination}

}  // namespace Com::Vantor::DataTransfer

template <>
struct engine::Hash<Com::Vantor::DataTransfer::TypeTuple> {
    size_t operator()(const Com::Vantor::DataTransfer::TypeTuple& t) const noexcept {
        return static_cast<size_t>(static_cast<uint32_t>(t.GetHashCode()));
    }
};

namespace Com::Vantor::DataTransfer {

class Transfer {
public:
    using CacheMap = engine::Dictionary<TypeTuple, std::vector<PropertyPair>>;

    // A new TTo (parameterless constructor) with from copied into it.
    template <class TTo, class TFrom>
    static TTo Adapt(const TFrom& from) {
        TTo to{};
        Adapt(from, to);
        return to;
    }
    // Copies from into to (a message: message copy; otherwise common copy) and returns to.
    template <class TFrom, class TTo>
    static TTo& Adapt(const TFrom& from, TTo& to) {
        AdaptUntyped(SideOf(from), &from, SideOf(to), &to);
        return to;
    }
    // Pointer forms: a null source or destination is NullReferenceException before any write.
    template <class TFrom, class TTo>
    static TTo* Adapt(const TFrom* from, TTo* to) {
        if (!from || !to) throw engine::NullReferenceException();
        Adapt(*from, *to);
        return to;
    }
    template <class TFrom, class TTo>
    static TTo* Adapt(const std::shared_ptr<TFrom>& from, const std::shared_ptr<TTo>& to) {
        return Adapt(from.get(), to.get());
    }

    static void ClearCache();
    static const CacheMap& Cache();

    // The property list of a side (for inspection).
    struct Side {
        const void* identity = nullptr;
        const std::vector<TransferProperty>* properties = nullptr;
        bool isMessage = false;
        const void* object = nullptr;  // the most derived object (records) or the message
    };
    template <class T>
    static Side SideOf(const T& obj) {
        if constexpr (std::is_base_of_v<google::protobuf::Message, T>) {
            return MessageSide(static_cast<const google::protobuf::Message&>(obj));
        } else {
            return RecordSide(engine::TypeOf<T>(), &obj);
        }
    }

    static bool IsSameType(const TransferType& fromType, const TransferType& toType);

private:
    static Side MessageSide(const google::protobuf::Message& message);
    static Side RecordSide(const engine::TypeDescriptor& type, const void* obj);
    static void AdaptUntyped(const Side& from, const void* fromObj, const Side& to, void* toObj);
    static const std::vector<PropertyPair>& GetPropertyList(const Side& from, const Side& to);
};

}  // namespace Com::Vantor::DataTransfer
