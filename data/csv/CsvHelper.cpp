#include "data/csv/CsvHelper.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <unordered_map>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/base/Exceptions.h"
#include "engine/base/Number.h"
#include "engine/base/Text.h"
#include "data/csv/PlainNumbers.h"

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

// High bit of each byte of word that equals the byte repeated in `pattern` (exact: no false hits).
inline uint64_t ByteHits(uint64_t word, uint64_t pattern) {
    constexpr uint64_t low7 = 0x7F7F7F7F7F7F7F7Full;
    const uint64_t t = word ^ pattern;
    return ~(((t & low7) + low7) | t | low7);
}

// Whether s holds c; cells are short: eight bytes at a time beats both memchr and a byte loop.
[[gnu::always_inline]] inline bool Contains(std::string_view s, char c) {
    const uint64_t pattern = 0x0101010101010101ull * static_cast<unsigned char>(c);
    size_t i = 0;
    for (; i + 8 <= s.size(); i += 8) {
        uint64_t word;
        std::memcpy(&word, s.data() + i, 8);
        if (ByteHits(word, pattern)) return true;
    }
    if (i == s.size()) return false;
    if (i >= 8) {  // the last eight bytes, overlapping the words already seen
        uint64_t word;
        std::memcpy(&word, s.data() + s.size() - 8, 8);
        return ByteHits(word, pattern) != 0;
    }
    for (; i < s.size(); ++i)
        if (s[i] == c) return true;
    return false;
}

// DelESC into out; returns a view of the result (of s itself when it holds no escape).
std::string_view Unescape(std::string_view s, char esc, std::string& out) {
    if (!Contains(s, esc)) return s;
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
    std::string unescaped, trimmed, buffer;
    std::vector<std::string> elements;
    std::vector<std::string_view> views;
};

// The array grammar of one cell, as the general way reads it: element i is views[i] (views: room
// for val.size() + 1). Pieces run between commas; a piece with an odd number of backslashes
// loses its last byte and joins the next piece by a comma (dropped at the end); each element is
// then unescaped. A piece that is a whole element without an escape is a view of val; the other
// elements are written into buf (room for val.size() bytes). Returns the number of elements.
size_t SplitShortElements(std::string_view val, char* buf, std::string_view* views);

size_t SplitElements(std::string_view val, char* buf, std::string_view* views) {
    if (val.empty()) return 0;
    if (val.size() <= 64) return SplitShortElements(val, buf, views);
    const char* p = val.data();
    const char* const end = p + val.size();
    size_t n = 0;
    char* w = buf;            // the joined element being built in buf
    char* element = nullptr;  // its start, or null when none is pending
    size_t escapes = 0;       // backslashes in [element, w)
    for (;;) {
        const char* const piece = p;
        size_t count = 0;
        for (; p < end && *p != ','; ++p) count += *p == '\\';
        if (!element && count == 0) {
            views[n++] = std::string_view(piece, static_cast<size_t>(p - piece));
        } else {
            if (!element) element = w;
            std::memcpy(w, piece, static_cast<size_t>(p - piece));
            w += p - piece;
            escapes += count;
            if (count % 2 == 1) {
                if (p == end) return n;  // still joining at the end: dropped
                escapes -= w[-1] == '\\';
                w[-1] = ',';  // the piece's last byte gives way to the joining comma
                ++p;
                continue;
            }
            char* o = w;
            if (escapes) {
                o = element;
                for (const char* r = element; r < w; ++r) {
                    if (*r == '\\' && ++r == w) break;  // a trailing lone escape is dropped
                    *o++ = *r;
                }
            }
            views[n++] = std::string_view(element, static_cast<size_t>(o - element));
            w = o;
            element = nullptr;
            escapes = 0;
        }
        if (p == end) return n;
        ++p;
    }
}

// Bits k set where p[k] is a comma and where it is a backslash, for the n <= 64 bytes of p.
inline void ListMasks(const char* p, size_t n, uint64_t& commas, uint64_t& escapes) {
    alignas(16) char block[64] = {};
    std::memcpy(block, p, n);
#if defined(__SSE2__)
    const __m128i comma = _mm_set1_epi8(','), escape = _mm_set1_epi8('\\');
    uint64_t c = 0, e = 0;
#pragma GCC unroll 4  // each lane shifted by a constant
    for (int i = 0; i < 4; ++i) {
        const __m128i v = _mm_load_si128(reinterpret_cast<const __m128i*>(block + 16 * i));
        c |= static_cast<uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, comma)))) << (16 * i);
        e |= static_cast<uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, escape)))) << (16 * i);
    }
