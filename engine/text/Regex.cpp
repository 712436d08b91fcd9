// Compiles a pattern with PCRE2 and turns match results into byte ranges of the subject. A single
// search from a byte offset is the base of the rest: the test, the list of matches and the
// replacement call it, and the split works on the list. Loops over matches step one whole
// character past an empty match, or they would find it again at the same place. The code unit
// width has to be defined before pcre2.h, which picks its 8-bit functions by it.
#define PCRE2_CODE_UNIT_WIDTH 8
#include "engine/text/Regex.h"

#include <pcre2.h>

#include <map>
#include <mutex>
#include <utility>

#include "engine/base/Exceptions.h"

namespace engine::text {

struct Regex::Code {
    pcre2_code* code = nullptr;
    ~Code() {
        if (code) pcre2_code_free(code);
    }
};

namespace {
struct MatchData {
    pcre2_match_data* data;
    // Sized from the pattern: a pair of offsets for the whole match and one for each capturing
    // group, so no group is cut off.
    explicit MatchData(const pcre2_code* code) : data(pcre2_match_data_create_from_pattern(code, nullptr)) {
        if (!data) throw std::bad_alloc();
    }
    ~MatchData() { pcre2_match_data_free(data); }
};

// Byte length of the character at `pos` by its lead byte: 0xC3 gives 2, a stray continuation byte
// such as 0x80 gives 1. At the end of the subject it gives 1, which moves a caller's position past
// the size and ends its loop.
size_t Utf8Step(std::string_view s, size_t pos) {
    if (pos >= s.size()) return 1;
    const auto c = static_cast<unsigned char>(s[pos]);
    size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
    return pos + n > s.size() ? s.size() - pos : n;
}
}  // namespace

Regex::Regex(std::string_view pattern, RegexOptions options) : pattern_(pattern), code_(std::make_unique<Code>()) {
    // Invalid bytes in the subject don't make the match fail: PCRE2 matches the valid stretches
    // between them.
    uint32_t flags = PCRE2_UTF | PCRE2_UCP | PCRE2_MATCH_INVALID_UTF;
    if (HasOption(options, RegexOptions::IgnoreCase)) flags |= PCRE2_CASELESS;
    if (HasOption(options, RegexOptions::Singleline)) flags |= PCRE2_DOTALL;
    if (HasOption(options, RegexOptions::Multiline)) flags |= PCRE2_MULTILINE;
    int error = 0;
    PCRE2_SIZE offset = 0;
    code_->code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern_.data()), pattern_.size(), flags, &error, &offset,
                                nullptr);
    if (!code_->code) {
        PCRE2_UCHAR message[256];
        pcre2_get_error_message(error, message, sizeof message);
        throw ArgumentException("Invalid pattern '" + pattern_ + "' at offset " + std::to_string(offset) + ": " +
                                reinterpret_cast<const char*>(message));
    }
}

// Defined here because unique_ptr needs the complete Code to delete it.
Regex::~Regex() = default;

// The lock is held while compiling, so two threads asking for the same new pattern get one object.
// A bad pattern throws before anything is stored.
std::shared_ptr<const Regex> Regex::Cached(std::string_view pattern, RegexOptions options) {
    static std::mutex mutex;
    static std::map<std::pair<std::string, uint32_t>, std::shared_ptr<const Regex>> cache;
    std::lock_guard lock(mutex);
    auto key = std::make_pair(std::string(pattern), static_cast<uint32_t>(options));
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    auto made = std::make_shared<const Regex>(pattern, options);
    cache.emplace(std::move(key), made);
    return made;
}

std::string Regex::Escape(std::string_view text) {
    std::string out;
    out.reserve(text.size() * 2);
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        // Bytes from 0x80 up belong to multi-byte characters and stay as they are. A backslash
        // would give letters and digits a special meaning, but makes other ASCII characters
        // literal: a.b becomes a\.b.
        const bool plain = u >= 0x80 || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (c == '\0') {
            out += "\\x{0}";
            continue;
        }
        if (!plain) out.push_back('\\');
        out.push_back(c);
    }
    return out;
}

std::optional<RegexMatch> Regex::Match(std::string_view subject, size_t start) const {
    // A start equal to the size is still searched, since an empty match can lie at the end.
    if (start > subject.size()) return std::nullopt;
    MatchData md(code_->code);
    // The start goes in as an offset instead of cutting the subject, so lookbehind and ^ still see
    // the text before it.
    int rc = pcre2_match(code_->code, reinterpret_cast<PCRE2_SPTR>(subject.data()), subject.size(), start, 0, md.data,
                         nullptr);
    if (rc == PCRE2_ERROR_NOMATCH) return std::nullopt;
    if (rc < 0) {
        PCRE2_UCHAR message[256];
        pcre2_get_error_message(rc, message, sizeof message);
        throw InvalidOperationException(std::string("Regular expression match failed: ") +
                                        reinterpret_cast<const char*>(message));
    }
    uint32_t pairs = pcre2_get_ovector_count(md.data);
    const PCRE2_SIZE* ov = pcre2_get_ovector_pointer(md.data);
    RegexMatch m;
    m.groups.resize(pairs);
    for (uint32_t i = 0; i < pairs; ++i) {
        // A group that took no part stays unmatched but keeps its place, so group numbers remain
        // valid indices.
        if (ov[2 * i] == PCRE2_UNSET) continue;
        m.groups[i] = {true, ov[2 * i], ov[2 * i + 1] - ov[2 * i]};
    }
    return m;
}

