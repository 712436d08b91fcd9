#pragma once
// The two simplest element views: decorations that only pop in when unlocked, and roads that
// squash in.
#include "game/homeland/EntityCapabilities.h"
#include "game/homeland/EleEntity.h"

class VisualOnlyEntity : public EleEntity, public IUnlockEffect {
public:
    void PlayUnlock() override { PlayAppear(); }
    virtual void PlayAppear();
};

class RoadEntity : public EleEntity, public IUnlockEffect {
public:
    void PlayUnlock() override { PlayAppear(); }
    virtual void PlayAppear();
};