#else
    uint64_t c = 0, e = 0;
    for (size_t i = 0; i < 64; ++i) {
        c |= static_cast<uint64_t>(block[i] == ',') << i;
        e |= static_cast<uint64_t>(block[i] == '\\') << i;
    }
#endif
    const uint64_t keep = n == 64 ? ~uint64_t{0} : ~(~uint64_t{0} << n);
    commas = c & keep;
    escapes = e & keep;
}

// SplitElements for a cell of 1 to 64 bytes: the same grammar, each piece's end and backslash
// count taken from bit masks instead of a byte loop.
size_t SplitShortElements(std::string_view val, char* buf, std::string_view* views) {
    const char* const p = val.data();
    const size_t len = val.size();
    uint64_t commas, escapeBits;
    ListMasks(p, len, commas, escapeBits);
    size_t n = 0, s = 0;
    char* w = buf;            // the joined element being built in buf
    char* element = nullptr;  // its start, or null when none is pending
    size_t escapes = 0;       // backslashes in [element, w)
    for (;;) {
        const size_t c = commas ? static_cast<size_t>(std::countr_zero(commas)) : len;
        commas &= commas - 1;
        const uint64_t below = c >= 64 ? ~uint64_t{0} : ~(~uint64_t{0} << c);
        size_t count = 0;  // few backslashes per piece: no popcount instruction on the base target
        for (uint64_t m = escapeBits & below; m; m &= m - 1) ++count;
        escapeBits &= ~below;
        const char* const piece = p + s;
        const size_t size = c - s;
        if (!element && count == 0) {
            views[n++] = std::string_view(piece, size);
        } else {
            if (!element) element = w;
            std::memcpy(w, piece, size);
            w += size;
            escapes += count;
            if (count % 2 == 1) {
                if (c == len) return n;  // still joining at the end: dropped
                escapes -= w[-1] == '\\';
                w[-1] = ',';  // the piece's last byte gives way to the joining comma
                s = c + 1;
                continue;
            }
            char* o = w;
            if (escapes) {
                o = element;
                for (const char* r = element; r < w; ++r) {
                    if (*r == '\\' && ++r == w) break;  // a trailing lone escape is dropped
                    *o++ = *r;
                }
            }
            views[n++] = std::string_view(element, static_cast<size_t>(o - element));
            w = o;
            element = nullptr;
            escapes = 0;
        }
        if (c == len) return n;
        s = c + 1;
    }
}

// The array grammar of one cell into out[0..n); returns n (strings reused across calls).
size_t SplitArrayInto(std::string_view val, std::vector<std::string>& out, Scratch& s) {
    if (s.buffer.size() < val.size()) s.buffer.resize(val.size());
    if (s.views.size() <= val.size()) s.views.resize(val.size() + 1);
    const size_t n = SplitElements(val, s.buffer.data(), s.views.data());
    if (out.size() < n) out.resize(n);
    for (size_t i = 0; i < n; ++i) out[i].assign(s.views[i]);
    return n;
}

// How one column fills its member, worked out once per read.
struct ColumnPlan {
    enum class Mode : uint8_t { Ignore, Single, Optional, List };
    const engine::MemberDescriptor* member = nullptr;
    std::ptrdiff_t offset = -1;  // the member's byte offset in the record when held directly, else -1
    Mode mode = Mode::Ignore;
    const TypeDescriptor* type = nullptr;   // the member's type
    const TypeDescriptor* value = nullptr;  // the optional's target or the list's element
    const ICustomConvert* convert = nullptr;
    // A typed filler for std::vector of a primitive element, else null (the list view is used).
    void (*fillList)(const ColumnPlan&, void* list, const std::vector<std::string>& elements, size_t n,
                     Scratch& s) = nullptr;
    // Fills the member (at its address) from a cell in its plain form and returns true, or
    // declines (false) and leaves the cell to SetValue. Set only for the built-in converter.
    bool (*fast)(const ColumnPlan&, void* target, std::string_view cell, Scratch& s) = nullptr;
};



// Nothing for TrimView to remove: the ends are ASCII and not white space.
[[gnu::always_inline]] inline bool TrimmedAscii(std::string_view s) {
    const auto f = static_cast<unsigned char>(s.front()), b = static_cast<unsigned char>(s.back());
    return f < 0x80 && b < 0x80 && !IsAsciiSpace(f) && !IsAsciiSpace(b);
}

