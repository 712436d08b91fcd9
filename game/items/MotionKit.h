#pragma once
// The presentations of gained items: products flying from a point to their counters, with a short
// vibration and the player's "warehouse" sound.
#include <cstdint>
#include <memory>

#include "engine/math/Vector3.h"

namespace engine {
class Transform;
namespace tween {
class Tween;
}
}  // namespace engine
namespace google::protobuf {
template <typename T>
class RepeatedPtrField;
}
namespace public_ {
class Item;
}

namespace MotionKit {
// When there are products: a 10 ms vibration, the player's "warehouse" sound at volume 0.7, then
// each product's icons fly from `point` (its square root rounded, 1 to 15 icons). Returns the
// icons launched (0 without a reward animator).
int32_t PlayProducts(const google::protobuf::RepeatedPtrField<public_::Item>& costs,
                     const google::protobuf::RepeatedPtrField<public_::Item>& products, engine::Vector3 point);

// A floating marker's motion: an endless turn about the local vertical axis every 3.5 s and, with
// it, a bob of the local height up to the world height + `height` over `duration` and back.
struct SpinBob {
    std::shared_ptr<engine::tween::Tween> spin, bob;
    void Kill();
};
SpinBob SpinAndBob(engine::Transform* t, float height, float duration);
}  // namespace MotionKit
