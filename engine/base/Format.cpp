// Composite formatting: "{index[,alignment][:format]}" with "{{" and "}}" escapes, parsed as the
// managed runtime parses it (spaces allowed after the index and around the alignment; index and
// width below 1,000,000; "{{" / "}}" inside an item format stand for one brace).
#include "engine/base/Format.h"

#include <cstring>

#include "engine/base/Exceptions.h"
#include "engine/base/NumberFormat.h"
#include "engine/base/Text.h"

namespace engine {
namespace detail {

void StrBuf::Grow(std::size_t extra) {
    std::size_t cap = cap_ * 2;
    if (cap < size_ + extra) cap = size_ + extra;
    auto next = std::make_unique<char[]>(cap);
    std::memcpy(next.get(), data_, size_);
    heap_ = std::move(next);
    data_ = heap_.get();
    cap_ = cap;
}

void StrBuf::insert(std::size_t pos, std::size_t count, char c) {
    if (pos > size_) pos = size_;
    if (count > cap_ - size_) Grow(count);
    std::memmove(data_ + pos + count, data_ + pos, size_ - pos);
    std::memset(data_ + pos, c, count);
    size_ += count;
}

namespace {

constexpr int kIndexLimit = 1000000;
constexpr int kWidthLimit = 1000000;

[[noreturn]] void FormatError() { throw FormatException("Input string was not in a correct format."); }

std::uint64_t Magnitude(std::int64_t v) {
    return v < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
}

void AppendCodePoint(StrBuf& out, char32_t c) {
    char buf[4];
    const std::size_t n = text::EncodeUtf8(c, buf);
    out.append(buf, n);
}

}  // namespace

void AppendArg(StrBuf& out, const FormatArg& a, std::string_view format) {
    using K = FormatArg::Kind;
    switch (a.kind) {
        case K::Empty:
            break;
        case K::I8:
            AppendInteger(out, Magnitude(a.i), a.i < 0, 8, format);
            break;
        case K::I16:
            AppendInteger(out, Magnitude(a.i), a.i < 0, 16, format);
            break;
        case K::I32:
            AppendInteger(out, Magnitude(a.i), a.i < 0, 32, format);
            break;
        case K::I64:
            AppendInteger(out, Magnitude(a.i), a.i < 0, 64, format);
            break;
        case K::U8:
            AppendInteger(out, a.u, false, 8, format);
            break;
        case K::U16:
            AppendInteger(out, a.u, false, 16, format);
            break;
        case K::U32:
            AppendInteger(out, a.u, false, 32, format);
            break;
        case K::U64:
            AppendInteger(out, a.u, false, 64, format);
            break;
        case K::Float:
            AppendFloat(out, a.f, format);
            break;
        case K::Double:
            AppendDouble(out, a.d, format);
            break;
        case K::Bool:
            out.append(a.b ? std::string_view("True") : std::string_view("False"));
            break;
        case K::Char:
            AppendCodePoint(out, a.c);
            break;
        case K::Text:
            out.append(a.text.data, a.text.size);
            break;
        case K::Custom:
            a.custom.fn(out, a.custom.object, format);
            break;
    }
}

void FormatTo(StrBuf& out, std::string_view f, const FormatArg* args, std::size_t count) {
    const std::size_t len = f.size();
    std::size_t pos = 0;
    char ch = 0;
    while (true) {
        // Literal text up to the next item.
        while (pos < len) {
            ch = f[pos++];
            if (ch == '}') {
                if (pos < len && f[pos] == '}') {
                    ++pos;
                } else {
                    FormatError();
                }
            } else if (ch == '{') {
                if (pos < len && f[pos] == '{') {
                    ++pos;
                } else {
                    --pos;
                    break;
                }
            }
            out.push_back(ch);
        }
        if (pos == len) break;

        // Index.
        ++pos;
        if (pos == len || (ch = f[pos]) < '0' || ch > '9') FormatError();
        int index = 0;
        do {
            index = index * 10 + (ch - '0');
            ++pos;
            if (pos == len) FormatError();
            ch = f[pos];
        } while (ch >= '0' && ch <= '9' && index < kIndexLimit);
        if (static_cast<std::size_t>(index) >= count) {
            throw FormatException(
                "Index (zero based) must be greater than or equal to zero and less than the size of the argument list.");
        }
        while (pos < len && (ch = f[pos]) == ' ') ++pos;

        // Alignment.
        bool leftJustify = false;
        int width = 0;
        if (ch == ',') {
            ++pos;
            while (pos < len && f[pos] == ' ') ++pos;
            if (pos == len) FormatError();
            ch = f[pos];
            if (ch == '-') {
                leftJustify = true;
                ++pos;
                if (pos == len) FormatError();
                ch = f[pos];
            }
            if (ch < '0' || ch > '9') FormatError();
            do {
                width = width * 10 + (ch - '0');
                ++pos;
                if (pos == len) FormatError();
                ch = f[pos];
            } while (ch >= '0' && ch <= '9' && width < kWidthLimit);
        }
        while (pos < len && (ch = f[pos]) == ' ') ++pos;

        // Item format; escaped braces inside it are collected into a side buffer.
        std::string_view itemFormat;
        std::string unescaped;
        if (ch == ':') {
            ++pos;
            std::size_t startPos = pos;
            bool escaped = false;
            while (true) {
                if (pos == len) FormatError();
                ch = f[pos++];
                if (ch == '{') {
                    if (pos < len && f[pos] == '{') {
                        ++pos;
                    } else {
                        FormatError();
                    }
                } else if (ch == '}') {
                    if (pos < len && f[pos] == '}') {
                        ++pos;
                    } else {
                        --pos;
                        break;
                    }
                } else {
                    continue;
                }
                unescaped.append(f.substr(startPos, pos - startPos - 1));
                startPos = pos;
                escaped = true;
            }
            if (!escaped) {
                itemFormat = f.substr(startPos, pos - startPos);
            } else {
                unescaped.append(f.substr(startPos, pos - startPos));
                itemFormat = unescaped;
            }
        }
        if (ch != '}') FormatError();
        ++pos;

        const std::size_t start = out.size();
        AppendArg(out, args[index], itemFormat);
        if (width > 0) {
            const std::string_view piece = out.view().substr(start);
            const int units = text::Length(piece);
            if (units < width) {
                const std::size_t pad = static_cast<std::size_t>(width - units);
                if (leftJustify) {
                    out.append(pad, ' ');
                } else {
                    out.insert(start, pad, ' ');
                }
            }
        }
    }
}

}  // namespace detail

namespace {

template <class T>
std::string SignedText(T value, std::string_view format) {
    detail::StrBuf out;
    const auto v = static_cast<std::int64_t>(value);
    const std::uint64_t mag = v < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
    detail::AppendInteger(out, mag, v < 0, static_cast<int>(sizeof(T) * 8), format);
    return out.str();
}

template <class T>
std::string UnsignedText(T value, std::string_view format) {
    detail::StrBuf out;
    detail::AppendInteger(out, static_cast<std::uint64_t>(value), false, static_cast<int>(sizeof(T) * 8), format);
    return out.str();
}

}  // namespace

std::string ToString(signed char value, std::string_view format) { return SignedText(value, format); }
std::string ToString(unsigned char value, std::string_view format) { return UnsignedText(value, format); }
std::string ToString(short value, std::string_view format) { return SignedText(value, format); }
std::string ToString(unsigned short value, std::string_view format) { return UnsignedText(value, format); }
std::string ToString(int value, std::string_view format) { return SignedText(value, format); }
std::string ToString(unsigned int value, std::string_view format) { return UnsignedText(value, format); }
std::string ToString(long value, std::string_view format) { return SignedText(value, format); }
std::string ToString(unsigned long value, std::string_view format) { return UnsignedText(value, format); }
std::string ToString(long long value, std::string_view format) { return SignedText(value, format); }
std::string ToString(unsigned long long value, std::string_view format) { return UnsignedText(value, format); }

std::string ToString(float value, std::string_view format) {
    detail::StrBuf out;
    detail::AppendFloat(out, value, format);
    return out.str();
}

std::string ToString(double value, std::string_view format) {
    detail::StrBuf out;
    detail::AppendDouble(out, value, format);
    return out.str();
}

std::string ToString(bool value) { return value ? "True" : "False"; }

std::string ToString(char value) { return std::string(1, value); }

std::string ToString(char32_t value) {
    char buf[4];
    return std::string(buf, text::EncodeUtf8(value, buf));
}

}  // namespace engine