// One element or cell in its plain form, as the built-in converter reads it (no escape, nothing
// to trim); false to go the general way. An empty text is left to the general way.
template <class E>
[[gnu::always_inline]] inline bool PlainValue(std::string_view t, E& out) {
    if (t.empty()) return false;
    if constexpr (std::is_same_v<E, std::string>) {
        if (!TrimmedAscii(t)) return false;
        if (out.empty()) out = std::string(t);  // a fresh string: sized exactly, no growth step
        else out.assign(t);
        return true;
    } else if constexpr (std::is_same_v<E, bool>) {
        return plain::Boolean(t, out);
    } else if constexpr (std::is_floating_point_v<E>) {
        return plain::Decimal(t, out);
    } else {
        return plain::Integer(t, out);
    }
}

// A single member: an empty cell is the type's default, as SetValue stores it.
template <class E>
bool FastSingle(const ColumnPlan&, void* target, std::string_view cell, Scratch&) {
    E& v = *static_cast<E*>(target);
    if (cell.empty()) {
        v = E{};
        return true;
    }
    if constexpr (std::is_same_v<E, std::string>) {
        if (Contains(cell, '\\')) return false;
    }
    return PlainValue(cell, v);
}

// Names are short and most differ in their first byte: no library call.
inline bool SameBytes(const char* a, const char* b, size_t n) {
    for (size_t i = 0; i < n; ++i)
        if (a[i] != b[i]) return false;
    return true;
}

// A name exactly as declared (the first such, as EnumTryParse matches); anything else goes the
// general way. Set only where no name holds an escape (a matching cell then holds none) and the
// enumeration is stored in 1, 2, 4 or 8 bytes, written as the low bytes of the value.
bool FastEnum(const ColumnPlan& plan, void* target, std::string_view cell, Scratch&) {
    if (cell.empty()) return false;
    for (const engine::EnumValue& v : plan.type->EnumValues())
        if (v.name.size() == cell.size() && SameBytes(v.name.data(), cell.data(), cell.size())) {
            switch (plan.type->Size()) {
                case 1: *static_cast<int8_t*>(target) = static_cast<int8_t>(v.value); break;
                case 2: { const auto x = static_cast<int16_t>(v.value); std::memcpy(target, &x, 2); break; }
                case 4: { const auto x = static_cast<int32_t>(v.value); std::memcpy(target, &x, 4); break; }
                default: std::memcpy(target, &v.value, 8); break;
            }
            return true;
        }
    return false;
}

bool FastEnumFits(const TypeDescriptor& type) {
    if constexpr (std::endian::native != std::endian::little) return false;
    const size_t size = type.Size();
    if (size != 1 && size != 2 && size != 4 && size != 8) return false;
    for (const engine::EnumValue& v : type.EnumValues())
        if (v.name.find('\\') != std::string::npos) return false;
    return true;
}

// A list cell of [-]digits pieces between commas, each read as plain::Integer reads it, into
// out (room for val.size() / 2 + 1); false for any other form (out's contents then mean nothing).
template <class E>
bool PlainIntegerList(std::string_view val, E* out, size_t& count) {
    const char* p = val.data();
    const char* const end = p + val.size();
    size_t n = 0;
    for (;;) {
        bool negative = false;
        if (p < end && *p == '-') {
            if constexpr (std::is_unsigned_v<E>) return false;
            negative = true;
            ++p;
        }
        const char* const digits = p;
        uint64_t v = 0;
        for (unsigned d; p < end && (d = static_cast<unsigned char>(*p) - '0') <= 9; ++p) v = v * 10 + d;
        if (p == digits || p - digits > 18) return false;
        const int64_t value = negative ? -static_cast<int64_t>(v) : static_cast<int64_t>(v);
        if constexpr (sizeof(E) < sizeof(int64_t)) {
            if (value < static_cast<int64_t>(std::numeric_limits<E>::min()) ||
                value > static_cast<int64_t>(std::numeric_limits<E>::max()))
                return false;
        }
        out[n++] = static_cast<E>(value);
        if (p == end) break;
        if (*p++ != ',') return false;
    }
    count = n;
    return true;
}

