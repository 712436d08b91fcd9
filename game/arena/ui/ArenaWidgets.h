#pragma once
// The small widgets every arena view reuses: the power number, the ticket counter with its
// recovery countdown, the weekly career banner with its shared countdown, and the score
// breakdown tip of the arena race.
#include <cstdint>
#include <memory>
#include <string>
#include <optional>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "game/items/ResourceUIUpdater.h"
#include "game/app/UiItemPool.h"

class ItemStorageSet;
class TipsBubbleBase;
struct ResAcqDistribution;
namespace engine {
class Transform;
namespace ui {
class Image;
class Text;
}  // namespace ui
}  // namespace engine
namespace ws_proto {
class GeneralMsgData;
}

class ArenaPowerLevel : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Text> powerNum;
    void SetPower(int32_t power);
};

class ArenaTicketDisplayItem : public ResourceUIUpdater {
public:
    static constexpr const char* kRecoveryText = "label_arena_ticket_recovery_time";
    engine::Ref<engine::ui::Text> ticketCountText;
    engine::Ref<engine::ui::Text> ticketRecoverTimeText;  // optional
    std::string countDownKey = "ArenaTicketCountDown";

    ArenaTicketDisplayItem();
    ~ArenaTicketDisplayItem() override;
    void Awake() override;
    void OnDestroy() override;

    void RefreshAll();
    void RefreshCount();
    void OnRecoverTimeChanged(int64_t recoverTime);
    void StartRecoverCountdown(int64_t seconds);
    void ShowRecoverTime(int32_t seconds);

private:
    void OnArenaSync(const ws_proto::GeneralMsgData& message);
    std::unique_ptr<ItemStorageSet> storageWatch;
    uint64_t syncSub_ = 0;
    bool watching_ = false;
};

struct ArenaCareerData {
    int32_t CareerType = 0;
    int64_t SeasonEnd = 0;  // Unix seconds; -1: the season has no end
    // From the player's arena record: the main career and the season's end.
    static ArenaCareerData FromPlayer();
};

class ArenaCareerView : public engine::Behaviour {
public:
    static constexpr const char* kCountDownKey = "arena_career_countdown";
    static constexpr const char* kWeekText = "label_ui_week_param";
    static constexpr const char* kWeekDescText = "label_ui_week_param_desc";
    static constexpr const char* kFinishedText = "ui_activity_common_function_time_finish";
    engine::Ref<engine::ui::Image> careerIcon;
    engine::Ref<engine::ui::Text> careerNameText;
    engine::Ref<engine::ui::Text> endTimeText;
    int32_t careerType = 0;

    void SetData(const ArenaCareerData& info);
    void ShowTimeLeft(int32_t seconds);
    void OnItemClick();
    // The text the career icon's bubble shows.
    std::string DescText() const;
    void OnDestroy() override;

private:
    void StartCountdown(const ArenaCareerData& info);
    void LeaveCountdown();
    bool joined_ = false;
    // The end the shared countdown runs to; a banner with another end restarts it.
    static inline int64_t sharedEnd_ = 0;
};

class ArenaScoreDescItem : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Text> desc;
    engine::Ref<engine::ui::Text> score;
};

class ArenaScoreDescTip : public engine::Behaviour {
public:
    engine::Template itemTemplate;  // a row: holds an ArenaScoreDescItem
    engine::Ref<engine::Transform> itemRoot;
    engine::Ref<TipsBubbleBase> tipsBubble;

    void Show(const std::vector<ResAcqDistribution>& records, engine::Transform* anchor);
    // One row per record with a score other than 0; "+" before later positive scores.
    void Refresh(const std::vector<ResAcqDistribution>& records);
    // The shown rows, in order.
    std::vector<ArenaScoreDescItem*> Rows() const { return itemPool ? itemPool->Taken() : std::vector<ArenaScoreDescItem*>{}; }
    size_t RowsMade() const { return itemPool ? itemPool->Count() : 0; }

private:
    std::optional<UiItemPool<ArenaScoreDescItem>> itemPool;  // made on first use
};
