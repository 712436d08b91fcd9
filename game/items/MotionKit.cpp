/*
 * Gives feedback for a list of gained items: one vibration and one sound for the whole list, then
 * a flight of icons for each item.
 */
#include "game/items/MotionKit.h"

#include "game/items/RewardAnimator.h"
#include "game/kit/ViewFx.h"
#include "proto/public/public.pb.h"

namespace MotionKit {

int32_t PlayProducts(const google::protobuf::RepeatedPtrField<public_::Item>& /*costs*/,
                     const google::protobuf::RepeatedPtrField<public_::Item>& products, engine::Vector3 point) {
    if (products.empty()) return 0;
    ViewFx::Haptic(10);
    ViewFx::PlaySound("warehouse", "player", 0.7f);
    RewardAnimator* animator = RewardAnimator::Instance();
    if (!animator) return 0;
    point.y = 0.5f;
    int32_t icons = 0;
    for (const auto& item : products) {
        // Skipped here because IconCountOf gives at least one icon, even for a count of zero.
        if (item.count() <= 0) continue;
        animator->FlyFromWorld(point, item, false, {});
        icons += RewardAnimator::IconCountOf(item.count());
    }
    return icons;
}

}  // namespace MotionKit