// A list cell: each element read as FillList reads it.
template <class E>
bool FastList(const ColumnPlan& plan, void* target, std::string_view cell, Scratch& s) {
    auto& list = *static_cast<std::vector<E>*>(target);
    list.clear();
    if (cell.empty()) return true;
    if constexpr (std::is_integral_v<E>) {
        if (cell.size() <= 64) {
            E values[33];
            size_t n = 0;
            if (PlainIntegerList(cell, values, n)) {
                list.assign(values, values + n);
                return true;
            }
        }
    }
    if (s.buffer.size() < cell.size()) s.buffer.resize(cell.size());
    if (s.views.size() <= cell.size()) s.views.resize(cell.size() + 1);
    const size_t n = SplitElements(cell, s.buffer.data(), s.views.data());
    const std::string_view* const views = s.views.data();
    const auto read = [&](std::string_view piece, E& e) {
        if (PlainValue(piece, e)) return;
        try {
            if (!plan.convert->ParseInto(*plan.value, TrimView(piece, s.trimmed), &e)) e = E{};
        } catch (const engine::Exception&) {
            e = E{};  // one bad element stays at its default
        }
    };
    if constexpr (std::is_same_v<E, std::string>) {
        list.reserve(n);
        for (size_t i = 0; i < n; ++i) {
            const std::string_view piece = views[i];
            if (!piece.empty() && TrimmedAscii(piece)) list.emplace_back(piece);
            else read(piece, list.emplace_back());
        }
    } else if (n <= 64) {
        // gathered on the stack, stored at once
        E values[64];
        for (size_t i = 0; i < n; ++i) {
            values[i] = E{};
            read(views[i], values[i]);
        }
        list.assign(values, values + n);
    } else {
        list.reserve(n);
        for (size_t i = 0; i < n; ++i) read(views[i], list.emplace_back());
    }
    return true;
}

using FastFn = bool (*)(const ColumnPlan&, void*, std::string_view, Scratch&);

// The fast filler of a single member of this type, or null.
FastFn FastSingleFor(const TypeDescriptor& type) {
    switch (type.Kind()) {
        case TypeKind::Int8: return type.Is<int8_t>() ? FastSingle<int8_t> : nullptr;
        case TypeKind::UInt8: return type.Is<uint8_t>() ? FastSingle<uint8_t> : nullptr;
        case TypeKind::Int16: return type.Is<int16_t>() ? FastSingle<int16_t> : nullptr;
        case TypeKind::UInt16: return type.Is<uint16_t>() ? FastSingle<uint16_t> : nullptr;  // not char16_t
        case TypeKind::Int32: return type.Is<int32_t>() ? FastSingle<int32_t> : nullptr;
        case TypeKind::UInt32: return type.Is<uint32_t>() ? FastSingle<uint32_t> : nullptr;
        case TypeKind::Int64: return type.Is<int64_t>() ? FastSingle<int64_t> : nullptr;
        case TypeKind::UInt64: return type.Is<uint64_t>() ? FastSingle<uint64_t> : nullptr;
        case TypeKind::Float: return type.Is<float>() ? FastSingle<float> : nullptr;
        case TypeKind::Double: return type.Is<double>() ? FastSingle<double> : nullptr;
        case TypeKind::Bool: return type.Is<bool>() ? FastSingle<bool> : nullptr;
        case TypeKind::String: return type.Is<std::string>() ? FastSingle<std::string> : nullptr;
        default: return nullptr;
    }
}

template <class E>
void FillList(const ColumnPlan& plan, void* target, const std::vector<std::string>& elements, size_t n, Scratch& s) {
    auto& list = *static_cast<std::vector<E>*>(target);
    list.clear();
    list.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        E& e = list.emplace_back();
        if (!plan.convert) continue;
        try {
            if (!plan.convert->ParseInto(*plan.value, TrimView(elements[i], s.trimmed), &e)) e = E{};
        } catch (const engine::Exception&) {
            e = E{};  // one bad element stays at its default
        }
    }
}

bool IsBuiltIn(const ICustomConvert* c) { return c && typeid(*c) == typeid(BaseTypeConvert); }

template <class E>
bool Fits(const TypeDescriptor& list) {
    return list.Is<std::vector<E>>();
}

