#pragma once
// The opponent list before a duel: the server's match list, the line-up's power, one refresh
// request at a time, and the pick: off season only a toast; with a ticket the dialog closes and
// one battle starts (a second quick pick is ignored); without one the ticket goods are offered
// for purchase with the failure sound (nothing when the shop does not know them).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/classes3/connection/GameMessageRouter.h"

namespace Core::Model::Arena {
struct ArenaMatchPlayer;
}

class ArenaMatchSelectionPanel {
public:
    static constexpr const char* kOffSeason = "label_ui_off_season";
    static constexpr const char* kFailSound = "SFX_UI_Button_Fail";

    struct Competitor {
        std::string UserId, Name, Profile;
        int32_t Score = 0, Power = 0;
    };

    ArenaMatchSelectionPanel();
    ~ArenaMatchSelectionPanel();
    ArenaMatchSelectionPanel(const ArenaMatchSelectionPanel&) = delete;
    ArenaMatchSelectionPanel& operator=(const ArenaMatchSelectionPanel&) = delete;

    void Init(std::function<void()> onClose);
    void ShowCompetitors();
    void OnRefresh();
    void OnRefreshReply(const ws_proto::GeneralMsgData& message);
    void OnCompetitorSelected(const std::string& userId);

    bool isRefreshing = false;
    std::string powerText;
    std::vector<Competitor> competitors;

private:
    std::function<void()> onClose_;
    uint64_t subscription_ = 0;
};
