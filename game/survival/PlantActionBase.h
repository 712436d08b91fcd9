#pragma once
// The plant models and work effects of one field cell (least form: the seed whose models are
// loaded, the value shown, and each shown model and work effect recorded).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"

class PlantActionBase : public engine::Behaviour {
public:
    int32_t seedId = 0;
    int32_t shown = 0;  // the value whose model is shown
    std::vector<std::string> calls;
    // The models of values 2 and 3 for a seed.
    void LoadModels(int32_t seed) {
        seedId = seed;
        calls.push_back("Load(" + std::to_string(seed) + ")");
    }
    void ShowModel(int32_t value, bool appear) {
        shown = value;
        calls.push_back("Show(" + std::to_string(value) + (appear ? ",appear)" : ")"));
    }
    // The sowing (1), watering (2) or harvest (3) effect.
    void PlayWorkEffect(int32_t stage) { calls.push_back("Work(" + std::to_string(stage) + ")"); }
};
