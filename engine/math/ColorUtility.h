#pragma once
// HTML colour texts ("#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA") to and from Color.
#include <string>
#include <string_view>

#include "engine/math/Color.h"

namespace engine {

class ColorUtility {
public:
    // False (and `color` untouched) for anything but '#' and 3, 4, 6 or 8 hexadecimal digits,
    // either case. A missing alpha is 1.
    static bool TryParseHtmlString(std::string_view text, Color& color);
    // "RRGGBB" / "RRGGBBAA", upper case, no '#'; components clamped to [0, 1] and rounded.
    static std::string ToHtmlStringRGB(const Color& color);
    static std::string ToHtmlStringRGBA(const Color& color);
};

}  // namespace engine
