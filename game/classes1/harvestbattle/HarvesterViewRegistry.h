#pragma once
// The harvest scene's views by harvester uid: each harvester's view and its driving character,
// and the skins (0..5) and name numbers not in use. The running scene's registry is Current().
#include <cstdint>
#include <vector>

#include "engine/base/Dictionary.h"
#include "engine/core/Ref.h"

class HarvesterView;
class CharacterHarvester;

class HarvesterViewRegistry {
public:
    HarvesterViewRegistry();
    ~HarvesterViewRegistry();
    HarvesterViewRegistry(const HarvesterViewRegistry&) = delete;
    HarvesterViewRegistry& operator=(const HarvesterViewRegistry&) = delete;

    // The registry of the running harvest scene, or none.
    static HarvesterViewRegistry* Current() { return current_; }
    void MakeCurrent() { current_ = this; }

    void Add(int32_t uid, HarvesterView* view, CharacterHarvester* harvester);
    // Releases every view, then forgets them all.
    void Clear();

    engine::Dictionary<int32_t, engine::Ref<HarvesterView>> views;
    engine::Dictionary<int32_t, engine::Ref<CharacterHarvester>> harvesters;
    std::vector<int32_t> FreeSkins;
    std::vector<int32_t> FreeNames;

private:
    static inline HarvesterViewRegistry* current_ = nullptr;
};
