#pragma once
// The harvest mini-game's settlement: result, harvested percentage, rank label and the score the
// server reports; and the loading dialog with its animal heads.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "game/harvestbattle/HarvestSettlement.h"
#include "proto/game/response.pb.h"
#include "ui/dialogs/Dialog.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui
namespace ws_proto {
class GeneralMsgData;
}

class HarvestSettlementContext : public DialogContext {
public:
    HarvestSettlementData result;  // the match's outcome
};

struct GameplaySettleEvent {
    response::GameplayCommonSettleResp Resp;
};

class HarvestSettlementDialog : public Dialog<HarvestSettlementContext> {
public:
    engine::Ref<engine::ui::Text> infoPercent;
    engine::Ref<engine::ui::Text> point;
    engine::Ref<engine::ui::Text> playerRank;
    engine::Ref<engine::GameObject> TimeOut;
    engine::Ref<engine::GameObject> GameOver;
    float infoSliderFill = 0.0f;  // the harvested share shown by the slider image
    const std::map<int32_t, std::string> rankNames{{1, "1st"}, {2, "2nd"}, {3, "3rd"}, {4, "4th"}, {5, "5th"}, {6, "6th"}};

    static constexpr const char* kWinSound = "mixkit-ethereal-fairy-win-sound-2019";
    static constexpr const char* kLoseSound = "mixkit-game-over-theme";

    // The route "gameplay.common.settle": an undecodable answer is logged and shows nothing.
    static void OnSettleMessage(const ws_proto::GeneralMsgData& message);
    static std::string FormatPercent(float percent);

    // Scene changes (`SceneRouter.EnterScene`, `EnterLandScene`), wired by the scene router: done
    // hears an empty text on success, else the error. Without them the change fails.
    using SceneDone = std::function<void(const std::string& error)>;
    static inline std::function<void(const std::string& scene, SceneDone done)> EnterScene;
    static inline std::function<void(SceneDone done)> EnterLandScene;
    static std::string MiniGameSceneName(int32_t gameType) { return "MiniGameScene_" + std::to_string(gameType); }

    void Close() override;
    void OnDestroy() override;
    // Plays again behind the loading dialog, or returns to the land. The loading dialog closes
    // when the scene change ends, also when it failed (the error is logged).
    void OnClickAgain();
    void OnClickQuit();

protected:
    void Show() override;

private:
    static void ChangeScene(DialogShowOption option, std::function<void(SceneDone)> change);
    void OnSettleResult(const GameplaySettleEvent& e);
    void ShowWin(const std::string& percentText);
    void ShowLose(const std::string& percentText);
    bool subscribed_ = false;
    void Unsubscribe();
};

// Match timer text: minutes, a colon and two-digit seconds ("1:05").
std::string FormatHarvestTime(int32_t secondsLeft);

class PlayGameLoadingContext : public DialogContext {
public:
    std::string tipText;
    std::optional<std::vector<int32_t>> headIds;
};

class PlayGameLoadingDialog : public Dialog<PlayGameLoadingContext> {
public:
    engine::Ref<engine::ui::Text> tips;
    std::vector<engine::Ref<engine::ui::Image>> loadingImages;

    // The animal model ids of the configuration (`RoleCfgBundle.animalModelCfg`), wired by the hub.
    static inline std::function<std::vector<int32_t>()> AnimalModelIds;
    // The seed of the head shuffle; none draws one.
    static inline std::optional<int32_t> ShuffleSeed;

protected:
    void Show() override;
};
