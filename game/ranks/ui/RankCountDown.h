#pragma once
// The season count-down of the mini-games' ranking: the time left to the game type's season end,
// on the server clock, written at most once a second; none for a game type without a season.
#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine::ui {
class Text;
}

class RankCountDown : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Text> rankCountDownText;
    int64_t endTime = -1;  // -1: no season, no count-down
    int64_t lastShown = 0;

    void Init(int32_t gameType);
    void Update() override;
};
