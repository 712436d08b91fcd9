#pragma once
// Hands the spine the settlement push and the scene changes of the settlement and the play button; called once by the start-up.

void RegisterHarvestBattle();
