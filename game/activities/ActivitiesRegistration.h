#pragma once
// Hands the spine the activity center's pushes and its request queue; called once by the start-up.

void RegisterActivities();

// The component types of the activities' modules on the home screen (the row of entrances, the
// task progress banner and the go button of the activity land), which the home canvas's packaged
// file names.
void RegisterActivitiesHomeTypes();

// The activities' dialogs on the phone's screen (the active tasks); called once by the start-up.
void RegisterActivitiesViews();
