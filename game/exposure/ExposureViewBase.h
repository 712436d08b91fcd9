#pragma once
// A view driven by an exposure entity: it keeps the entity it is given and reacts to the player
// walking in and out of the entity's area.
#include "foundation/kit/WrappedEngineBehaviour.h"

class ExposureEntity;

class ExposureViewBase : public WrappedEngineBehaviour {
public:
    ExposureEntity* entity = nullptr;
    virtual void Init(ExposureEntity* entityBase) { entity = entityBase; }
    virtual void OnPlayerEnter() = 0;
    virtual void OnPlayerExit() = 0;
};
