/*
 * Keeps one static callback for toast text; a later SetShower replaces it, and an empty function
 * brings the logging back.
 */
#include "game/kit/Toast.h"

#include <utility>

#include "engine/core/Log.h"

namespace {
Toast::Shower& Slot() {
    static Toast::Shower shower;
    return shower;
}
}  // namespace

void Toast::Show(const std::string& text) {
    if (const Toast::Shower& shower = Slot()) {
        shower(text);
    } else {
        engine::Log::Info("toast (no view): " + text);
    }
}

void Toast::SetShower(Shower shower) { Slot() = std::move(shower); }
