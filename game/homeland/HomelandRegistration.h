#pragma once
// Hands the spine the land pushes and the land's kinds of conditions; called once by the start-up.

void RegisterHomeland();
