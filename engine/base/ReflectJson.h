#pragma once
// JSON form of described values, written only against the type descriptors.
//   records       objects of their stored instance members, by member name, in member order
//   numbers, bool, text   JSON scalars; bytes (and strings marked AsBytes) a Base64 text;
//   enums their number
//   lists         arrays; dictionaries objects keyed by the key's text
//   optional / shared_ptr   null when empty, else the value (a record by its runtime type)
// FromJson reads into an existing value: members absent from the JSON keep their values, unknown
// JSON members are ignored, lists and dictionaries are replaced, records held by shared_ptr are
// reused when present. A value of the wrong JSON kind, a number out of range or nesting deeper
// than 128 is FormatException naming the path.
#include <nlohmann/json.hpp>

#include "engine/base/Reflection.h"

namespace engine {

nlohmann::ordered_json ToJson(const void* value, const TypeDescriptor& type);
void FromJson(const nlohmann::ordered_json& json, void* value, const TypeDescriptor& type);

// Document mode: as FromJson, but a member whose exact key is absent takes the first key equal
// to its name ignoring ASCII case (configuration documents).
void FromJsonDocument(const nlohmann::ordered_json& json, void* value, const TypeDescriptor& type);

template <class T>
nlohmann::ordered_json ToJson(const T& value) {
    return ToJson(&value, TypeOf<T>());
}
template <class T>
void FromJson(const nlohmann::ordered_json& json, T& value) {
    FromJson(json, &value, TypeOf<T>());
}

template <class T>
void FromJsonDocument(const nlohmann::ordered_json& json, T& value) {
    FromJsonDocument(json, &value, TypeOf<T>());
}

}  // namespace engine