ColumnPlan PlanFor(const engine::MemberDescriptor* member) {
    ColumnPlan p;
    p.member = member;
    if (!member) return p;
    p.offset = member->DirectOffset();
    const TypeDescriptor& type = member->Type();
    p.type = &type;
    if (type.Kind() == TypeKind::List && type.Element()->Kind() != TypeKind::Bytes) {
        p.mode = ColumnPlan::Mode::List;
        p.value = type.Element();
        p.convert = ConverterFor(*p.value);
        if (IsBuiltIn(p.convert)) {
            switch (p.value->Kind()) {
                case TypeKind::Int32: if (Fits<int32_t>(type)) p.fast = FastList<int32_t>; break;
                case TypeKind::Int64: if (Fits<int64_t>(type)) p.fast = FastList<int64_t>; break;
                case TypeKind::UInt32: if (Fits<uint32_t>(type)) p.fast = FastList<uint32_t>; break;
                case TypeKind::Float: if (Fits<float>(type)) p.fast = FastList<float>; break;
                case TypeKind::Double: if (Fits<double>(type)) p.fast = FastList<double>; break;
                case TypeKind::String: if (Fits<std::string>(type)) p.fast = FastList<std::string>; break;
                default: break;
            }
        }
        switch (p.value->Kind()) {
            case TypeKind::Int32: if (Fits<int32_t>(type)) p.fillList = FillList<int32_t>; break;
            case TypeKind::Int64: if (Fits<int64_t>(type)) p.fillList = FillList<int64_t>; break;
            case TypeKind::UInt32: if (Fits<uint32_t>(type)) p.fillList = FillList<uint32_t>; break;
            case TypeKind::Float: if (Fits<float>(type)) p.fillList = FillList<float>; break;
            case TypeKind::Double: if (Fits<double>(type)) p.fillList = FillList<double>; break;
            case TypeKind::String: if (Fits<std::string>(type)) p.fillList = FillList<std::string>; break;
            default: break;
        }
        return p;
    }
    if (type.Kind() == TypeKind::Optional) {
        p.value = &type.Nullable()->TargetType();
        p.mode = ColumnPlan::Mode::Optional;
    } else {
        p.value = &type;
        p.mode = ColumnPlan::Mode::Single;
    }
    p.convert = ConverterFor(*p.value);
    if (!p.convert) p.mode = ColumnPlan::Mode::Ignore;  // no converter: the member stays as it is
    if (p.mode == ColumnPlan::Mode::Single && IsBuiltIn(p.convert))
        p.fast = type.Kind() == TypeKind::Enum ? (FastEnumFits(type) ? FastEnum : nullptr) : FastSingleFor(type);
    return p;
}

void SetValue(const ColumnPlan& plan, void* obj, std::string_view val, Scratch& s) {
    if (plan.mode == ColumnPlan::Mode::Ignore) return;
    const TypeDescriptor& type = *plan.type;
    void* target = plan.member->Address(obj);
    engine::Box temp;
    if (!target) {
        temp = type.New();
        target = temp.Get();
    }
    if (plan.mode == ColumnPlan::Mode::List) {
        const size_t n = SplitArrayInto(val, s.elements, s);
        if (plan.fillList) {
            plan.fillList(plan, target, s.elements, n, s);
        } else {
            const engine::ListView& list = *type.List();
            list.Clear(target);
            for (size_t i = 0; i < n; ++i) {
                void* slot = list.Append(target);
                if (!plan.convert) continue;
                try {
                    if (!plan.convert->ParseInto(*plan.value, TrimView(s.elements[i], s.trimmed), slot))
                        StoreDefault(*plan.value, slot);
                } catch (const engine::Exception&) {
                    StoreDefault(*plan.value, slot);  // one bad element stays at its default
                }
            }
        }
    } else {
        const std::string_view text = TrimView(Unescape(val, '\\', s.unescaped), s.trimmed);
        bool has = false;
        try {
            if (plan.mode == ColumnPlan::Mode::Optional) {
                engine::Box value = plan.value->New();
                has = plan.convert->ParseInto(*plan.value, text, value.Get());
                if (has) type.Nullable()->SetValue(target, value.Get());
            } else {
                has = plan.convert->ParseInto(type, text, target);
            }
        } catch (const engine::InvalidCastException&) {
            has = false;
        }
        if (!has) StoreDefault(type, target);
    }
    if (temp) plan.member->Set(obj, temp.Get());
}

// The first LF or CR at or after pos, or s.size().
size_t FindLineBreak(std::string_view s, size_t pos) {
    size_t i = pos;
#if defined(__SSE2__)
    const __m128i lf = _mm_set1_epi8('\n'), cr = _mm_set1_epi8('\r');
    for (; s.size() - i >= 16; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s.data() + i));
        if (const int hits = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, lf), _mm_cmpeq_epi8(v, cr))))
            return i + static_cast<size_t>(std::countr_zero(static_cast<unsigned>(hits)));
    }
#endif
    for (; i < s.size(); ++i)
        if (s[i] == '\n' || s[i] == '\r') return i;
    return s.size();
}

// The number of LF bytes in s.
size_t CountNewlines(std::string_view s) {
    size_t count = 0, i = 0;
#if defined(__SSE2__)
    const __m128i newline = _mm_set1_epi8('\n');
    while (s.size() - i >= 16) {
        // up to 255 blocks counted in byte lanes (each match subtracts -1), then summed
        const size_t blocks = std::min<size_t>(255, (s.size() - i) / 16);
        __m128i lanes = _mm_setzero_si128();
        for (size_t b = 0; b < blocks; ++b, i += 16)
            lanes = _mm_sub_epi8(lanes, _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s.data() + i)), newline));
        const __m128i sums = _mm_sad_epu8(lanes, _mm_setzero_si128());
        count += static_cast<size_t>(_mm_cvtsi128_si64(sums)) + static_cast<size_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(sums, sums)));
    }
