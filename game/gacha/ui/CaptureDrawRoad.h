#pragma once
// The capture draw played from code as a player would: the panel's draw button, each result
// dialog confirmed once its animal has been revealed, the summary closed. Each step of the walk is
// a printable line. Main thread only; the panel lives as long as the road.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Ref.h"

class CaptureGachaPanel;

class CaptureDrawRoad {
public:
    CaptureDrawRoad();
    ~CaptureDrawRoad();
    CaptureDrawRoad(const CaptureDrawRoad&) = delete;
    CaptureDrawRoad& operator=(const CaptureDrawRoad&) = delete;

    // Taps the draw of `drawId` (of the rare draws); false when the panel refuses it (a cost is
    // short, a draw waits, no such draw).
    bool Start(int32_t drawId);
    // One frame's look at the screen: confirms a revealed animal's dialog, closes a filled summary.
    // True once the panel is ready again after the draw.
    bool Step();
    CaptureGachaPanel* Panel() const { return panel_.Get(); }
    // "draw 9002", "animal 1/10: id 12 model 10102 rarity 1 star 1", ..., "summary: 10 animals,
    // highest rarity 3", or "no result: back to ready".
    const std::vector<std::string>& Lines() const { return lines_; }
    // The animals revealed, in the reply's order.
    const std::vector<int32_t>& AnimalIds() const { return ids_; }

private:
    engine::Ref<CaptureGachaPanel> panel_;
    std::vector<std::string> lines_;
    std::vector<int32_t> ids_;
    bool started_ = false, revealed_ = false;
    int32_t shown_ = 0;
};
