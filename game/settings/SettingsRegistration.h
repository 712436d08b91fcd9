#pragma once
// Hands the dialog stack the settings' dialogs the game opens by name (the rating prompts);
// called once by the start-up.

void RegisterSettings();