#endif
    for (; i < s.size(); ++i) count += s[i] == '\n';
    return count;
}

// Bits k set where p[k] is a comma, where it is a double quote and where it is a line feed or a
// carriage return, for 64 bytes.
[[gnu::always_inline]] inline void BlockMasksAndBreaks(const char* p, uint64_t& commas, uint64_t& quotes, uint64_t& breaks) {
#if defined(__SSE2__)
    const __m128i comma = _mm_set1_epi8(','), quote = _mm_set1_epi8('"');
    const __m128i lf = _mm_set1_epi8('\n'), cr = _mm_set1_epi8('\r');
    uint64_t c = 0, q = 0, b = 0;
#pragma GCC unroll 4  // each lane shifted by a constant
    for (int i = 0; i < 4; ++i) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i));
        c |= static_cast<uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, comma)))) << (16 * i);
        q |= static_cast<uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, quote)))) << (16 * i);
        b |= static_cast<uint64_t>(static_cast<unsigned>(
                 _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, lf), _mm_cmpeq_epi8(v, cr)))))
             << (16 * i);
    }
#else
    uint64_t c = 0, q = 0, b = 0;
    for (size_t i = 0; i < 64; ++i) {
        c |= static_cast<uint64_t>(p[i] == ',') << i;
        q |= static_cast<uint64_t>(p[i] == '"') << i;
        b |= static_cast<uint64_t>(p[i] == '\n' || p[i] == '\r') << i;
    }
#endif
    commas = c;
    quotes = q;
    breaks = b;
}

// The comma and quote masks alone (the unused break mask is not computed once inlined).
inline void BlockMasks(const char* p, uint64_t& commas, uint64_t& quotes) {
    uint64_t breaks;
    BlockMasksAndBreaks(p, commas, quotes, breaks);
}

// The first set bit at or after position p of a bit row of `words` words, or npos.
inline size_t NextBit(const uint64_t* bits, size_t words, size_t p) {
    size_t w = p >> 6;
    if (w >= words) return std::string_view::npos;
    uint64_t m = bits[w] & (~uint64_t{0} << (p & 63));
    while (!m) {
        if (++w == words) return std::string_view::npos;
        m = bits[w];
    }
    return w * 64 + static_cast<size_t>(std::countr_zero(m));
}

// The cells of one line in one pass over bit masks of its commas and double quotes.
//
// A cell starting with a double quote is a quoted field: it ends at the first double quote after
// the opening one that a comma or the line's end follows, may hold commas, and loses one double
// quote of each pair (a lone one before the end is dropped with it: `"a"b"` gives `ab`). Without
// such an end the field stays open. Any other cell ends at the next comma, quotes and all.
// Cells are views of the line, or of the arena for quoted fields that hold double quotes.
class RowSplitter {
public:
    // The number of cells of line, valid until the next call; open: a quoted field stayed open
    // (the cells before it are given). Bytes from the line's start up to limit may be read.
    size_t Split(std::string_view line, const char* limit, bool& open) {
        const size_t len = line.size();
        const size_t words = (len + 63) / 64;
        Reserve(words);
        for (size_t w = 0; w < words; ++w) {
            const size_t base = w * 64;
            if (limit - (line.data() + base) >= 64) {
                BlockMasks(line.data() + base, commas_[w], quotes_[w]);
                if (len - base < 64) {
                    const uint64_t keep = ~(~uint64_t{0} << (len - base));
                    commas_[w] &= keep;
                    quotes_[w] &= keep;
                }
            } else {
                char block[64] = {};
                std::memcpy(block, line.data() + base, len - base);
                BlockMasks(block, commas_[w], quotes_[w]);
            }
        }
        return Cells(line, words, open);
    }

