#pragma once
// Hands the dialog stack the settings' dialogs the game opens by name (the rating prompts) and
// the phone the settings' dialogs on its screen; called once by the start-up.

void RegisterSettings();
