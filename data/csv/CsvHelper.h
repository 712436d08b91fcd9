#pragma once
// Comma-separated tables read into records.
//
// The first line is the title row (after any comment lines starting with the note character);
// each further non-blank line becomes one record whose writable members are filled by column
// title (or WriteValueAttribute name), each cell converted by the converter registered for the
// member's type. A failure names the table line and column; no partial result is returned.
// Process-wide state, no locks: one read at a time.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "data/csv/CsvAttributes.h"
#include "engine/base/Reflection.h"

namespace CsvHandle {

enum class TextEncoding { UTF8, Unicode, BigEndianUnicode };

// The writable members of one record type and their column annotations.
struct Refect {
    explicit Refect(const engine::TypeDescriptor& type);
    const engine::TypeDescriptor* Type = nullptr;
    std::vector<const engine::MemberDescriptor*> Property;
    std::vector<WriteValueAttribute> PropertyName;
};

class CsvHelper {
public:
    template <class T>
    static std::vector<T> ReadContent(std::string_view content, char note) {
        std::vector<T> out;
        ReadInto(
            engine::TypeOf<T>(), content, note, &out,
            [](void* list) -> void* { return &static_cast<std::vector<T>*>(list)->emplace_back(); },
            [](void* list, size_t n) { static_cast<std::vector<T>*>(list)->reserve(n); });
        return out;
    }
    // Absent content: no records.
    template <class T>
    static std::vector<T> ReadContent(std::nullptr_t, char) {
        return {};
    }
    // The whole file in the given encoding (a byte order mark wins), then ReadContent.
    template <class T>
    static std::vector<T> ReadFile(const std::string& fullName, TextEncoding encoding, char note) {
        return ReadContent<T>(ReadAllText(fullName, encoding), note);
    }

    template <class T>
    static void RefectType() {
        RefectType(engine::TypeOf<T>());
    }
    static void RefectType(const engine::TypeDescriptor& typeT);
    static void RefectType(const std::vector<const engine::TypeDescriptor*>* typeT);

    // The comment lines of the latest read, split into cells; none without comment lines.
    static const std::optional<std::vector<std::vector<std::string>>>& LastFileTitleNote();

    // ---- steps, public for tests and tools ----
    static std::vector<std::string> ReadTitle(std::string_view titleStr);
    // The cells of one line; IndexOutOfRangeException-free: a quoted field left open fails with
    // FormatException.
    static std::vector<std::string> ReadLine(std::string_view line);
    static std::vector<std::string> SpiltArray(std::string_view val);
    static std::string DelESC(std::string_view str, char esc);
    static std::string GetStringByQueue(const std::vector<std::string>& queue, char esc, bool delSide);
    static const ICustomConvert* FindConverter(std::type_index type);
    static std::string ReadAllText(const std::string& path, TextEncoding encoding);

private:
    using AppendFn = void* (*)(void* list);
    using ReserveFn = void (*)(void* list, size_t n);
    static void ReadInto(const engine::TypeDescriptor& type, std::string_view content, char note, void* list,
                         AppendFn append, ReserveFn reserve);
};

}  // namespace CsvHandle
