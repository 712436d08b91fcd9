#pragma once
// The component types the animals' packaged dialogs name (a drawn or upgraded animal's reveal,
// the animals of a multiple draw), and the reveal's capsules built in code (again for each
// Player); called by the dialog templates' installer.

void RegisterAnimalDialogTypes();
void RegisterAnimalDialogTemplates();

// The component types of the animal hub's entry on the home screen.
void RegisterAnimalHomeTypes();
