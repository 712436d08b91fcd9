#include "game/settings/SettingsRegistration.h"

#include "game/settings/ui/RateUsDialogs.h"

void RegisterSettings() { RegisterRateUsTemplates(); }
