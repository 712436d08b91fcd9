#pragma once
// What the headless engine would have shown or played, in order: effects (name, object or
// position, scale), sounds (name, source, volume), animator states, particles played, stopped or
// cleared, haptic pulses (ms), and virtual cameras enabled or released. Main thread only; tests
// read and clear it.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Vector3.h"

namespace engine {

class EffectJournal {
public:
    enum class Kind { Effect, Sound, AnimatorState, ParticlePlay, ParticleStop, ParticleClear, Haptic, CameraEnable, CameraRelease };
    struct Entry {
        Kind kind;
        std::string name;     // effect, clip, state, particle or camera name
        std::string source;   // the object it plays at or on ("" for a world position)
        Vector3 position;     // world position or local offset
        float value = 0;      // scale factor, volume, or pulse length in ms
    };

    static void Add(Kind kind, std::string name, std::string source = {}, Vector3 position = {}, float value = 0) {
        Entries().push_back({kind, std::move(name), std::move(source), position, value});
    }
    static std::vector<Entry>& Entries() {
        static std::vector<Entry> entries;
        return entries;
    }
    // The names of one kind, in order.
    static std::vector<std::string> Names(Kind kind) {
        std::vector<std::string> out;
        for (const auto& e : Entries())
            if (e.kind == kind) out.push_back(e.name);
        return out;
    }
    static void Clear() { Entries().clear(); }
};

}  // namespace engine
