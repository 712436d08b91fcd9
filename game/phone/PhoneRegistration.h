#pragma once
// Hands the phone service the packaged phone as its view; called once by the start-up.
#include <functional>

void RegisterPhone();

// The component types of the phone's dialogs (again on each start: the templates built in code
// end with the Player).
void RegisterPhoneDialogTypes();

// A system's phone dialogs built in code: `registerTemplates` runs with the phone's own templates
// (again on each start). Called at start-up.
void AddPhoneDialogTemplates(std::function<void()> registerTemplates);
