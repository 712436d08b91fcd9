/*
 * Works out line breaks and label sizes from the font's metrics alone, with no glyph data. Text
 * copies its fields into a TextGenerationSettings, and TextGenerator measures from that:
 * PreferredWidth ignores wrapping, while Populate splits the text and keeps the length of each
 * line. Text's height and line count each run a fresh generator at the rectangle's width with
 * truncation off, so nothing is cached between calls.
 */
#include "engine/ui/Text.h"

#include <cmath>

#include "engine/base/Text.h"

namespace engine::ui {

// One shared instance: changing its metrics changes every label that still holds the default font.
std::shared_ptr<Font> Font::Default() {
    static const std::shared_ptr<Font> font = std::make_shared<Font>();
    return font;
}

float TextGenerator::PreferredWidth(std::string_view text, const TextGenerationSettings& settings) {
    // The longest line.
    const float adv = Advance(settings);
    int32_t longest = 0, cur = 0;
    for (size_t pos = 0; pos < text.size();) {
        char32_t c = engine::text::DecodeUtf8(text, pos);
        if (c == U'\n') {
            longest = std::max(longest, cur);
            cur = 0;
        } else {
            ++cur;
        }
    }
    // The last line has no "\n" to close it, so it is compared here. "ab" above "abcd" at an
    // advance of 10 gives 40.
    return static_cast<float>(std::max(longest, cur)) * adv;
}

bool TextGenerator::Populate(std::string_view text, const TextGenerationSettings& settings) {
    lines_.clear();
    visible_ = 0;
    const std::u32string chars = engine::text::ToUtf32(text);
    const float adv = Advance(settings);
    const bool wrap = settings.horizontalOverflow == HorizontalWrapMode::Wrap;
    // The small addend keeps a quotient that falls just short of a whole number from losing a
    // character. INT32_MAX stands for no wrapping.
    const int32_t perLine =
        (wrap && adv > 0) ? static_cast<int32_t>(std::floor(settings.generationExtents.x / adv + 1e-4f)) : INT32_MAX;
    const float lineHeight = static_cast<float>(settings.fontSize) * (settings.font ? settings.font->lineHeight : 1.0f) *
                             settings.lineSpacing;

    // Break into lines: each entry the number of code points (a line break counts on its line).
    size_t i = 0;
    const size_t n = chars.size();
    while (i < n) {
        size_t start = i;
        size_t lastBreak = SIZE_MAX;  // index after a breaking space
        size_t j = i;
        bool ended = false;
        while (j < n) {
            if (chars[j] == U'\n') {
                ++j;
                ended = true;
                break;
            }
            // Spaces may run past the limit, so they stay at the end of their line instead of
            // starting the next. With 5 per line "hello world" splits into 6 and 5 code points.
            if (perLine != INT32_MAX && static_cast<int32_t>(j - start) >= perLine && chars[j] != U' ') break;
            if (chars[j] == U' ') lastBreak = j + 1;
            ++j;
        }
        // Goes back to the last space when a word was cut. With 8 per line "hello world" stops at
        // index 8 and returns to 6; a word with no space before it stays cut at the limit.
        if (!ended && j < n && lastBreak != SIZE_MAX && lastBreak > start && lastBreak < j) j = lastBreak;
        // Guarantees progress when perLine is 0, since the outer loop would otherwise never end.
        if (j == start) j = start + 1;  // no room at all: one character per line
        lines_.push_back(static_cast<int32_t>(j - start));
        i = j;
    }
    if (settings.verticalOverflow == VerticalWrapMode::Truncate) {
        // Only whole lines count: a height of 50 with lines of 20 keeps 2. A line height of 0 or
        // less keeps none.
        const int32_t fit = lineHeight > 0
                                ? static_cast<int32_t>(std::floor(settings.generationExtents.y / lineHeight + 1e-4f))
                                : 0;
        if (static_cast<int32_t>(lines_.size()) > fit) lines_.resize(fit > 0 ? static_cast<size_t>(fit) : 0);
    }
    for (int32_t l : lines_) visible_ += l;
    return true;
}

TextGenerationSettings Text::GetGenerationSettings(Vector2 extents) const {
    TextGenerationSettings s;
    s.font = font;
    s.fontSize = fontSize;
    s.fontStyle = fontStyle;
    s.lineSpacing = lineSpacing;
    s.textAnchor = alignment;
    s.horizontalOverflow = horizontalOverflow;
    s.verticalOverflow = verticalOverflow;
    s.generationExtents = extents;
    return s;
}

float Text::preferredWidth() const { return TextGenerator::PreferredWidth(text, GetGenerationSettings({})); }

float Text::preferredHeight() const {
    auto* rt = GetComponent<RectTransform>();
    // Without a rectangle the width is 0, so a wrapping "abc" measures three lines high, whereas
    // LineCount returns 0 then.
    const float width = rt ? rt->rect().width : 0.0f;
    TextGenerationSettings s = GetGenerationSettings({width, 1e9f});
    s.verticalOverflow = VerticalWrapMode::Overflow;
    TextGenerator gen;
    gen.Populate(text, s);
    const float line = static_cast<float>(fontSize) * font->lineHeight * lineSpacing;
    return static_cast<float>(gen.lineCount()) * line;
}

int32_t Text::LineCount() const {
    auto* rt = GetComponent<RectTransform>();
    if (!rt) return 0;
    TextGenerationSettings s = GetGenerationSettings({rt->rect().width, 1e9f});
    s.verticalOverflow = VerticalWrapMode::Overflow;
    TextGenerator gen;
    gen.Populate(text, s);
    return gen.lineCount();
}

}  // namespace engine::ui
