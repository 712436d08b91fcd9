#pragma once
// Hands the spine the land pushes and the land's kinds of conditions; called once by the start-up.

void RegisterHomeland();

// The homeland's dialogs on the phone's screen (the mini-map); called once by the start-up.
void RegisterHomelandViews();
