#pragma once
// DataSyncer: applies one change item (a dotted path, a value in MessagePack form, a delete flag)
// to a live data tree described by engine reflection descriptors.
//
// Each segment is read against the current object: a dictionary takes it as a key (converted from
// text to the key type), a list as a decimal position, a record as a member name or serializer
// text key. Missing records on the way are created; the final value is read into the existing
// object (observables keep their listeners). A value that is not exactly one well-formed
// MessagePack value is refused before the walk, so it changes nothing (a well-formed value of the
// wrong type still fails where it is read). Failures are DataSyncException naming the path; an
// unknown member logs an error naming the path and changes nothing.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "protocol/formatters/DataSyncInterfaces.h"
#include "engine/base/Exceptions.h"
#include "engine/base/Reflection.h"

namespace Vantor::DataSync::Runtime {

// A described object: its descriptor and address (none when value is null).
struct ObjectRef {
    const engine::TypeDescriptor* type = nullptr;
    void* value = nullptr;

    ObjectRef() = default;
    ObjectRef(const engine::TypeDescriptor* t, void* v) : type(t), value(v) {}
    template <class T>
    static ObjectRef Of(T& v) {
        return ObjectRef(&engine::TypeOf<T>(), &v);
    }
    bool IsNone() const noexcept { return value == nullptr; }
    template <class T>
    T* As() const noexcept {
        return (type && type->Is<T>()) ? static_cast<T*>(value) : nullptr;
    }
};

// An object passed on the way to the changed place, with the member it was reached through (none
// for the root and for objects reached by a key or a position).
struct ParentObject {
    ObjectRef obj;
    const engine::MemberDescriptor* memberInfo = nullptr;
};

// The parent list: the first entries in a block of its own (paths are a few segments deep), more
// on the heap; clearing keeps the storage.
class ParentList {
public:
    ParentList() = default;
    ParentList(const ParentList&) = delete;
    ParentList& operator=(const ParentList&) = delete;

    size_t size() const noexcept { return size_; }
    bool empty() const noexcept { return size_ == 0; }
    const ParentObject& operator[](size_t i) const noexcept { return data_[i]; }
    const ParentObject* begin() const noexcept { return data_; }
    const ParentObject* end() const noexcept { return data_ + size_; }
    void clear() noexcept { size_ = 0; }
    // Keeps the first n entries.
    void truncate(size_t n) noexcept { size_ = n < size_ ? n : size_; }
    // Room for n more entries after the last: written through the pointer, then kept by Extend.
    ParentObject* Reserve(size_t n) {
        if (capacity_ - size_ < n) Grow(size_ + n);
        return data_ + size_;
    }
    void Extend(size_t n) noexcept { size_ += n; }
    void push_back(ObjectRef obj, const engine::MemberDescriptor* memberInfo) {
        if (size_ == capacity_) Grow(size_ + 1);
        ParentObject& p = data_[size_++];  // field by field: no pair built and copied
        p.obj.type = obj.type;
        p.obj.value = obj.value;
        p.memberInfo = memberInfo;
    }

private:
    void Grow(size_t atLeast);

    static constexpr size_t kInline = 16;
    ParentObject inline_[kInline];
    std::unique_ptr<ParentObject[]> heap_;
    ParentObject* data_ = inline_;
    size_t size_ = 0;
    size_t capacity_ = kInline;
};

// A change item that could not be applied; the message names the path.
class DataSyncException : public engine::Exception {
public:
    DataSyncException(const std::string& path, const std::string& message)
        : engine::Exception("DataSync '" + path + "': " + message), path_(path) {}
    const char* TypeName() const noexcept override { return "DataSyncException"; }
    const std::string& Path() const noexcept { return path_; }

private:
    std::string path_;
};

class DataSyncer {
public:
    // Empties the parent list, applies the item when bytes is not empty, and returns the list
    // (one shared list, valid until the next call).
    static const ParentList& ExecuteSync(ObjectRef data, std::string_view pattern,
                                                        std::span<const uint8_t> bytes, bool isDelete);
    template <class T>
    static const ParentList& ExecuteSync(T& data, std::string_view pattern,
                                                        std::span<const uint8_t> bytes, bool isDelete) {
        return ExecuteSync(ObjectRef::Of(data), pattern, bytes, isDelete);
    }

    // False when obj is none or a segment names no member; DataSyncException when the value (not
    // read for a delete) is not exactly one well-formed value.
    static bool SetPropertyValue(ObjectRef obj, std::string_view propertyPath, std::span<const uint8_t> value,
                                 bool isDelete);
    // The object at the path (inside the live tree), or none.
    static ObjectRef GetPropertyValue(ObjectRef obj, std::string_view propertyPath);

    // Key and value types of a dictionary; ArgumentException for anything else.
    static std::pair<const engine::TypeDescriptor*, const engine::TypeDescriptor*> GetDictionaryKeyValueType(
        ObjectRef dictionaryObject);
    // Properties first, then fields, each in declaration order: by name or serializer text key.
    // Answered from a hash table of those texts built once per type.
    static const engine::MemberDescriptor* GetMemberInfo(const engine::TypeDescriptor& type,
                                                         std::string_view memberName);
    // A copy of the member's current value; none without an owner or a member.
    static engine::Box GetValue(ObjectRef obj, const engine::MemberDescriptor* member);
    // The member's declared type; none without a member.
    static const engine::TypeDescriptor* GetValueType(const engine::MemberDescriptor* member) noexcept;
    // A new instance (a reference type: a new object behind it), after its after-read hook.
    static engine::Box CreateNewValue(const engine::TypeDescriptor& type);

    static const ParentList& ParentObjects() noexcept { return parentObjects; }

    // Whether an item whose places all exist takes the lean pass (the default) before the general
    // walk; tests compare the two.
    static void UseFastWalk(bool on) noexcept { fastWalk = on; }

private:
    // SetPropertyValue past the lean pass (the value already checked).
    static bool GeneralWalk(ObjectRef obj, std::string_view propertyPath, std::span<const uint8_t> value,
                            bool isDelete);

    static inline ParentList parentObjects;
    static inline bool fastWalk = true;
};

}  // namespace Vantor::DataSync::Runtime
