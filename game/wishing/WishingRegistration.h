#pragma once
// Registers the wishing well's dialogs that others open by name (called once by the start-up),
// and the component types of the well's entry on the home screen.

void RegisterWishing();
void RegisterWishingHomeTypes();
