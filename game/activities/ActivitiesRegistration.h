#pragma once
// Hands the spine the activity center's pushes and its request queue; called once by the start-up.

void RegisterActivities();

// The component types of the activities' modules on the home screen (the row of entrances, the
// task progress banner and the go button of the activity land), which the home canvas's packaged
// file names.
void RegisterActivitiesHomeTypes();

// Hands the phone the dialogs built in code (the tasks app's, the room activities' rank and join
// dialogs); called once by the start-up.
void RegisterActivityViews();
