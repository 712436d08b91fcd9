/*
 * Keeps the harvesters' views and characters under a shared uid and starts the pools of unused
 * skins and names.
 */
#include "game/classes1/harvestbattle/HarvesterViewRegistry.h"

#include "game/classes1/harvestbattle/HarvestConstants.h"
#include "game/survival/minigames/CharacterHarvester.h"
#include "game/survival/minigames/HarvesterView.h"

HarvesterViewRegistry::HarvesterViewRegistry() {
    for (int32_t i = 0; i < static_cast<int32_t>(HarvestConstants::kHarvesterMaterials.size()); ++i) FreeSkins.push_back(i);
    // Names count from 1, skins from 0; there is one name more than there are AI harvesters.
    for (int32_t i = 1; i <= HarvestConstants::kAiCount + 1; ++i) FreeNames.push_back(i);
}

HarvesterViewRegistry::~HarvesterViewRegistry() {
    // Another registry may be current by now, and it must stay so.
    if (current_ == this) current_ = nullptr;
}

void HarvesterViewRegistry::Add(int32_t uid, HarvesterView* view, CharacterHarvester* harvester) {
    views.Set(uid, engine::Ref<HarvesterView>(view));
    harvesters.Set(uid, engine::Ref<CharacterHarvester>(harvester));
}

void HarvesterViewRegistry::Clear() {
    // Views are released while their references are still held; the free skins and names are not
    // refilled here.
    for (auto& [uid, view] : views)
        if (view) view->Release();
    views.Clear();
    harvesters.Clear();
}
