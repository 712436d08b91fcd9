#pragma once
// Formatting in the invariant culture, with the managed runtime's rules.
//
//   engine::Format("{0:D2}:{1:D2}", 5, 7)        -> "05:07"
//   engine::Format("{0,-6}|{1:N0}", "ab", 1234567) -> "ab    |1,234,567"
//   engine::ToString(0.1f)                        -> "0.1"
//   engine::ToString(2.5, "0")                    -> "3"
//
// Composite format: "{index[,alignment][:format]}", "{{" and "}}" for literal braces. A bad
// composite or numeric format string throws engine::FormatException.
//
// Arguments: integers of every width, float, double, bool ("True"/"False"), char, char16_t,
// char32_t, strings (std::string, std::string_view, const char*; nullptr is empty), enums (their
// underlying number unless a ToString(e) is visible), and any type with a ToString() member or a
// free ToString(const T&) found by argument-dependent lookup. Types with a member
// ToString(std::string_view format) receive the item's format.
//
// Numbers (see Format.cpp / NumberFormat.cpp for the exact rules):
// - standard formats C, D, E, F, G, N, P, R, X with an optional precision of up to two digits
//   ("F2", "X8"); a letter followed by anything else is a custom format;
// - custom formats with 0 # . , % ‰ E+0 'literal' "literal" \escape and ; sections;
// - default text of double/float: shortest round-trip digits; exponent form when the decimal
//   exponent is below -4 or at least max(17, digits) for double, max(9, digits) for float.
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace engine {

namespace detail {

// Growable text buffer with inline storage; results are built here and copied once.
class StrBuf {
public:
    StrBuf() = default;
    StrBuf(const StrBuf&) = delete;
    StrBuf& operator=(const StrBuf&) = delete;

    void push_back(char c) {
        if (size_ == cap_) Grow(1);
        data_[size_++] = c;
    }
    void append(const char* p, std::size_t n) {
        if (n > cap_ - size_) Grow(n);
        for (std::size_t i = 0; i < n; ++i) data_[size_ + i] = p[i];
        size_ += n;
    }
    void append(std::string_view s) { append(s.data(), s.size()); }
    void append(std::size_t count, char c) {
        if (count > cap_ - size_) Grow(count);
        for (std::size_t i = 0; i < count; ++i) data_[size_ + i] = c;
        size_ += count;
    }
    // Inserts count copies of c before position pos.
    void insert(std::size_t pos, std::size_t count, char c);
    void truncate(std::size_t n) {
        if (n < size_) size_ = n;
    }
    std::size_t size() const { return size_; }
    char* data() { return data_; }
    std::string_view view() const { return {data_, size_}; }
    std::string str() const { return std::string(data_, size_); }

private:
    void Grow(std::size_t extra);

    char inline_[240];
    char* data_ = inline_;
    std::size_t size_ = 0;
    std::size_t cap_ = sizeof(inline_);
    std::unique_ptr<char[]> heap_;
};

// Type-erased argument of a composite format.
struct FormatArg {
    enum class Kind : std::uint8_t {
        Empty, I8, I16, I32, I64, U8, U16, U32, U64, Float, Double, Bool, Char, Text, Custom
    };
    using CustomFn = void (*)(StrBuf& out, const void* object, std::string_view format);

    Kind kind = Kind::Empty;
    union {
        std::int64_t i;
        std::uint64_t u;
        double d;
        float f;
        bool b;
        char32_t c;
        struct {
            const char* data;
            std::size_t size;
        } text;
        struct {
            const void* object;
            CustomFn fn;
        } custom;
    };
    FormatArg() : i(0) {}
};

void FormatTo(StrBuf& out, std::string_view format, const FormatArg* args, std::size_t count);

// Appends the text of one argument, applying the item format where the type takes one.
void AppendArg(StrBuf& out, const FormatArg& arg, std::string_view format);

template <class T>
concept HasMemberToStringWithFormat = requires(const T& v, std::string_view f) {
    { v.ToString(f) } -> std::convertible_to<std::string_view>;
};
template <class T>
concept HasMemberToString = requires(const T& v) {
    { v.ToString() } -> std::convertible_to<std::string_view>;
};
template <class T>
concept HasFreeToString = requires(const T& v) {
    { ToString(v) } -> std::convertible_to<std::string_view>;
};

template <class T>
void AppendCustom(StrBuf& out, const void* object, std::string_view format) {
    const T& v = *static_cast<const T*>(object);
    if constexpr (HasMemberToStringWithFormat<T>) {
        const auto& s = v.ToString(format);
        out.append(std::string_view(s));
    } else if constexpr (HasMemberToString<T>) {
        const auto& s = v.ToString();
        out.append(std::string_view(s));
    } else {
        const auto& s = ToString(v);
        out.append(std::string_view(s));
    }
}

template <class T>
FormatArg MakeFormatArg(const T& v) {
    using U = std::remove_cv_t<T>;
    FormatArg a;
    using K = FormatArg::Kind;
    if constexpr (std::is_same_v<U, bool>) {
        a.kind = K::Bool;
        a.b = v;
    } else if constexpr (std::is_same_v<U, char> || std::is_same_v<U, char16_t> ||
                         std::is_same_v<U, char32_t> || std::is_same_v<U, char8_t>) {
        a.kind = K::Char;
        a.c = static_cast<char32_t>(v);
    } else if constexpr (std::is_integral_v<U>) {
        if constexpr (std::is_signed_v<U>) {
            a.kind = sizeof(U) == 1 ? K::I8 : sizeof(U) == 2 ? K::I16 : sizeof(U) == 4 ? K::I32 : K::I64;
            a.i = static_cast<std::int64_t>(v);
        } else {
            a.kind = sizeof(U) == 1 ? K::U8 : sizeof(U) == 2 ? K::U16 : sizeof(U) == 4 ? K::U32 : K::U64;
            a.u = static_cast<std::uint64_t>(v);
        }
    } else if constexpr (std::is_same_v<U, float>) {
        a.kind = K::Float;
        a.f = v;
    } else if constexpr (std::is_same_v<U, double> || std::is_same_v<U, long double>) {
        a.kind = K::Double;
        a.d = static_cast<double>(v);
    } else if constexpr (std::is_same_v<U, std::nullptr_t>) {
        a.kind = K::Empty;
    } else if constexpr (std::is_same_v<U, const char*> || std::is_same_v<U, char*>) {
        if (v != nullptr) {
            a.kind = K::Text;
            a.text = {v, std::char_traits<char>::length(v)};
        }
    } else if constexpr (std::is_convertible_v<const U&, std::string_view>) {
        std::string_view s = v;
        a.kind = K::Text;
        a.text = {s.data(), s.size()};
    } else if constexpr (HasMemberToStringWithFormat<U> || HasMemberToString<U> || HasFreeToString<U>) {
        a.kind = K::Custom;
        a.custom = {static_cast<const void*>(&v), &AppendCustom<U>};
    } else if constexpr (std::is_enum_v<U>) {
        using Under = std::underlying_type_t<U>;
        if constexpr (std::is_same_v<Under, char>) {
            return MakeFormatArg(static_cast<int>(v));  // a number, not a character
        } else {
            return MakeFormatArg(static_cast<Under>(v));
        }
    } else {
        static_assert(sizeof(U) == 0, "engine::Format: argument type has no text form (add a ToString)");
    }
    return a;
}

}  // namespace detail

// Composite formatting: "{0}", "{1:D2}", "{0,8:F1}", "{{literal}}".
template <class... Args>
std::string Format(std::string_view format, const Args&... args) {
    detail::StrBuf out;
    if constexpr (sizeof...(Args) == 0) {
        detail::FormatTo(out, format, nullptr, 0);
    } else {
        const detail::FormatArg list[] = {detail::MakeFormatArg(args)...};
        detail::FormatTo(out, format, list, sizeof...(Args));
    }
    return out.str();
}

// The same, appended to an existing string.
template <class... Args>
void AppendFormat(std::string& target, std::string_view format, const Args&... args) {
    detail::StrBuf out;
    if constexpr (sizeof...(Args) == 0) {
        detail::FormatTo(out, format, nullptr, 0);
    } else {
        const detail::FormatArg list[] = {detail::MakeFormatArg(args)...};
        detail::FormatTo(out, format, list, sizeof...(Args));
    }
    target.append(out.view());
}

// Text of one value with an optional numeric format ("" is the default text).
std::string ToString(signed char value, std::string_view format = {});
std::string ToString(unsigned char value, std::string_view format = {});
std::string ToString(short value, std::string_view format = {});
std::string ToString(unsigned short value, std::string_view format = {});
std::string ToString(int value, std::string_view format = {});
std::string ToString(unsigned int value, std::string_view format = {});
std::string ToString(long value, std::string_view format = {});
std::string ToString(unsigned long value, std::string_view format = {});
std::string ToString(long long value, std::string_view format = {});
std::string ToString(unsigned long long value, std::string_view format = {});
std::string ToString(float value, std::string_view format = {});
std::string ToString(double value, std::string_view format = {});
// "True" / "False".
std::string ToString(bool value);
// The character itself, as UTF-8.
std::string ToString(char value);
std::string ToString(char32_t value);

}  // namespace engine
