#pragma once
// Hands the spine the activity center's pushes and its request queue; called once by the start-up.

void RegisterActivities();

// The component type of the activities' bar on the home screen.
void RegisterActivityHomeTypes();
