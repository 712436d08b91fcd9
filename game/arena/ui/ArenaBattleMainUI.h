#pragma once
// The arena battle screen: the start countdown picture, the top bar with both players' scores, a
// tug-of-war bar and the time left, a score label over each athlete, the speed toggle and the
// quit confirmation. Driven by the arena game's match flow and score keeper through Bind.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Dictionary.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "foundation/eventbus/EventRecords.h"

namespace engine {
class Transform;
}
namespace response {
class ArenaBattleStartResp;
class MatchPlayer;
class BattleInfo;
}  // namespace response
class ArenaGame;

using ArenaScoreChangeEvent = CoreGamePlay::ArenaGame::Logic::Event::EventArenaGameScoreChange;

// One player's head picture, name and score.
class ArenaPlayerScoreInfo {
public:
    void SetPlayer(const response::MatchPlayer& player);
    void SetScore(int32_t score) { score_ = std::to_string(score); }
    void SetBattleInfo(const response::BattleInfo& info);

    std::string headUrl, userName;
    const std::string& scoreText() const { return score_; }

private:
    std::string score_;
};

class ArenaBattleMainPanel {
public:
    void SetPlayers(const response::ArenaBattleStartResp& resp);
    void SetTimeLeft(int32_t seconds);
    void OnScoreChange(const ArenaScoreChangeEvent& e);

    std::string countDownText;
    ArenaPlayerScoreInfo selfInfo, otherInfo;
    float scoreSlider = 0.5f;
    int32_t selfScore = 0, otherScore = 0;
};

// The score label over one athlete: follows its point on screen while visible and punches its
// scale on every new score (one punch at a time).
class ArenaNpcHeadInfo : public engine::Behaviour {
public:
    static inline const char* const kTeamColors[] = {"blue", "red"};

    void Init(engine::Transform* follow, int32_t teamId);
    void SetScore(int32_t score);
    void LateUpdate() override;

    std::string scoreText = "0";
    std::string color;          // the team's colour; empty: the default
    float alpha = 1.0f;         // of the label's canvas group
    engine::Vector3 screenPos;  // where the label stands (the followed point's place)
    int32_t punches = 0;        // punches started

private:
    engine::Ref<engine::Transform> follow_;
    bool punching_ = false;
};

class ArenaBattleMainUI : public engine::Behaviour {
public:
    static constexpr const char* kStartSound = "SFX_Common_Start";
    static constexpr const char* kCountSound = "SFX_UI_Countdown_Blow_1";
    static constexpr const char* kQuitTitle = "label_loadingtip_tittle";
    static constexpr const char* kQuitMessage = "label_ui_confirm_quit_challenge";

    void Awake() override;
    void OnDestroy() override;

    void Init(const response::ArenaBattleStartResp& resp);
    // 2 and 1 pop the ready and go pictures (with their sound and a short vibration); below 1 hides it.
    void ShowCountdown(int32_t n);
    void ShowBattleHud();
    void HideAll() { rootShown = false; }
    void OnButtonSpeedUp();
    // The quit confirmation; its confirm ends a running battle as a quit and leaves the battle.
    void Exit();

    // The running game's events into the screen; one game at a time.
    void Bind(ArenaGame& game);
    void Unbind();

    static ArenaBattleMainUI* Current();

    ArenaBattleMainPanel panel;
    bool rootShown = true, topShown = false, bottomShown = false;
    bool countDownShown = false;
    std::string countDownSprite;  // "ready" or "go"
    std::string speedupText;
    engine::Ref<engine::GameObject> countDownImg, topRoot, headInfoRoot;
    engine::Dictionary<int32_t, engine::Ref<ArenaNpcHeadInfo>> headInfos;  // by athlete key

private:
    void OnCountdown(int32_t n) { ShowCountdown(n); }
    void OnClock(int32_t seconds) { panel.SetTimeLeft(seconds); }
    void OnHud() { ShowBattleHud(); }
    void OnScore(const ArenaScoreChangeEvent& e);

    std::shared_ptr<const response::ArenaBattleStartResp> resp_;
    ArenaGame* game_ = nullptr;
    engine::Vector3 countDownRest_{0, 0, 0};
};
