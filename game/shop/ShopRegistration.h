#pragma once
// Hands the spine the shop's pushes (tabs, goods, recommendations); called once by the start-up.

void RegisterShop();

// The component types the shop's packaged dialogs name.
void RegisterShopDialogTypes();

// The payment executor: the pushed payment answers routed to it; it is made when the game
// connection is first set up.
void RegisterShopViews();
