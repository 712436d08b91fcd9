#pragma once
// Hands the spine the activity center's pushes and its request queue; called once by the start-up.

void RegisterActivities();

// Hands the phone the tasks app's dialog, built in code; called once by the start-up.
void RegisterActivityViews();
