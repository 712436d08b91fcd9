#pragma once
// The ranking list of one mini-game on the phone: its play button starts the game, the phone's
// back button returns to the mini-games list. Least form: the list rows are not shown.
#include <cstdint>
#include <functional>

#include "engine/core/Ref.h"
#include "ui/dialogs/Dialog.h"

namespace engine::ui {
class Button;
}
namespace ws_proto {
class GeneralMsgData;
}
class WorldRankItemAdapterView;
class UIAdapter;

class RankingListDialogContext : public DialogContext {
public:
    std::function<void()> OnPlay;
    int32_t GameType = 0;
};

class RankingListDialog : public Dialog<RankingListDialogContext> {
public:
    engine::Ref<engine::ui::Button> playBtn;
    // The season's world ranking of the game type, when the dialog has one.
    engine::Ref<WorldRankItemAdapterView> rankList;
    engine::Ref<UIAdapter> uiAdapter;  // the game type's banner and titles

    // Shows the list of a game type; `onPlay` runs when the player starts from it.
    static RankingListDialog* Open(int32_t gameType, std::function<void()> onPlay);

    int32_t GameType() const { return dialogContext ? dialogContext->GameType : 0; }
    // Closes the list, then runs the play action when set.
    void OnPlayClick();
    // Closes the list and shows the mini-games list again on the phone.
    void OnAppBackButton();

    // The pushed "gameplay.rank": decoded and handed to the list; an undecodable one is logged.
    static void OnRankMessage(const ws_proto::GeneralMsgData& message);
    void OnDestroy() override;

protected:
    void Show() override;

private:
    uint64_t rankSubscription_ = 0;
};
