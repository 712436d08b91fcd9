#pragma once
// The land's kinds of configured conditions ("ele_lv", "tile_unlocked", "land_pg", "player_lv",
// "itemExist"), registered with the condition service.

void RegisterHomelandConditions();
