#pragma once
// Readable names of C++ types: the full name ("ns::Foo", "Box<int>") and the simple name (the
// last component without namespace: "Foo"; for a template instantiation "Box").
#include <string>
#include <string_view>
#include <typeinfo>

namespace kit {

std::string DemangledName(const std::type_info& type);
// Last name component of a full name, outside template arguments.
std::string_view SimpleName(std::string_view fullName);
// Whether the full name is a template instantiation.
bool IsTemplateName(std::string_view fullName);

template <class T>
const std::string& FullTypeName() {
    static const std::string name = DemangledName(typeid(T));
    return name;
}
template <class T>
const std::string& SimpleTypeName() {
    static const std::string name(SimpleName(FullTypeName<T>()));
    return name;
}

}  // namespace kit
