#pragma once
// Regular expressions over UTF-8 text, on PCRE2 in UTF mode with Unicode properties (\p{..},
// \s and \w by Unicode). Positions are byte offsets. Compiled patterns can be shared through
// Regex::Cached. A bad pattern is ArgumentException with PCRE2's message.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::text {

enum class RegexOptions : uint32_t { None = 0, IgnoreCase = 1, Singleline = 2, Multiline = 4 };
constexpr RegexOptions operator|(RegexOptions a, RegexOptions b) {
    return static_cast<RegexOptions>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr bool HasOption(RegexOptions set, RegexOptions o) {
    return (static_cast<uint32_t>(set) & static_cast<uint32_t>(o)) != 0;
}

struct RegexMatch {
    struct Group {
        bool matched = false;
        size_t index = 0;   // byte offset
        size_t length = 0;  // bytes
    };
    std::vector<Group> groups;  // groups[0] is the whole match

    size_t Index() const { return groups[0].index; }
    size_t Length() const { return groups[0].length; }
    std::string_view Value(std::string_view subject) const { return GroupValue(subject, 0); }
    std::string_view GroupValue(std::string_view subject, size_t group) const {
        if (group >= groups.size() || !groups[group].matched) return {};
        return subject.substr(groups[group].index, groups[group].length);
    }
};

class Regex {
public:
    explicit Regex(std::string_view pattern, RegexOptions options = RegexOptions::None);
    ~Regex();
    Regex(const Regex&) = delete;
    Regex& operator=(const Regex&) = delete;

    // A compiled pattern shared by every caller of the same pattern and options.
    static std::shared_ptr<const Regex> Cached(std::string_view pattern, RegexOptions options = RegexOptions::None);
    // The pattern that matches `text` literally.
    static std::string Escape(std::string_view text);

    const std::string& Pattern() const { return pattern_; }

    bool IsMatch(std::string_view subject) const;
    // First match at or after byte offset `start`.
    std::optional<RegexMatch> Match(std::string_view subject, size_t start = 0) const;
    std::vector<RegexMatch> Matches(std::string_view subject, size_t start = 0) const;

    // Replaces up to `count` matches (negative: all) at or after `start`. `literal`: the
    // replacement is inserted as it stands; otherwise $n, ${n}, $& and $$ are expanded.
    std::string Replace(std::string_view subject, std::string_view replacement, bool literal = true, int count = -1,
                        size_t start = 0) const;
    // The parts between matches (captured groups are not included).
    std::vector<std::string> Split(std::string_view subject) const;

private:
    struct Code;
    std::string pattern_;
    std::unique_ptr<Code> code_;
};

}  // namespace engine::text
