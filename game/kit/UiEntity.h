#pragma once
// The base of the home screen's entities and interface modules: initialised at most once until
// released (OnRegister / OnUnregister keep the flag; overrides call the base).
#include "game/kit/LifecycleBehaviour.h"

class UiEntity : public LifecycleBehaviour {};

// The interface modules of the screens share the same contract.
using InterfaceModuleBase = UiEntity;
using HomeUiEntity = UiEntity;
