/*
 * Answers interface hit tests by raycasting through the event system, measures and cuts UTF-8
 * text, and hands out a random source. Both text functions step through the string with NextWidth,
 * so they agree on every character's width. Random looks up the override on each call and falls
 * back to the shared source.
 */
#include "game/kit/InputTextUtil.h"

#include "engine/core/RandomSource.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"

namespace {
engine::RandomSource& Shared() {
    static engine::RandomSource source;
    return source;
}
engine::IRandomSource*& Override() {
    static engine::IRandomSource* source = nullptr;
    return source;
}
}  // namespace

engine::IRandomSource& InputTextUtil::Random() { return Override() ? *Override() : Shared(); }
// Seeds the shared source even while an override is installed, so the seed has no effect on draws
// until the override is removed.
void InputTextUtil::SetRandomSeed(int32_t seed) { Shared().SetSeed(seed); }
void InputTextUtil::SetRandomSource(engine::IRandomSource* source) { Override() = source; }

bool InputTextUtil::IsTouchOverUi() {
    auto* system = engine::ui::EventSystem::current();
    if (!system || engine::Input::touchCount() < 1) return false;
    return !engine::ui::EventSystem::RaycastAll(engine::Input::GetTouch(0).position).empty();
}

bool InputTextUtil::IsScreenPointOverUi(float x, float y) {
    if (!engine::ui::EventSystem::current()) return false;
    return !engine::ui::EventSystem::RaycastAll(engine::Vector2{x, y}).empty();
}

namespace {
// Width of the code point starting at `i` and its length in bytes.
int32_t NextWidth(std::string_view s, size_t i, size_t& len) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
        len = 1;
        return 1;
    }
    size_t need = c >= 0xF0 && c < 0xF8 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 0;
    // A stray continuation byte, or a sequence running past the end of the text, is consumed as
    // one byte, which also keeps the reads below in bounds.
    if (need == 0 || i + need > s.size()) {
        len = 1;
        return 2;
    }
    for (size_t k = 1; k < need; ++k)
        if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) {
            len = 1;
            return 2;
        }
    len = need;
    return need == 4 ? 4 : 2;  // four bytes: outside the basic plane, two UTF-16 units
}
}  // namespace

int32_t InputTextUtil::TextWidth(std::string_view utf8) {
    int32_t width = 0;
    // NextWidth sets len before the step uses it, and to at least 1, so the loop ends on malformed
    // text too.
    for (size_t i = 0, len = 0; i < utf8.size(); i += len) width += NextWidth(utf8, i, len);
    return width;
}

std::string InputTextUtil::CutToWidth(std::string_view utf8, int32_t maxWidth) {
    if (maxWidth < 1 || utf8.empty()) return {};
    int32_t width = 0;
    size_t i = 0;
    for (size_t len = 0; i < utf8.size(); i += len) {
        const int32_t w = NextWidth(utf8, i, len);
        // For "abé" a limit of 4 keeps everything (1 + 1 + 2), while a limit of 3 stops before the
        // last character and gives "ab".
        if (width + w > maxWidth) break;
        width += w;
    }
    return std::string(utf8.substr(0, i));
}
