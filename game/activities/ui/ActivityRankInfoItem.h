#pragma once
// A room activity's ranking: one row (badge or number, name cut to 13 characters, score, the
// rank's reward box) and the list with the player's own row below it, asked from the server,
// emptied without network.
#include <array>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "game/activities/ActivityRankRecord.h"
#include "game/items/ItemAssets.h"
#include "model/Activity.h"
#include "proto/public/public.pb.h"
#include "ui/lists/OSAListBase.h"

namespace engine::ui {
class Text;
class Image;
class Button;
struct Sprite;
}  // namespace engine::ui
struct RankLoadingChanged;
struct RankNetworkChange;
class ActivityRankInfoItem;
class PlayerHeadItem;

// Components beside a row that hear which record it shows.
class IRankRowWidget {
public:
    virtual ~IRankRowWidget() = default;
    virtual void OnRankItemShown(ActivityRankInfoItem* row, const ActivityRankRecord& record) = 0;
};

class ActivityRankInfoItem : public engine::Behaviour {
public:
    static constexpr int32_t kNameLength = 13;
    static constexpr const char* kInfoDialog = "PlayerInfoDialog";
    engine::Ref<engine::ui::Text> rankText, nameText, scoreText;
    CountTextMode scoreCountMode = CountTextMode::MinFormat;
    engine::Ref<engine::ui::Image> rankImage;
    std::array<std::shared_ptr<engine::ui::Sprite>, 3> rankImages;
    engine::Ref<PlayerHeadItem> playerHeadItem;
    engine::Ref<engine::ui::Button> boxBtn;
    engine::Ref<engine::ui::Image> boxImage;
    engine::Ref<engine::ui::Image> scoreImage;  // optional
    engine::Vector2 tipsDiff{0, 1};              // the reward bubble's offset
    std::vector<public_::Item> boxItems;
    bool IsSelf = false;  // the player's own row

    void Init(const ActivityRankRecord& record, int32_t index = 0);
    // The row tapped: the record's own action, then the player's information as a toast.
    void OnClickCell();
    // The rank's rewards, boxes opened, in a bubble at the box.
    void OnClickBoxBtn();
    const ActivityRankRecord& Record() const { return record_; }
    static ActivityRankInfoItem* Build(engine::Transform* parent, const char* name);

private:
    ActivityRankRecord record_;
    bool boxBound_ = false;
};

struct ActivityRankArgs {
    std::shared_ptr<Core::Model::Activity::LocalActivityData> Activity;
};

class ActivityRankInfoItemAdapterView
    : public OSAListBase<ActivityRankRecord, OSAListViewHolder<ActivityRankInfoItem>> {
public:
    using Holder = OSAListViewHolder<ActivityRankInfoItem>;
    static constexpr const char* kRowTemplate = "ActivityRankInfoItem";

    engine::Ref<engine::GameObject> netWorkStatePanel, clockPanelNode, loadingNode;
    engine::Ref<ActivityRankInfoItem> selfActivityRankInfoItem;
    engine::Ref<engine::ui::Text> clockText;  // the clock panel's label (not written by the list)
    ActivityRankArgs Args;
    double scrollPosition = 1;

    void Setup();
    // Keeps the activity and asks for its ranking (no network: the no-network state).
    void Open(const ActivityRankArgs& args);
    void RequestRank();
    // The server's lines, sorted, and the own line.
    void ShowRanks(const std::vector<ActivityRankRecord>& records, const ActivityRankRecord* self);
    void ShowEmpty();
    void Stop();
    void Clear();
    int GetCount() const { return Data ? Data->Count() : 0; }
    const ActivityRankRecord* GetItem(int index) const;
    bool Bound() const { return bound_; }

    void OnLoadingChange(const RankLoadingChanged& e);
    void OnNetworkChange(const RankNetworkChange& e);
    // The end of a drag at `scrollPosition`: at or past the start the ranking is asked again.
    void EndDrag();
    void OnBeginDrag(engine::ui::PointerEventData& e) override;
    void OnEndDrag(engine::ui::PointerEventData& e) override;
    void SetViewsHolderData(Holder* holder, const ActivityRankRecord& record) override;
    void Start() override {
        if (!Data) OSAListBase::Start();
    }
    static void RegisterRowTemplate();

protected:
    void OnScrollPositionChanged(double pos) override { scrollPosition = pos; }

private:
    bool bound_ = false;
};
