#pragma once
// Member annotations and the converter interface of the table reader.
//
//   struct Hero { int32_t id = 0; std::string title; int32_t cache = 0; };
//   ENGINE_REFLECT(Hero, ENGINE_FIELD(id),
//                  ENGINE_FIELD(title).Attr(CsvHandle::WriteValueAttribute("name")),
//                  ENGINE_FIELD(cache).Attr(CsvHandle::NonWriteValueAttribute()))
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/base/Reflection.h"

namespace CsvHandle {

// The member takes its values from the column titled m_name.
struct WriteValueAttribute : engine::Attribute {
    explicit WriteValueAttribute(std::string name) : m_name(std::move(name)) {}
    std::string m_name;
    const engine::MemberDescriptor* m_property = nullptr;  // set by Refect
};

// The member is never filled from a table.
struct NonWriteValueAttribute : engine::Attribute {};

// Stands for every enumeration in the converter registry.
struct EnumBaseType {};

// The types a converter serves; CanReplace lets it take a type another converter claimed first.
struct CustomConvertAttribute {
    explicit CustomConvertAttribute(std::vector<std::type_index> types) : Types(std::move(types)) {}
    CustomConvertAttribute(bool canReplace, std::vector<std::type_index> types)
        : Types(std::move(types)), CanReplace(canReplace) {}
    std::vector<std::type_index> Types;
    bool CanReplace = false;
};

class ICustomConvert {
public:
    virtual ~ICustomConvert() = default;
    // The cell converted to infoPropertyType, or an empty box for none.
    virtual engine::Box Parse(const engine::TypeDescriptor& infoPropertyType, std::string_view csvStr) const = 0;
    // Parses into out (an instance of infoPropertyType); false for none. The default goes
    // through Parse.
    virtual bool ParseInto(const engine::TypeDescriptor& infoPropertyType, std::string_view csvStr, void* out) const {
        engine::Box b = Parse(infoPropertyType, csvStr);
        if (!b) return false;
        infoPropertyType.Copy(out, b.Get());
        return true;
    }
};

// The client's converter: integers, floats, text, character (char16_t), bool and enumerations,
// parsed in the invariant culture.
class BaseTypeConvert : public ICustomConvert {
public:
    static CustomConvertAttribute Attribute();
    engine::Box Parse(const engine::TypeDescriptor& infoPropertyType, std::string_view csvStr) const override;
    bool ParseInto(const engine::TypeDescriptor& infoPropertyType, std::string_view csvStr, void* out) const override;
};

}  // namespace CsvHandle