    // Split of the line that starts at `start` and ends at the first LF or CR at or after it, or
    // at `end` (the text's end, which bounds every read); the line's length in `len`. The line's
    // end is found in the same pass over its bytes as the cells' marks.
    size_t SplitLine(const char* start, const char* end, size_t& len, bool& open) {
        const size_t size = static_cast<size_t>(end - start);
        size_t words = 0;
        len = size;
        for (size_t base = 0; base < size; base += 64) {
            if (words == commas_.size()) Reserve(2 * words + 2);
            uint64_t c, q, b;
            const size_t avail = size - base;
            if (avail >= 64) {
                BlockMasksAndBreaks(start + base, c, q, b);
            } else {
                char block[64] = {};
                std::memcpy(block, start + base, avail);
                BlockMasksAndBreaks(block, c, q, b);
                b |= ~uint64_t{0} << avail;  // the text's end ends the line
            }
            ++words;
            if (b) {
                const size_t at = static_cast<size_t>(std::countr_zero(b));
                len = base + at;
                const uint64_t keep = ~(~uint64_t{0} << at);  // at < 64
                commas_[words - 1] = c & keep;
                quotes_[words - 1] = q & keep;
                break;
            }
            commas_[words - 1] = c;
            quotes_[words - 1] = q;
        }
        words = (len + 63) / 64;  // a line ending on a block's boundary has no bits in the next
        return Cells(std::string_view(start, len), words, open);
    }
    const std::string_view* Cells() const noexcept { return cells_.data(); }

private:
    void Reserve(size_t words) {
        if (commas_.size() < words) {
            commas_.resize(words);
            quotes_.resize(words);
            closers_.resize(words);
        }
    }

    // The cells of line from the comma and quote masks of its `words` words.
    size_t Cells(std::string_view line, size_t words, bool& open) {
        const size_t len = line.size();
        if (cells_.size() < len + 1) cells_.resize(len + 1);  // at most one cell per byte, plus one
        if (arena_.size() < len) arena_.resize(len);          // never moves while the row is read
        const uint64_t* const commas = commas_.data();
        const uint64_t* const quotes = quotes_.data();
        uint64_t* const closers = closers_.data();  // a double quote before a comma or the end
        for (size_t w = 0; w < words; ++w)
            closers[w] = quotes[w] & ((commas[w] >> 1) | (w + 1 < words ? commas[w + 1] << 63 : 0));
        if (len && line[len - 1] == '"') closers[(len - 1) >> 6] |= uint64_t{1} << ((len - 1) & 63);
        std::string_view* const cells = cells_.data();
        char* const written = arena_.data();
        size_t n = 0, used = 0, s = 0;
        open = false;
        // The commas at or after s: word cw of the comma mask with the bits before s cleared.
        size_t cw = 0;
        uint64_t cm = words ? commas[0] : 0;
        for (;;) {
            if (s < len && line[s] == '"') {
                const size_t q = NextBit(closers, words, s + 1);
                if (q == std::string_view::npos) {
                    open = true;
                    return n;
                }
                const std::string_view inner(line.data() + s + 1, q - s - 1);
                if (NextBit(quotes, words, s + 1) == q) {
                    cells[n++] = inner;
                } else {
                    // Each double quote is dropped and the byte after it kept as it is.
                    char* const begin = written + used;
                    char* w = begin;
                    size_t from = s + 1, look = s + 1;
                    for (;;) {
                        const size_t next = NextBit(quotes, words, look);
                        const size_t stop = next < q ? next : q;
                        std::memcpy(w, line.data() + from, stop - from);
                        w += stop - from;
                        if (next >= q) break;
                        from = next + 1;
                        look = next + 2;
                    }
                    used += static_cast<size_t>(w - begin);
                    cells[n++] = std::string_view(begin, static_cast<size_t>(w - begin));
                }
                if (q + 1 == len) return n;
                s = q + 2;
                cw = s >> 6;
                cm = cw < words ? commas[cw] & (~uint64_t{0} << (s & 63)) : 0;
            } else {
                while (!cm) {
                    if (++cw >= words) {
                        cells[n++] = std::string_view(line.data() + s, len - s);
                        return n;
                    }
                    cm = commas[cw];
                }
                const size_t c = cw * 64 + static_cast<size_t>(std::countr_zero(cm));
                cm &= cm - 1;
                cells[n++] = std::string_view(line.data() + s, c - s);
                s = c + 1;
            }
        }
    }

    std::vector<std::string_view> cells_;
    std::string arena_;
    std::vector<uint64_t> commas_, quotes_, closers_;
};

// One cell into its member.
[[gnu::always_inline]] inline void FillCell(const ColumnPlan& plan, void* record, std::string_view cell, Scratch& s) {
    if (plan.fast) {
        if (plan.offset >= 0) {
            if (plan.fast(plan, static_cast<char*>(record) + plan.offset, cell, s)) return;
        } else if (void* target = plan.member->Address(record); target && plan.fast(plan, target, cell, s)) {
            return;
        }
    }
    SetValue(plan, record, cell, s);
}

