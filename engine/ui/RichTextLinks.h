#pragma once
// Link markup in rich texts and the link under a point. Markup: <link="id">shown text</link>
// (or <link=id>); style tags (b, i, u, s, color, size, sprite-free) are dropped from the shown
// text. Layout uses the fixed metrics: every shown code point advances fontSize / 2, a line is
// fontSize high, lines start at the rectangle's top left and wrap at its width and at "\n".
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vector2.h"

namespace engine {
class Camera;
}

namespace engine::ui {

class RichText;

struct RichTextLink {
    std::string id;
    int32_t firstCharacter = 0;  // in shown code points
    int32_t characterCount = 0;
};

struct ParsedRichText {
    std::vector<char32_t> shown;
    std::vector<RichTextLink> links;
};

ParsedRichText ParseRichText(std::string_view markup);

struct RichTextUtilities {
    // The index of the link under the screen point, or -1.
    static int32_t FindIntersectingLink(const RichText* text, Vector2 screenPoint, const Camera* camera);
    static std::vector<RichTextLink> Links(const RichText* text);
};

}  // namespace engine::ui
