#pragma once
// The opponent list before a duel: the server's match list (one card each, redrawn when the list
// changes), the line-up's power, one refresh request at a time (until its reply, or until the
// request sender gives it up), and the pick: off season only a toast; with a ticket the dialog
// closes and one battle starts (a second quick pick is ignored); without one the ticket goods are
// offered for purchase with the failure sound (nothing when the shop does not know them).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <optional>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "game/app/UiItemPool.h"
#include "game/app/GameMessageRouter.h"

class ArenaMatchCompetitorItem;
namespace Core::Model::Arena {
struct ArenaMatchPlayer;
struct ArenaDataBundle;
}  // namespace Core::Model::Arena
namespace engine {
class Transform;
namespace ui {
class Text;
}
}  // namespace engine

class ArenaMatchSelectionPanel {
public:
    static constexpr const char* kOffSeason = "label_ui_off_season";
    static constexpr const char* kFailSound = "SFX_UI_Button_Fail";

    struct Competitor {
        std::string UserId, Name, Profile;
        int32_t Score = 0, Power = 0;
    };

    // The cards: made from `competitorPreb` under `competitorContent` when both are set.
    engine::Template competitorPreb;
    engine::Ref<engine::Transform> competitorContent;
    engine::Ref<engine::ui::Text> powerTxt;

    ArenaMatchSelectionPanel();
    ~ArenaMatchSelectionPanel();
    ArenaMatchSelectionPanel(const ArenaMatchSelectionPanel&) = delete;
    ArenaMatchSelectionPanel& operator=(const ArenaMatchSelectionPanel&) = delete;

    void Init(std::function<void()> onClose);
    void ShowCompetitors();
    void OnRefresh();
    void OnRefreshReply(const ws_proto::GeneralMsgData& message);
    void OnMatchListChanged();
    void OnCompetitorSelected(const std::string& userId);

    bool isRefreshing = false;
    std::string powerText;
    std::vector<Competitor> competitors;
    // The shown cards, in list order.
    std::vector<ArenaMatchCompetitorItem*> Cards() const { return itemPool ? itemPool->Taken() : std::vector<ArenaMatchCompetitorItem*>{}; }

private:
    void ShowCards();
    std::function<void()> onClose_;
    uint64_t subscription_ = 0;
    std::shared_ptr<::Core::Model::Arena::ArenaDataBundle> data_;  // the record listened to
    std::optional<UiItemPool<ArenaMatchCompetitorItem>> itemPool;  // made on first use
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
