#pragma once
// Taps on the interface versus the world, display widths of texts (wide characters count
// double), and the shared random source of the homeland's product rolls.
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {
class IRandomSource;
}

class InputTextUtil {
public:
    // One process-wide source; seeded from the device clock at its first draw unless seeded.
    static engine::IRandomSource& Random();
    static void SetRandomSeed(int32_t seed);
    // Draws from `source` instead (not owned); null goes back to the shared one.
    static void SetRandomSource(engine::IRandomSource* source);

    // False without a current event system or an active touch; else whether the first touch is
    // over an interface element.
    static bool IsTouchOverUi();
    static bool IsScreenPointOverUi(float x, float y);

    // Over the text's UTF-16 units: 1 below 128, 2 otherwise (a surrogate pair counts 4).
    // Invalid UTF-8 counts each bad byte as one wide unit.
    static int32_t TextWidth(std::string_view utf8);
    // The longest prefix whose width is at most maxWidth; a surrogate pair is kept whole or not
    // at all. "" when maxWidth < 1.
    static std::string CutToWidth(std::string_view utf8, int32_t maxWidth);
};
