#pragma once
// Hands the spine the bird operations' request queue; called once by the start-up.

void RegisterBirds();
