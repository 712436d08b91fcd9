#pragma once
// The storage screen other systems open: the player's storage over the screen.

void OpenPlayerStorage();
