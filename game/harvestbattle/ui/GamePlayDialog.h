#pragma once
// The mini-games app of the phone: one entry button per mini-game open now; choosing one opens
// its ranking list, from which the game starts behind the loading dialog.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/phone/PhoneDialog.h"

namespace Core::Model::MiniGame {
struct GameplayInfoCfg;
struct GameplayCfgBundle;
}  // namespace Core::Model::MiniGame

// One entry of the list: its configuration and the choice handler.
class GamePlayActivityButton : public engine::Behaviour {
public:
    std::shared_ptr<Core::Model::MiniGame::GameplayInfoCfg> entry;
    std::function<void()> onChosen;
    void OnClick() {
        if (onChosen) onChosen();
    }
};

class GamePlayDialog : public PhoneDialog {
public:
    using GameplayInfoCfg = Core::Model::MiniGame::GameplayInfoCfg;
    using Entries = std::vector<std::shared_ptr<GameplayInfoCfg>>;
    static constexpr const char* kButtonTemplate = "GamePlayActivityButton";

    engine::Ref<engine::Transform> ScrollContent;
    Entries openGames;

    // The entries whose period holds `now`, in order: start <= now and (now < end or end is -1).
    static Entries CollectOpenGames(const Core::Model::MiniGame::GameplayCfgBundle& config, int64_t now);

    // Scene loading (`SceneLoader.LoadScene`): done hears an empty text on success, else the error.
    using SceneDone = std::function<void(const std::string& error)>;
    static inline std::function<void(const std::string& scene, SceneDone done)> LoadScene;

    // Closes the list and opens the game type's ranking list, from which the game starts.
    void OnClickActivity(const std::shared_ptr<GameplayInfoCfg>& entry);
    // Analytics "mini_game" "enter_<type>", every dialog closed, the phone put away without the
    // home screen's interface, then the game's scene behind the loading dialog, which closes when
    // the load ends (a failure logged).
    static void StartGame(int32_t gameType);

protected:
    void Show() override;
};
