#pragma once
// Configuration documents and the local store's JSON, bound through the type descriptors.
//
// Reading a document into a record: a JSON key names a member by its JSON key (the member name,
// or a JsonKeyAttribute) exactly, else ignoring case; members marked Ignore are never read;
// absent keys keep what the constructor gave; nested records and dictionary values are filled in
// place; lists and sets are added to, members marked JsonReplaceAttribute (fixed arrays) replaced;
// dictionary keys are decimal text (enum keys too); enums are their numbers; an observable
// property is {"Value": x}; protocol messages are objects of their upper-camel field names. A
// record implementing IDocumentAfterRead is told once its members are read. The wrong JSON kind,
// a number out of range or nesting deeper than 128 is engine::FormatException naming the path.
//
// Writing keeps declaration order and leaves out ignored members; a record with a
// JsonWriteOnlyAttribute writes only the members it lists.
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/base/Reflection.h"

namespace google::protobuf {
class Message;
}

namespace protocol {

// The key a document uses for a member, where it is not the member's name.
struct JsonKeyAttribute : engine::Attribute {
    std::string key;
    explicit JsonKeyAttribute(std::string k) : key(std::move(k)) {}
};
// A list member that a document replaces instead of adding to.
struct JsonReplaceAttribute : engine::Attribute {};
// The only members a record writes.
struct JsonWriteOnlyAttribute : engine::Attribute {
    std::vector<std::string> members;
    explicit JsonWriteOnlyAttribute(std::vector<std::string> m) : members(std::move(m)) {}
};

// Records with maps derived from what a document gave.
class IDocumentAfterRead {
public:
    virtual void OnAfterDocumentRead() = 0;

protected:
    ~IDocumentAfterRead() = default;
};

// Protocol message types that documents hold (read and written through protobuf reflection).
void RegisterDocumentMessage(std::type_index type, google::protobuf::Message* (*access)(void*));
template <class M>
void RegisterDocumentMessage() {
    RegisterDocumentMessage(std::type_index(typeid(M)), [](void* p) -> google::protobuf::Message* { return static_cast<M*>(p); });
}

void ReadDocument(const nlohmann::ordered_json& json, void* value, const engine::TypeDescriptor& type);
nlohmann::ordered_json WriteDocument(const void* value, const engine::TypeDescriptor& type);

template <class T>
void ReadDocument(const nlohmann::ordered_json& json, T& value) {
    ReadDocument(json, &value, engine::TypeOf<T>());
}
template <class T>
nlohmann::ordered_json WriteDocument(const T& value) {
    return WriteDocument(&value, engine::TypeOf<T>());
}

// A root record from a document's text; a text that is not JSON, not an object or not of the
// record's shape is logged (with the document name) and gives null.
bool ParseDocument(std::string_view name, std::string_view text, void* value, const engine::TypeDescriptor& type);
template <class T>
std::shared_ptr<T> LoadDocument(std::string_view name, std::string_view text) {
    auto value = std::make_shared<T>();
    if (!ParseDocument(name, text, value.get(), engine::TypeOf<T>())) return nullptr;
    return value;
}

}  // namespace protocol
