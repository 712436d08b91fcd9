#pragma once
// Hands the guide manager the built-in guide rows; called once by the start-up.

void RegisterGuide();
