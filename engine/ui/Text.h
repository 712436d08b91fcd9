#pragma once
// Text labels with deterministic metrics: every code point advances by
// fontSize * font.advance, a line is fontSize * font.lineHeight * lineSpacing high. Lines wrap
// at breaking spaces (U+0020) and line breaks; a non-breaking space (U+00A0) keeps words
// together; a word longer than a line is cut at the line's end.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"

namespace engine::ui {

struct Font {
    std::string name = "Default";
    float advance = 0.5f;     // of the font size, per code point
    float lineHeight = 1.0f;  // of the font size
    static std::shared_ptr<Font> Default();
};

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };
enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };
enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

struct TextGenerationSettings {
    std::shared_ptr<Font> font;
    int32_t fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    float lineSpacing = 1.0f;
    TextAnchor textAnchor = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    Vector2 generationExtents;
};

class TextGenerator {
public:
    // Lays the text out; true when it did.
    bool Populate(std::string_view text, const TextGenerationSettings& settings);
    // Code points shown (lines that fit; line breaks count as characters of their line).
    int32_t characterCountVisible() const { return visible_; }
    int32_t lineCount() const { return static_cast<int32_t>(lines_.size()); }
    // Code points per laid-out line.
    const std::vector<int32_t>& lineLengths() const { return lines_; }

    static float Advance(const TextGenerationSettings& settings) {
        return static_cast<float>(settings.fontSize) * (settings.font ? settings.font->advance : 0.5f);
    }
    static float PreferredWidth(std::string_view text, const TextGenerationSettings& settings);

private:
    int32_t visible_ = 0;
    std::vector<int32_t> lines_;
};

// The plain text label; a layout source of priority 0 (preferred width: the unwrapped line,
// preferred height: the lines at the rectangle's width).
class Text : public Graphic, public ILayoutElement {
public:
    std::string text;
    std::shared_ptr<Font> font = Font::Default();
    int32_t fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    float lineSpacing = 1.0f;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;

    // How many characters show (a typing effect); -1 all.
    int32_t maxVisibleCharacters = -1;

    TextGenerationSettings GetGenerationSettings(Vector2 extents) const;
    // Lines of the text laid out at its rectangle's width (0 without a rectangle).
    int32_t LineCount() const;
    // Advance of one code point at the label's size.
    float CharacterAdvance() const { return static_cast<float>(fontSize) * font->advance; }
    float preferredWidth() const override;
    float preferredHeight() const override;
    int32_t layoutPriority() const override { return 0; }
};

// The rich text label kind (markup kept as text).
class RichText : public Graphic {
public:
    std::string text;
    int32_t fontSize = 36;
    TextAnchor alignment = TextAnchor::UpperLeft;
    // Extra space between lines, added to the font's line height (0: the font's own).
    float lineSpacing = 0.0f;
};

}  // namespace engine::ui
