#pragma once
// The homeland scene's exposure templates: "exposure_entity_{n}" for a prop (1), a toy (2) and a
// gift (3), and the bubble the toy and the gift show. Registered when the scene is built; a
// template registered before (a test's own) is kept.

namespace ExposureTemplates {

inline constexpr const char* kBubblePath = "ui/exposure_bubble";
inline constexpr const char* kToyBubblePath = "ui/exposure_bubble_toy";

void Register();

}  // namespace ExposureTemplates
