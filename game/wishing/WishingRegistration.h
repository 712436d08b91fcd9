#pragma once
// Registers the wishing well's dialogs that others open by name; called once by the start-up.

void RegisterWishing();
