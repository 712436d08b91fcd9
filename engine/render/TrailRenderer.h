#pragma once
// A trail behind a moving object, as recorded state: whether it emits new segments and how long a
// segment lives. Nothing is drawn.
#include "engine/core/GameObject.h"

namespace engine {

class TrailRenderer : public Clonable<TrailRenderer, Component> {
public:
    bool emitting = true;
    float time = 5;  // seconds a segment lives
    int clears = 0;
    // Drops the segments drawn so far.
    void Clear() { ++clears; }
};

}  // namespace engine
