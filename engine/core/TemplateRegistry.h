#pragma once
// Taking recipes out of the template registry: one recipe, for code that stood its own recipe in
// for a registered one and puts the registry back, or all of them as the Player that used them ends.
#include <string_view>

namespace engine {

// Removes a registered recipe (a later lookup may ask the resolver again); false when none was
// registered. Templates already held keep their recipe.
bool UnregisterTemplate(std::string_view name);
// Removes every recipe and the resolver; templates already held keep their recipe.
void ClearTemplates();

}  // namespace engine