bool Regex::IsMatch(std::string_view subject) const { return Match(subject).has_value(); }

std::vector<RegexMatch> Regex::Matches(std::string_view subject, size_t start) const {
    std::vector<RegexMatch> out;
    size_t pos = start;
    while (pos <= subject.size()) {
        auto m = Match(subject, pos);
        if (!m) break;
        size_t end = m->Index() + m->Length();
        // For a* on "ba": the empty match at 0 moves on to 1, "a" is found at 1, and the empty
        // match at 2 sets the position to 3, which ends the loop.
        pos = m->Length() == 0 ? end + Utf8Step(subject, end) : end;
        out.push_back(std::move(*m));
    }
    return out;
}

namespace {
void Expand(std::string& out, std::string_view subject, const RegexMatch& m, std::string_view rep) {
    for (size_t i = 0; i < rep.size(); ++i) {
        char c = rep[i];
        if (c != '$' || i + 1 >= rep.size()) {
            out.push_back(c);
            continue;
        }
        char n = rep[i + 1];
        if (n == '$') {
            out.push_back('$');
            ++i;
        } else if (n == '&') {
            out.append(m.Value(subject));
            ++i;
        } else if (n >= '0' && n <= '9') {
            size_t j = i + 1, group = 0;
            // Takes digits while the number still names a group: with two capturing groups, $12 is
            // group 1 followed by a 2, and $5 is left as text.
            while (j < rep.size() && rep[j] >= '0' && rep[j] <= '9' && group * 10 + size_t(rep[j] - '0') < m.groups.size()) {
                group = group * 10 + size_t(rep[j] - '0');
                ++j;
            }
            if (j == i + 1) {
                out.push_back('$');
                continue;
            }
            out.append(m.GroupValue(subject, group));
            i = j - 1;
        } else if (n == '{') {
            size_t close = rep.find('}', i + 2);
            std::string_view digits = close == std::string_view::npos ? std::string_view{} : rep.substr(i + 2, close - i - 2);
            // Fewer than six digits keep an accepted number far from overflow. An unusable one
            // leaves the $ and what follows as text.
            bool ok = !digits.empty() && digits.size() < 6;
            size_t group = 0;
            for (char d : digits) {
                if (d < '0' || d > '9') ok = false;
                group = group * 10 + size_t(d - '0');
            }
            if (ok && group < m.groups.size()) {
                out.append(m.GroupValue(subject, group));
                i = close;
            } else {
                out.push_back('$');
            }
        } else {
            out.push_back('$');
        }
    }
}
}  // namespace

std::string Regex::Replace(std::string_view subject, std::string_view replacement, bool literal, int count,
                           size_t start) const {
    if (count == 0 || start > subject.size()) return std::string(subject);
    std::string out;
    out.reserve(subject.size());
    size_t copied = 0;
    size_t pos = start;
    int done = 0;
    while (pos <= subject.size() && (count < 0 || done < count)) {
        auto m = Match(subject, pos);
        if (!m) break;
        out.append(subject.substr(copied, m->Index() - copied));
        if (literal)
            out.append(replacement);
        else
            Expand(out, subject, *m, replacement);
        copied = m->Index() + m->Length();
        ++done;
        if (m->Length() == 0) {
            // The character after an empty match is copied here, as the search resumes behind it:
            // x* on "ab" with "-" gives "-a-b-".
            size_t step = Utf8Step(subject, copied);
            if (copied < subject.size()) out.append(subject.substr(copied, step));
            copied += step;
            pos = copied;
        } else {
            pos = copied;
        }
    }
    // After an empty match at the end `copied` is one past the size, where substr would throw.
    if (copied < subject.size()) out.append(subject.substr(copied));
    return out;
}

std::vector<std::string> Regex::Split(std::string_view subject) const {
    std::vector<std::string> parts;
    size_t last = 0;
    for (const auto& m : Matches(subject)) {
        // Empty matches at either end would just add empty parts: an empty pattern splits "ab"
        // into "a" and "b".
        if (m.Length() == 0 && (m.Index() == 0 || m.Index() >= subject.size())) continue;
        parts.emplace_back(subject.substr(last, m.Index() - last));
        last = m.Index() + m.Length();
    }
    parts.emplace_back(subject.substr(last));
    return parts;
}

}  // namespace engine::text