// A row's cells [I, count) into their members, the column of each in `at` while it is read. Each
// column has a call site of its own (its converter's call is then always the same one there), up
// to kUnrolledColumns columns.
constexpr size_t kUnrolledColumns = 24;
template <size_t I>
[[gnu::always_inline]] inline void FillRow(const ColumnPlan* plans, size_t count, void* record,
                                           const std::string_view* cells, Scratch& s, size_t& at) {
    if constexpr (I < kUnrolledColumns) {
        if (I == count) return;
        at = I;
        FillCell(plans[I], record, cells[I], s);
        FillRow<I + 1>(plans, count, record, cells, s, at);
    }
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
    RowSplitter splitter;
    bool open = false;
    const size_t n = splitter.Split(line, line.data() + line.size(), open);
    if (open) throw engine::FormatException("A quoted field is not closed at the end of the line.");
    return std::vector<std::string>(splitter.Cells(), splitter.Cells() + n);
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
    Scratch s;
    out.resize(SplitArrayInto(val, out, s));
    return out;
}

void CsvHelper::ReadInto(const TypeDescriptor& type, std::string_view content, char note, void* list,
                         AppendFn append, ReserveFn reserve) {
    const Refect& refect = RefectOf(type);
    State& state = Shared();
    state.lastNote.reset();

    // Lines: split at LF and CR, empty pieces dropped; each keeps its 1-based line number.
    size_t pos = 0;
    int lineNo = 1;
    // The break at pos (CR LF is one) and the line number after it.
    auto skipBreak = [&] {
        pos += content[pos] == '\r' && pos + 1 < content.size() && content[pos + 1] == '\n' ? 2 : 1;
        ++lineNo;
    };
    auto nextLine = [&](std::string_view& line, int& number) -> bool {
        while (pos < content.size()) {
            const size_t stop = FindLineBreak(content, pos);
            line = content.substr(pos, stop - pos);
            number = lineNo;
            pos = stop;
            if (pos < content.size()) skipBreak();
            if (!line.empty()) return true;
        }
        return false;
    };

    std::string_view line;
    int number = 0;
    bool have = nextLine(line, number);
    RowSplitter splitter;
    bool open = false;
    while (have) {
        if (line.size() == 1 && line[0] == '"')
            throw engine::IndexOutOfRangeException("Table line " + std::to_string(number) +
                                                   ": a lone double quote where a comment or the title belongs.");
        const bool comment = line[0] == note || (line[0] == '"' && line[1] == note);
        if (!comment) break;
        if (!state.lastNote) state.lastNote.emplace();
        const size_t n = splitter.Split(line, content.data() + content.size(), open);
        state.lastNote->emplace_back(splitter.Cells(), splitter.Cells() + n);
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

    // Every record takes a line of at least one byte per column (a shorter row fails the read).
    const size_t rest = content.size() - pos;
    reserve(list, std::min<size_t>(CountNewlines(content.substr(pos)) + 1, rest / std::max<size_t>(1, columns.size()) + 1));
    std::vector<ColumnPlan> plans;
    plans.reserve(columns.size());
    for (const engine::MemberDescriptor* m : columns) plans.push_back(PlanFor(m));
    Scratch scratch;
    const char* const text = content.data();
    for (;;) {
        // As nextLine, with the line's end found by the splitter.
        while (pos < content.size() && (text[pos] == '\n' || text[pos] == '\r')) skipBreak();
        if (pos >= content.size()) break;
        number = lineNo;
        size_t length = 0;
        const size_t n = splitter.SplitLine(text + pos, text + content.size(), length, open);
        pos += length;
        if (pos < content.size()) skipBreak();
        const std::string_view* const cells = splitter.Cells();
        if (open)
            throw engine::FormatException("Table line " + std::to_string(number) +
                                          ": a quoted field is not closed at the end of the line.");
        void* record = append(list);
        auto where = [&](size_t i) {
            return "Table line " + std::to_string(number) + ", column " + std::to_string(i + 1) + " ('" + titles[i] +
                   "')";
        };
        if (n >= columns.size() && columns.size() <= kUnrolledColumns) {
            size_t at = 0;
            try {
                FillRow<0>(plans.data(), columns.size(), record, cells, scratch, at);
            } catch (const engine::Exception& e) {
                Rethrow(e, where(at));
            }
            continue;
        }
        for (size_t i = 0; i < columns.size(); ++i) {
            if (i >= n) throw engine::IndexOutOfRangeException(where(i) + ": the row has only " + std::to_string(n) + " cells.");
            try {
                FillCell(plans[i], record, cells[i], scratch);
            } catch (const engine::Exception& e) {
                Rethrow(e, where(i));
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
