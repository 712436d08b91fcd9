#pragma once
// Pooled effects by template name: Spawn hands out an idle instance of the name (or a new one from
// its template) whose recycling brings it back under that name, parked under an effect stocker.
// The static Play records the latest plays of the scene effects with where, the parent and the
// scale (bounded: a session plays them without end).
#include <cstddef>
#include <string>

#include "engine/base/RecentRecord.h"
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
        Played& p = played.Next();
        p.name = std::move(name);
        p.position = position;
        p.parent = parent;
        p.scale = scale;
    }
    static constexpr size_t kPlayedKept = 512;
    static inline engine::RecentRecord<Played> played{kPlayedKept};
};
