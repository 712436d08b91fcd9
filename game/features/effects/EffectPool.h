#pragma once
// Pooled effects by template name (least form: each play is recorded with where, the parent and
// the scale).
#include <string>
#include <vector>

#include "engine/math/Vector3.h"

namespace engine {
class Transform;
}

class EffectPool {
public:
    struct Played {
        std::string name;
        engine::Vector3 position;
        engine::Transform* parent = nullptr;
        float scale = 1;
    };
    static void Play(std::string name, engine::Vector3 position, engine::Transform* parent, float scale) {
        played.push_back({std::move(name), position, parent, scale});
    }
    static inline std::vector<Played> played;
};
