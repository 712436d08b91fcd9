#pragma once
// An element of the map (least form: id, initialised flag, Init and Release recorded).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"

class EleEntity : public engine::Behaviour {
public:
    int32_t id = 0;
    std::vector<std::string> tags;  // "visible_when_locked": shown while locked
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
