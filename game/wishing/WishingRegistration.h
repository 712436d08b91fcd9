#pragma once
// The component types of the well's entry on the home screen.

void RegisterWishingHomeTypes();
