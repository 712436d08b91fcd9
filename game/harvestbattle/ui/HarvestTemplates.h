#pragma once
// The harvest scene's object templates, made in code: "player_Harvester" and "ai_Harvester" (root
// with controller, view and character; head, name plate, reel, gear, whisker detector, effects),
// "HarvesterTrailer", "CropPile_{type}" for the crops of the maps' tables, and "HarvestMap_{n}"
// (n = 1..6) from the map's layout "HarvestMap/HarvestMap_{n}": 54 areas of 16 cells, water and
// reborn areas, transfer pairs, spawn and prop points; a prop template for every model of the prop
// table, the crops' mature and seedling looks, the reborn tip, and the explosion and transfer
// effects. Layers are set where the scene named them.
class HarvestTemplates {
public:
    // Registers the templates not registered yet; returns how many maps it made templates for.
    static int Register();
};
