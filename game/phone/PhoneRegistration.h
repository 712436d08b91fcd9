#pragma once
// Hands the phone service the packaged phone as its view; called once by the start-up.

void RegisterPhone();

// The component types of the phone's dialogs (again on each start: the templates built in code
// end with the Player).
void RegisterPhoneDialogTypes();
