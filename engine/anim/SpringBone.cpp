/*
 * Takes the root bone's present scale and position as the new rest state.
 */
#include "engine/anim/SpringBone.h"

#include "engine/core/Transform.h"

namespace engine {

void SpringBone::Reinitialize() {
    Transform* t = root ? root : GetTransform();
    restScale_ = t->LocalScale();
    restPosition_ = t->Position();
    ++reinits_;
}

}  // namespace engine
