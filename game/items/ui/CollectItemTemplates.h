#pragma once
// The client's collect icon: "CollectItem/DefaultCollectItem", a sprite that shows the gained
// item's normal icon (no key has an icon of its own, so every key flies this one).
namespace CollectItemTemplates {
inline constexpr const char* kDefault = "CollectItem/DefaultCollectItem";
// Registers the template; again is harmless.
void Register();
}  // namespace CollectItemTemplates
