#pragma once
// Hands the spine the draw machine's push; called once by the start-up.

void RegisterGacha();
