#pragma once
// The introduction before an arena battle: both players slide in with their stage badge and
// their athletes' cards, stay, and slide out; after the opponent's slide the background fades
// out and the dialog closes (2.6 s in all with the default timings).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/arena/ui/ArenaStageItem.h"
#include "proto/game/response.pb.h"
#include "ui/dialogs/Dialog.h"

namespace engine::tween {
class Tween;
}

class BeforeBattleInfoContext : public DialogContext {
public:
    response::ArenaBattleStartResp Resp;
};

// One athlete's card: its item (id modelId / 100, type modelId % 100, count 1) and stars.
struct BeforeBattleInfoCardItem {
    int32_t itemId = 0, itemType = 0, count = 0, star = 0, modelId = 0;
    void Set(const response::AthleteInfo& athlete);
};

class BeforeBattlePlayerInfo {
public:
    float startPosX = -800.f;
    float animTime = 0.3f;
    float animInterval = 1.4f;

    // Fills the player's head, name, badge and cards and plays the slide; `done` after it.
    void Show(const response::MatchPlayer& player, std::function<void()> done);
    void Kill();

    std::string headUrl, playerName;
    ArenaStageItem stageItem;
    std::vector<BeforeBattleInfoCardItem> cards;
    float animX = 0;  // the slide's x

private:
    std::shared_ptr<engine::tween::Tween> sequence_;
};

class BeforeBattleInfoShowDialog : public Dialog<BeforeBattleInfoContext> {
public:
    float bgAlpha = 0.7f;
    float bgCurrent = 0;  // the background's alpha
    BeforeBattlePlayerInfo myInfo, otherInfo;

    void OnDestroy() override;

protected:
    void Show() override;

private:
    std::shared_ptr<engine::tween::Tween> fade_;
};
