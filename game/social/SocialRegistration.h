#pragma once
// Hands the spine the players' info and profile pushes, and the gifts' request queue; called once by the start-up.

void RegisterSocial();

// The component types of the clan's entry on the home screen.
void RegisterClanHomeTypes();
