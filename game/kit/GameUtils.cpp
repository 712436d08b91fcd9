#include "game/kit/GameUtils.h"

namespace {

// The byte length and width of the character at `i`; a byte that does not start a valid
// sequence stands alone with width 2.
void Measure(std::string_view text, size_t i, size_t& length, int32_t& width) {
    const auto lead = static_cast<unsigned char>(text[i]);
    size_t n = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    if (n == 0 || i + n > text.size()) {
        length = 1;
        width = 2;
        return;
    }
    for (size_t k = 1; k < n; ++k) {
        if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) {
            length = 1;
            width = 2;
            return;
        }
    }
    length = n;
    width = n == 1 ? 1 : n == 4 ? 4 : 2;
}

}  // namespace

std::string GameUtils::CutToWidth(std::string_view text, int32_t limit) {
    if (limit < 1 || text.empty()) return {};
    int32_t used = 0;
    size_t i = 0;
    while (i < text.size()) {
        size_t length = 0;
        int32_t width = 0;
        Measure(text, i, length, width);
        if (used + width > limit) break;
        used += width;
        i += length;
    }
    return std::string(text.substr(0, i));
}
