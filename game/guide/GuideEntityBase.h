#pragma once
// The base of the world's guide markers.
#include "engine/core/GameObject.h"

class GuideEntityBase : public engine::Behaviour {};
