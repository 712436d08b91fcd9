#pragma once
// The ranking list of one mini-game on the phone: the season's world ranking in `WeeklyOSA` (built
// there when the template holds none), a loading marker while a page is asked for, the no-network
// panel in place of the season clock; its play button starts the game, the phone's back button
// returns to the mini-games list.
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/Ref.h"
#include "foundation/eventbus/EventBus.h"
#include "game/phone/PhoneDialog.h"

namespace engine::ui {
class Button;
}
namespace ws_proto {
class GeneralMsgData;
}
class WorldRankItemAdapterView;
class UIAdapter;
struct RankLoadingEvent;
struct NetworkStateEvent;

class RankingListDialogContext : public DialogContext {
public:
    std::function<void()> OnPlay;
    int32_t GameType = 0;
};

class RankingListDialog : public PhoneDialog {
public:
    engine::Ref<engine::ui::Button> playBtn;
    // The season's world ranking of the game type, when the dialog has one.
    engine::Ref<WorldRankItemAdapterView> rankList;
    engine::Ref<UIAdapter> uiAdapter;  // the game type's banner and titles
    engine::Ref<engine::GameObject> WeeklyOSA, loadingNode, netWorkStatePanel, clockPanelNode;

    std::shared_ptr<RankingListDialogContext> dialogContext;

    // Shows the list of a game type on the phone's stack; `onPlay` runs when the player starts
    // from it.
    static RankingListDialog* Open(int32_t gameType, std::function<void()> onPlay);
    void ShowWithContext(std::shared_ptr<DialogContext> context) override;

    int32_t GameType() const { return dialogContext ? dialogContext->GameType : 0; }
    // Closes the list, then runs the play action when set.
    void OnPlayClick();
    // Closes the list and shows the mini-games list again on the phone.
    void OnAppBackButton() override;

    // The pushed "gameplay.rank": decoded and handed to the list; an undecodable one is logged.
    static void OnRankMessage(const ws_proto::GeneralMsgData& message);
    void OnDestroy() override;

protected:
    void Show() override;

private:
    // The creation steps, once: the list found (or built) and set up, the loading marker hidden,
    // the bus events and "gameplay.rank" subscribed, the play button bound.
    void Prepare();
    void OnLoading(const RankLoadingEvent& e);
    void OnNetworkState(const NetworkStateEvent& e);
    uint64_t rankSubscription_ = 0;
    bool prepared_ = false;
    EventBus* bus_ = nullptr;
};
