#pragma once
// The component at the root of every animal model: it switches the model's spring bones between
// the in-world tuning (mode 0, also on creation) and the showcase tuning (any other mode),
// restarting them from the current pose, or off while a view moves the model.
#include <cstdint>
#include <vector>

#include "engine/anim/SpringBone.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class AnimalBase : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::SpringBone>> dynamicBones;  // empty entries are skipped

    void Awake() override { EnableDynamicBones(0); }
    const std::vector<engine::Ref<engine::SpringBone>>& DynamicBones() const { return dynamicBones; }
    void EnableDynamicBones(int32_t mode);
    void DisableDynamicBones();
};

namespace Functions::Role::Animals {
class BigP : public AnimalBase {};
class Cat : public AnimalBase {};
class Giraffe : public AnimalBase {};
class Lando : public AnimalBase {};
class Marmot : public AnimalBase {};
class Parrot : public AnimalBase {};
class RedPanda : public AnimalBase {};
}  // namespace Functions::Role::Animals

namespace Role::Animals {
class Oscar : public AnimalBase {};
}  // namespace Role::Animals
