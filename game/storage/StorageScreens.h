#pragma once
// The storage screen other systems open: the player's storage over the screen.

void OpenPlayerStorage();
// The component types of the storage's entry on the home screen.
void RegisterStorageHomeTypes();
