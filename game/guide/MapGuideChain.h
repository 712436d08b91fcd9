#pragma once
// The adventure land's chain of map goals (unlock a tile, produce at a building, build an
// element), one single-step guide each (1001 ... 16001, each type + 1000 the next; 17001 ends
// it), and the five camera guides that show an animal. A goal that waits for resources the
// player lacks points the arrow at where they are made and retries once they were.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/base/Dictionary.h"
#include "game/guide/GuideManager.h"

class MapGuideChain {
public:
    using Counts = engine::Dictionary<int32_t, int64_t>;
    static constexpr int32_t kChainEnd = 17001;

    static void StartChain() { RunFrom(GuideType::GuideMap1001); }
    static void RunFrom(GuideType type);
    static void GuideToTileUnlock(int32_t tileId, std::function<void()> onDone);
    static void GuideToElementBuild(int32_t elementId, std::function<void()> onDone);
    static void GuideToProduct(int32_t elementId, std::function<void()> onDone);
    // True when nothing is missing; else guides to the first missing item (in the map's order).
    static bool GuideToMissingResource(int32_t targetId, const Counts* invested, const Counts& required,
                                       std::function<void()> retry);

    // The map and animal rows of the guide registry.
    static void AppendDefinitions(std::vector<std::unique_ptr<GuideDefinition>>& rows);
};
