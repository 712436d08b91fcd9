#pragma once
// Pooled effects by template name: Spawn hands out an idle instance of the name (or a new one from
// its template) whose recycling brings it back under that name, parked under an effect stocker.
// The static Play records each play of the scene effects with where, the parent and the scale.
#include <string>
#include <vector>

#include "engine/math/Vector3.h"

namespace engine {
class Transform;
}
class BaseEffect;

class EffectPool {
public:
    static EffectPool& Instance();
    // Switched on; none when no template has that name.
    BaseEffect* Spawn(const std::string& name);
    // Parked under its stocker (keeping its world placement) and kept for the name; an absent
    // effect is logged.
    void Recycle(const std::string& name, BaseEffect* effect);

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
