#pragma once
// Hands the phone service the packaged phone as its view; called once by the start-up.

void RegisterPhone();
