#pragma once
// Turns every operation of an arena athlete into points by the battle's scoring rule: each
// product entry whose item key has an itemScore entry adds that score once (counts do not
// enter). Keeps the running totals per side and per athlete in 64 bits, saturating, writes them
// (capped to 32 bits) to the arena land's score maps (silently) and announces each change once,
// through ScoreChanged. Operations
// of anything that is not an athlete score nothing. Shows only; the server settles on its own.
#include <cstdint>
#include <array>
#include <memory>
#include <utility>
#include <vector>

#include "engine/base/Dictionary.h"
#include "engine/base/LocalEvent.h"
#include "foundation/eventbus/EventRecords.h"

namespace response {
class ArenaBattleStartResp;
class ElementOperateResp;
}  // namespace response
class ArenaLandData;
class ArenaNpcRoster;
namespace Vantor::Observables::Runtime {
template <class K, class V>
class ObservableDictionary;
}

class ArenaScoreKeeper {
public:
    using ScoreChange = CoreGamePlay::ArenaGame::Logic::Event::EventArenaGameScoreChange;

    void Init(const response::ArenaBattleStartResp& resp, std::shared_ptr<ArenaLandData> land, const ArenaNpcRoster* roster);
    void Release();
    void ClearScores();
    void OnAfterOperate(const response::ElementOperateResp& resp);

    int64_t SideTotal(int32_t side) const { return side == 0 || side == 1 ? sideTotals_[size_t(side)] : 0; }
    int64_t NpcTotal(int32_t npcKey) const;
    // Raised after every scored operation (the event bus record's fields). Main thread.
    engine::LocalEvent<const ScoreChange&> ScoreChanged;
    // The score of one product entry by its item key (0 without an entry).
    int64_t ItemScore(int64_t itemKey) const {
        if (!dense_.empty()) {
            const uint64_t at = uint64_t(itemKey) - uint64_t(denseBase_);  // below the base: out of range
            return at < dense_.size() ? dense_[at] : 0;
        }
        if (itemKey < INT32_MIN || itemKey > INT32_MAX) return 0;  // a foreign id: no such key
        // A rule holds a handful of products: a scan beats a hash below a dozen entries.
        if (itemScores_.size() > 12) return FindItemScore(int32_t(itemKey));
        for (const auto& [key, score] : itemScores_)
            if (key == itemKey) return score;
        return 0;
    }

private:
    using ScoreMap = Vantor::Observables::Runtime::ObservableDictionary<int32_t, int32_t>;
    // Where a score's value sits in a land map, while the map keeps its shape.
    struct Slot {
        int32_t* value = nullptr;
        int32_t count = -1;  // the map's count when the place was taken
    };
    static void Write(ScoreMap& map, Slot& slot, int32_t key, int32_t value);
    static void Place(ScoreMap& map, Slot& slot, int32_t key, int32_t value);
    int64_t FindItemScore(int32_t itemKey) const;
    int64_t Points(const response::ElementOperateResp& resp) const;

    std::vector<std::pair<int32_t, int64_t>> itemScores_;  // by item key, from the rule
    // The rule's keys lie close together (item id * 100 + type): a table by key - denseBase_
    // when they span at most kDenseSpan keys, empty otherwise.
    static constexpr int64_t kDenseSpan = 1024;
    int64_t denseBase_ = 0;
    std::vector<int64_t> dense_;
    std::shared_ptr<ArenaLandData> land_;
    const ArenaNpcRoster* roster_ = nullptr;
    std::array<int64_t, 2> sideTotals_{};
    struct NpcEntry {
        int64_t total = 0;
        Slot slot;
    };
    std::vector<NpcEntry> npcs_;  // by the roster's spawn index
    std::array<Slot, 2> sideSlots_{};
};
