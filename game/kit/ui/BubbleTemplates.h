#pragma once
// The tip bubbles' templates: the text tips bubble, its flipped form, the treasure-box preview,
// and "BubbleController", the full-screen canvas that owns them (made once at start and kept
// across scenes, so every scene's views reach the same controller).
namespace BubbleTemplates {
inline constexpr const char* kController = "BubbleController";
// Registers the four templates; again is harmless.
void Register();
}  // namespace BubbleTemplates
