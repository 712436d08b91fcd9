#pragma once
// An element group of the map (least form: id, initialised flag, Init and Release recorded).
#include <cstdint>

#include "engine/core/GameObject.h"

class ElementGroupEntity : public engine::Behaviour {
public:
    int32_t groupId = 0;
    bool IsInitialised() const { return initialised_; }
    virtual void Init() {
        if (initialised_) return;
        initialised_ = true;
        ++inits;
    }
    virtual void Release() {
        if (!initialised_) return;
        initialised_ = false;
        ++releases;
    }
    int inits = 0, releases = 0;

private:
    bool initialised_ = false;
};
