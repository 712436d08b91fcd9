#pragma once
// Hands the phone the photo dialog, built in code, for its camera app; called once by the start-up.

void RegisterPhoto();
