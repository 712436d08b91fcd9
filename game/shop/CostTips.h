#pragma once
// The shop's cost row for other domains' dialogs: one line per cost, drawn in the warning colour
// while the player holds less, redrawn as the player's stores change.
#include <vector>

#include "proto/public/public.pb.h"

namespace engine {
class GameObject;
}
class ResourceCostTips;

namespace CostTips {
// A cost row on `host`.
ResourceCostTips* Add(engine::GameObject& host);
// Shows the costs in order; null shows nothing.
void ShowItems(ResourceCostTips* tips, const std::vector<public_::Item>& items);
}  // namespace CostTips
