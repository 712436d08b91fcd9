#pragma once
// Hands the spine the scene changes of the race's result; called once by the start-up.

void RegisterRace();
