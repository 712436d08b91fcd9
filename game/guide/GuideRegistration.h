#pragma once
// Hands the guide manager the built-in guide rows and registers the dialogs the guide steps open;
// called once by the start-up.

void RegisterGuide();

// The component type of the animal hub entry's guide target on the home screen.
void RegisterGuideHomeTypes();
