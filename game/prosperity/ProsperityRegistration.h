#pragma once
// Gives the phone's prosperity app the action that opens the prosperity road on the phone's
// screen, and the phone the prosperity's dialogs built in code; called once by the start-up.

void RegisterProsperity();

// The component types of the prosperity's parts of the home screen (the "+N" gain tip).
void RegisterProsperityHomeTypes();
