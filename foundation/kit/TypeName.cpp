/*
 * Turns a type_info into readable text and cuts names down to their last component. SimpleName
 * returns a view into its argument, so the caller must keep that text alive.
 */
#include "foundation/kit/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace kit {

std::string DemangledName(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle allocates its result with malloc, hence std::free; when it fails, the raw
    // type.name() is used.
    std::unique_ptr<char, void (*)(void*)> out(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    std::string name = (status == 0 && out) ? std::string(out.get()) : std::string(type.name());
    // Structs and classes read the same; drop the elaborated prefixes some ABIs add.
    for (std::string_view prefix : {"struct ", "class "})
        if (name.rfind(prefix, 0) == 0) name.erase(0, prefix.size());
    return name;
}

// Only a :: outside angle brackets moves the start: "ns::Box<a::B>" gives start 4 and end 7, so
// "Box".
std::string_view SimpleName(std::string_view fullName) {
    int depth = 0;
    size_t start = 0;
    size_t end = fullName.size();
    for (size_t i = 0; i < fullName.size(); ++i) {
        char c = fullName[i];
        if (c == '<') {
            if (depth == 0) end = i;
            ++depth;
        } else if (c == '>') {
            --depth;
        } else if (depth == 0 && c == ':' && i + 1 < fullName.size() && fullName[i + 1] == ':') {
            start = i + 2;
            end = fullName.size();
            ++i;
        }
    }
    if (end < start) end = fullName.size();
    return fullName.substr(start, end - start);
}

bool IsTemplateName(std::string_view fullName) { return fullName.find('<') != std::string_view::npos; }

}  // namespace kit
