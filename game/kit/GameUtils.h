#pragma once
// Text helpers of the game views.
#include <cstdint>
#include <string>
#include <string_view>

class GameUtils {
public:
    // The longest prefix of the UTF-8 text whose width is at most `limit`: a character up to code
    // 127 counts 1, any other 2 per UTF-16 unit (4 for a character outside the basic plane, which
    // is kept or dropped whole). The empty text for a limit below 1.
    static std::string CutToWidth(std::string_view text, int32_t limit);
};
