#include "data/csv/CsvHelper.h"

#include <cstring>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <unordered_map>

#include "engine/base/Exceptions.h"
#include "engine/base/Number.h"
#include "engine/base/Text.h"

namespace CsvHandle {

namespace {

using engine::TypeDescriptor;
using engine::TypeKind;

// ---- converter registry: built once ----

struct Registry {
    std::vector<std::unique_ptr<ICustomConvert>> owned;
    std::unordered_map<std::type_index, std::pair<const ICustomConvert*, bool>> byType;  // converter, can replace

    template <class C>
    void Add() {
        auto c = std::make_unique<C>();
        const CustomConvertAttribute attr = C::Attribute();
        for (const std::type_index& t : attr.Types) {
            auto it = byType.find(t);
            if (it == byType.end()) byType.emplace(t, std::make_pair(c.get(), attr.CanReplace));
            else if (!it->second.second && attr.CanReplace) it->second = {c.get(), attr.CanReplace};
        }
        owned.push_back(std::move(c));
    }
};

const Registry& Converters() {
    static const Registry* registry = [] {
        auto* r = new Registry();
        r->Add<BaseTypeConvert>();
        return r;
    }();
    return *registry;
}

struct State {
    std::unordered_map<std::type_index, std::unique_ptr<Refect>> refects;
    std::optional<std::vector<std::vector<std::string>>> lastNote;
};

State& Shared() {
    static State* s = new State();
    return *s;
}

const Refect& RefectOf(const TypeDescriptor& type) {
    auto& map = Shared().refects;
    auto it = map.find(type.Id());
    if (it == map.end()) it = map.emplace(type.Id(), std::make_unique<Refect>(type)).first;
    return *it->second;
}

bool IsAsciiSpace(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// White space removed at both ends (Unicode white space through the text kit when needed).
std::string_view TrimView(std::string_view s, std::string& scratch) {
    while (!s.empty() && IsAsciiSpace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && IsAsciiSpace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    if (!s.empty() && (static_cast<unsigned char>(s.front()) >= 0x80 || static_cast<unsigned char>(s.back()) >= 0x80)) {
        scratch = engine::text::Trim(s);
        return scratch;
    }
    return s;
}

// DelESC into out; returns a view of the result (of s itself when it holds no escape).
std::string_view Unescape(std::string_view s, char esc, std::string& out) {
    if (s.find(esc) == std::string_view::npos) return s;
    out.clear();
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == esc) {
            if (++i < s.size()) out.push_back(s[i]);  // a trailing lone escape is dropped
        } else {
            out.push_back(s[i]);
        }
    }
    return out;
}

// Rethrows e's kind with a message that names where it happened.
[[noreturn]] void Rethrow(const std::exception& e, const std::string& where) {
    const std::string message = where + ": " + e.what();
    if (dynamic_cast<const engine::OverflowException*>(&e)) throw engine::OverflowException(message);
    if (dynamic_cast<const engine::IndexOutOfRangeException*>(&e)) throw engine::IndexOutOfRangeException(message);
    if (dynamic_cast<const engine::ArgumentException*>(&e)) throw engine::ArgumentException(message);
    throw engine::FormatException(message);
}

void StoreDefault(const TypeDescriptor& type, void* out) {
    switch (type.Kind()) {
        case TypeKind::Bool: *static_cast<bool*>(out) = false; return;
        case TypeKind::Int8: case TypeKind::UInt8: std::memset(out, 0, 1); return;
        case TypeKind::Int16: case TypeKind::UInt16: std::memset(out, 0, 2); return;
        case TypeKind::Int32: case TypeKind::UInt32: std::memset(out, 0, 4); return;
        case TypeKind::Int64: case TypeKind::UInt64: std::memset(out, 0, 8); return;
        case TypeKind::Float: *static_cast<float*>(out) = 0.0f; return;
        case TypeKind::Double: *static_cast<double*>(out) = 0.0; return;
        case TypeKind::String: static_cast<std::string*>(out)->clear(); return;
        case TypeKind::Enum: type.EnumFromInt(out, 0); return;
        case TypeKind::Optional: case TypeKind::SharedPtr: type.Nullable()->Reset(out); return;
        case TypeKind::List: type.List()->Clear(out); return;
        default: {
            engine::Box fresh = type.New();
            type.Copy(out, fresh.Get());
        }
    }
}

const ICustomConvert* ConverterFor(const TypeDescriptor& type) {
    if (type.Kind() == TypeKind::Enum) return CsvHelper::FindConverter(std::type_index(typeid(EnumBaseType)));
    return CsvHelper::FindConverter(type.Id());
}

struct Scratch {
    std::string unescaped, trimmed, element;
    std::vector<std::string> elements;
};

// Converts text into out (an instance of type); false when the converter gives none.
bool Convert(const ICustomConvert& c, const TypeDescriptor& type, std::string_view text, void* out) {
    if (type.Kind() == TypeKind::Optional) {
        const TypeDescriptor& target = type.Nullable()->TargetType();
        engine::Box value = target.New();
        if (!c.ParseInto(target, text, value.Get())) return false;
        type.Nullable()->SetValue(out, value.Get());
        return true;
    }
    return c.ParseInto(type, text, out);
}

void SetValue(const engine::MemberDescriptor* info, void* obj, std::string_view val, Scratch& s) {
    if (!info) return;
    const TypeDescriptor& type = info->Type();
    void* target = info->Address(obj);
    engine::Box temp;
    if (!target) {
        temp = type.New();
        target = temp.Get();
    }
    if (type.Kind() == TypeKind::List && type.Element()->Kind() != TypeKind::UInt8) {
        const TypeDescriptor& element = *type.Element();
        const engine::ListView& list = *type.List();
        s.elements = CsvHelper::SpiltArray(val);
        list.Clear(target);
        const ICustomConvert* c = ConverterFor(element);
        for (const std::string& e : s.elements) {
            void* slot = list.Append(target);
            if (!c) continue;
            try {
                if (!c->ParseInto(element, TrimView(e, s.trimmed), slot)) StoreDefault(element, slot);
            } catch (const engine::Exception&) {
                StoreDefault(element, slot);  // one bad element stays at its default
            }
        }
    } else {
        const TypeDescriptor& key = type.Kind() == TypeKind::Optional ? type.Nullable()->TargetType() : type;
        const ICustomConvert* c = ConverterFor(key);
        if (!c) return;
        const std::string_view text = TrimView(Unescape(val, '\\', s.unescaped), s.trimmed);
        bool has = false;
        try {
            has = Convert(*c, type, text, target);
        } catch (const engine::InvalidCastException&) {
            has = false;
        }
        if (!has) StoreDefault(type, target);
    }
    if (temp) info->Set(obj, temp.Get());
}

// Splits at commas into out[0..n) and returns n. A piece starting with a double quote opens a
// quoted field that closes on a piece ending with one; `open` tells whether one stayed open.
size_t SplitRow(std::string_view line, std::vector<std::string>& out, bool& open) {
    size_t n = 0;
    auto cell = [&]() -> std::string& {
        if (n == out.size()) out.emplace_back();
        return out[n++];
    };
    std::string tmp;
    auto close = [&](size_t from, size_t to) {
        const std::string_view inner = line.substr(from + 1, to - from - 2);
        cell().assign(Unescape(inner, '"', tmp));
    };
    open = false;
    size_t start = 0, fieldStart = 0;
    while (true) {
        const size_t comma = line.find(',', start);
        const size_t end = comma == std::string_view::npos ? line.size() : comma;
        const std::string_view piece = line.substr(start, end - start);
        if (!open) {
            if (!piece.empty() && piece.front() == '"') {
                fieldStart = start;
                if (piece.size() >= 2 && piece.back() == '"') close(fieldStart, end);
                else open = true;
            } else {
                cell().assign(piece);
            }
        } else if (!piece.empty() && piece.back() == '"') {
            close(fieldStart, end);
            open = false;
        }
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return n;
}

}  // namespace

Refect::Refect(const TypeDescriptor& type) : Type(&type) {
    for (const engine::MemberDescriptor& m : type.Members()) {
        if (m.IsStatic() || !m.CanWrite() || m.Attribute<NonWriteValueAttribute>()) continue;
        Property.push_back(&m);
        for (const WriteValueAttribute* a : m.Attrs().FindAll<WriteValueAttribute>()) {
            WriteValueAttribute copy = *a;
            copy.m_property = &m;
            PropertyName.push_back(std::move(copy));
        }
    }
}

const ICustomConvert* CsvHelper::FindConverter(std::type_index type) {
    const auto& map = Converters().byType;
    auto it = map.find(type);
    return it == map.end() ? nullptr : it->second.first;
}

void CsvHelper::RefectType(const TypeDescriptor& typeT) { RefectOf(typeT); }

void CsvHelper::RefectType(const std::vector<const TypeDescriptor*>* typeT) {
    if (!typeT) return;
    for (const TypeDescriptor* t : *typeT)
        if (t) RefectOf(*t);
}

const std::optional<std::vector<std::vector<std::string>>>& CsvHelper::LastFileTitleNote() {
    return Shared().lastNote;
}

std::vector<std::string> CsvHelper::ReadTitle(std::string_view titleStr) {
    std::string scratch;
    return engine::text::Split(TrimView(titleStr, scratch), U',');
}

std::vector<std::string> CsvHelper::ReadLine(std::string_view line) {
    std::vector<std::string> cells;
    bool open = false;
    const size_t n = SplitRow(line, cells, open);
    cells.resize(n);
    if (open) throw engine::FormatException("A quoted field is not closed at the end of the line.");
    return cells;
}

std::string CsvHelper::DelESC(std::string_view str, char esc) {
    std::string out;
    return std::string(Unescape(str, esc, out));
}

std::string CsvHelper::GetStringByQueue(const std::vector<std::string>& queue, char esc, bool delSide) {
    if (queue.empty()) return {};
    std::string s = engine::text::Join(std::string_view(&esc, 1), queue);
    if (delSide) s = s.size() >= 2 ? s.substr(1, s.size() - 2) : std::string();
    return s;
}

std::vector<std::string> CsvHelper::SpiltArray(std::string_view val) {
    std::vector<std::string> out;
    if (val.empty()) return out;
    std::vector<std::string> pending;
    std::string tmp;
    size_t start = 0;
    while (true) {
        const size_t comma = val.find(',', start);
        const size_t end = comma == std::string_view::npos ? val.size() : comma;
        std::string_view piece = val.substr(start, end - start);
        size_t backslashes = 0;
        for (char ch : piece) backslashes += ch == '\\';
        if (backslashes % 2 == 1) {
            pending.emplace_back(piece.substr(0, piece.size() - 1));
        } else if (pending.empty()) {
            out.emplace_back(Unescape(piece, '\\', tmp));
        } else {
            pending.emplace_back(piece);
            out.emplace_back(Unescape(GetStringByQueue(pending, ',', false), '\\', tmp));
            pending.clear();
        }
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return out;
}

void CsvHelper::ReadInto(const TypeDescriptor& type, std::string_view content, char note, void* list,
                         AppendFn append) {
    const Refect& refect = RefectOf(type);
    State& state = Shared();
    state.lastNote.reset();

    // Lines: split at LF and CR, empty pieces dropped; each keeps its 1-based line number.
    size_t pos = 0;
    int lineNo = 1;
    auto nextLine = [&](std::string_view& line, int& number) -> bool {
        while (pos < content.size()) {
            const size_t end = content.find_first_of("\r\n", pos);
            const size_t stop = end == std::string_view::npos ? content.size() : end;
            line = content.substr(pos, stop - pos);
            number = lineNo;
            pos = stop;
            if (pos < content.size()) {
                if (content[pos] == '\r' && pos + 1 < content.size() && content[pos + 1] == '\n') ++pos;
                ++pos;
                ++lineNo;
            }
            if (!line.empty()) return true;
        }
        return false;
    };

    std::string_view line;
    int number = 0;
    bool have = nextLine(line, number);
    std::vector<std::string> cells;
    bool open = false;
    while (have) {
        if (line.size() == 1 && line[0] == '"')
            throw engine::IndexOutOfRangeException("Table line " + std::to_string(number) +
                                                   ": a lone double quote where a comment or the title belongs.");
        const bool comment = line[0] == note || (line[0] == '"' && line[1] == note);
        if (!comment) break;
        if (!state.lastNote) state.lastNote.emplace();
        const size_t n = SplitRow(line, cells, open);
        state.lastNote->emplace_back(cells.begin(), cells.begin() + static_cast<std::ptrdiff_t>(n));
        have = nextLine(line, number);
    }
    if (!have) throw engine::IndexOutOfRangeException("The table has no title line.");

    const std::vector<std::string> titles = ReadTitle(line);
    std::vector<const engine::MemberDescriptor*> columns(titles.size(), nullptr);
    for (size_t i = 0; i < titles.size(); ++i) {
        for (const WriteValueAttribute& a : refect.PropertyName)
            if (a.m_name == titles[i]) {
                columns[i] = a.m_property;
                break;
            }
        if (columns[i]) continue;
        for (const engine::MemberDescriptor* m : refect.Property)
            if (m->Name() == titles[i]) {
                columns[i] = m;
                break;
            }
    }

    Scratch scratch;
    while (nextLine(line, number)) {
        const size_t n = SplitRow(line, cells, open);
        if (open)
            throw engine::FormatException("Table line " + std::to_string(number) +
                                          ": a quoted field is not closed at the end of the line.");
        void* record = append(list);
        for (size_t i = 0; i < columns.size(); ++i) {
            auto where = [&] {
                return "Table line " + std::to_string(number) + ", column " + std::to_string(i + 1) + " ('" +
                       titles[i] + "')";
            };
            if (i >= n) throw engine::IndexOutOfRangeException(where() + ": the row has only " + std::to_string(n) + " cells.");
            try {
                SetValue(columns[i], record, cells[i], scratch);
            } catch (const engine::Exception& e) {
                Rethrow(e, where());
            }
        }
    }
}

std::string CsvHelper::ReadAllText(const std::string& path, TextEncoding encoding) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw engine::IOException("Could not open the table file '" + path + "'.");
    std::ostringstream buffer;
    buffer << in.rdbuf();
    std::string bytes = buffer.str();
    auto fromUtf16 = [](std::string_view b, bool bigEndian) {
        std::u16string units;
        units.reserve(b.size() / 2);
        for (size_t i = 0; i + 1 < b.size(); i += 2) {
            const auto hi = static_cast<unsigned char>(b[bigEndian ? i : i + 1]);
            const auto lo = static_cast<unsigned char>(b[bigEndian ? i + 1 : i]);
            units.push_back(static_cast<char16_t>((hi << 8) | lo));
        }
        return engine::text::ToUtf8(units);
    };
    if (bytes.size() >= 3 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) return bytes.substr(3);
    if (bytes.size() >= 2 && bytes.compare(0, 2, "\xFF\xFE") == 0) return fromUtf16(std::string_view(bytes).substr(2), false);
    if (bytes.size() >= 2 && bytes.compare(0, 2, "\xFE\xFF") == 0) return fromUtf16(std::string_view(bytes).substr(2), true);
    switch (encoding) {
        case TextEncoding::Unicode: return fromUtf16(bytes, false);
        case TextEncoding::BigEndianUnicode: return fromUtf16(bytes, true);
        case TextEncoding::UTF8: break;
    }
    return engine::text::SanitizeUtf8(bytes);
}

}  // namespace CsvHandle
