#pragma once
// The shop's entry on the home screen: a module entity with nothing of its own.
#include "game/kit/ui/UiModuleEntity.h"

class ShopEntry : public CoreGamePlay::Peripheral::View::Basic::UiModuleEntity {};
