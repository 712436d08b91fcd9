#pragma once
// A spinning decoration: turns its object about the forward axis at `speed` degrees a second
// (scaled frame time), each step applied on the parent's side of the current local rotation.
#include "foundation/kit/WrappedEngineBehaviour.h"

class UGMRotateAnim : public WrappedEngineBehaviour {
public:
    float speed = -75.0f;
    bool paused = false;
    void Pause() { paused = true; }
    void Resume() { paused = false; }
    void Update() override;
};
