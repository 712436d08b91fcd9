#pragma once
// The island's ranking: a tab for the world ranking of the land game and a tab for the
// activity's player ranking, each a paged list with the player's own row, and the time left.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "game/activities/ui/ActivityRankBasePanel.h"
#include "ui/dialogs/Dialog.h"

namespace engine::ui {
class Text;
}
namespace Core::Model::WorldOperations {
struct OperationsLandData;
}
class TabButtonHub;

// The land game's world ranking ("activity.land.rank"), paged.
class ActivityLandWorldRankPanel : public ActivityRankBasePanel {
public:
    ActivityLandWorldRankPanel() : ActivityRankBasePanel(Deferred{}) { Subscribe(); }
    std::string GetEventName() const override { return "activity.land.rank"; }
    int32_t GetActivityType() const override { return 12; }
    int32_t GetScoreItemKey() const override { return 904; }
    // sid 0, the next page.
    ws_proto::Req BuildPageRequest() override;
    void OnRankResp(const ws_proto::GeneralMsgData& message) override;
};

// The island activity's player ranking ("activity.rank"), one page.
class ActivityLandPlayerRankPanel : public ActivityRankBasePanel {
public:
    int32_t GetActivityType() const override { return 12; }
    int32_t GetScoreItemKey() const override { return 904; }
};

class ActivityLandRankDialog : public Dialog<> {
public:
    static constexpr const char* kCountDownKey = "activity_land_rank_count_down";
    static constexpr const char* kTemplate = "Dialog/ActivityLandRankDialog";
    static constexpr const char* kGuideDialog = "ActivityLandRankGuideDialog";

    ActivityLandRankDialog();
    ~ActivityLandRankDialog() override;

    engine::Ref<TabButtonHub> tabButtonHub;
    engine::Ref<engine::ui::Text> countDown;
    std::shared_ptr<::Core::Model::WorldOperations::OperationsLandData> landData;

    ActivityLandWorldRankPanel& WorldPanel() { return *world_; }
    ActivityLandPlayerRankPanel& PlayerPanel() { return *player_; }

    void Close() override;
    void OnDestroy() override;
    void OnGuideClick();
    static void Build(engine::GameObject& root);
    static void RegisterTemplates();

protected:
    void Show() override;

private:
    // A tab's page is built when the tab is first selected; its panel is initialised once the
    // hub has initialised the tabs and the page exists.
    struct Page {
        engine::Ref<engine::GameObject> content;
        bool built = false;
        bool inited = false;
    };
    ActivityRankBasePanel& Panel(int index);
    void InitPage(int index);
    void SelectPage(int index);
    void StartCountDown();
    void OnTick(int32_t remaining);
    std::array<Page, 2> pages_;
    std::unique_ptr<ActivityLandWorldRankPanel> world_;
    std::unique_ptr<ActivityLandPlayerRankPanel> player_;
};
