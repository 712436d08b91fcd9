#pragma once
// The clan order dialog's order tab: the order task's stage track as a list of chests, the
// exchange list, the score and the time left. A chest's tap claims every reached stage at once;
// the rewards of claims, of the member ranking's room and of the clan ranking's settlement show
// one popup at a time. The dialog holds the order and ranking tabs and opens on the order tab.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Delegate.h"
#include "engine/core/Ref.h"
#include "foundation/kit/WrappedEngineBehaviour.h"
#include "game/social/ui/ClanViewData.h"
#include "game/clanorder/ClanOrderTrack.h"
#include "proto/public/public.pb.h"
#include "ui/dialogs/Dialog.h"

namespace engine {
class GameObject;
namespace ui {
class Image;
class Text;
}  // namespace ui
}  // namespace engine
namespace Core::Model::Activity {
struct LocalActivityData;
}
namespace ws_proto {
class GeneralMsgData;
}
struct ActivityChange;
class ClanOrderRankView;
class ClanOrderRewardAdapter;
class ResourceCostItem;
class TabButtonHub;

enum class ClanOrderTab : int32_t { OrderMain = 0, Ranking = 1 };

struct ClanOrderExchangeEntry {
    std::string Icon;
    std::optional<public_::Item> Reward;
};

class ClanOrderExchangeItem : public WrappedEngineBehaviour {
public:
    engine::Ref<engine::ui::Image> costIcon;
    engine::Ref<ResourceCostItem> rewardItem;

    void Bind(const ClanOrderExchangeEntry& entry);
};

class ClanOrderMainView : public WrappedEngineBehaviour {
public:
    static constexpr int32_t kTokenItem = 704;
    static constexpr const char* kCountDownKey = "clan_order_task_count_down";

    std::vector<engine::Ref<ClanOrderExchangeItem>> items;
    engine::Ref<engine::ui::Text> countDown;
    engine::Ref<engine::ui::Text> scoreInfo;
    engine::Ref<engine::ui::Image> scoreImage;
    engine::Ref<ClanOrderRewardAdapter> rewardAdapter;

    // Shows a reward box titled `title`; `closed` runs when it is gone. By default the game's
    // reward box, taken as closed at once.
    static std::function<void(const std::vector<public_::Item>& items, const std::string& title, std::function<void()> closed)>
        ShowRewardBox;

    ClanOrderMainView();
    ~ClanOrderMainView() override;
    void OnDestroy() override;

    void Init();
    void OnSelect();
    void OnUnSelect();
    void Refresh();
    // A chest's claim: every reached stage up to `threshold`; the stage number sent (0: none).
    int32_t ClaimUpTo(int64_t threshold);

    void OnClaimReply(const ws_proto::GeneralMsgData& message);
    void OnRankSettlement(const ws_proto::GeneralMsgData& message);

    const ClanOrderTrack& Track() const { return track_; }
    const std::vector<ClanOrderExchangeEntry>& ExchangeEntries() const { return exchangeEntries_; }
    int64_t ClaimedProgress() const { return track_.ClaimedProgress(); }

    static ClanOrderMainView* Build(engine::GameObject& root);

private:
    void LoadData();
    void BindStages();
    void PlayOpenBetween(int64_t from, int64_t to);
    void ShowCountdown(int32_t seconds);
    void Present(const PendingClaimReward& reward);
    void OnActivityChange(const ActivityChange& change);
    void OnCanClaimChanged(int32_t pid);
    void Unsubscribe();

    ClanOrderTrack track_;
    std::vector<ClanOrderExchangeEntry> exchangeEntries_;
    uint64_t claimSub_ = 0, settlementSub_ = 0;
    bool busSubscribed_ = false, canClaimRegistered_ = false, counting_ = false;
    engine::Delegate<void(const ActivityChange&)> onActivityChange_;
    engine::Delegate<void(int32_t)> onCanClaim_;
    engine::Delegate<void(int32_t)> onTick_;
};

class ClanOrderMainDialog : public Dialog<ClanOrderContext> {
public:
    static constexpr const char* kTemplate = "Dialog/ClanOrderMainDialog";
    static constexpr const char* kGuideDialog = "ClanOrderGuideDialog";

    engine::Ref<TabButtonHub> tabButtonHub;
    engine::Ref<ClanOrderMainView> orderView;
    engine::Ref<ClanOrderRankView> rankView;

    void Init();
    void SelectTab(ClanOrderTab tab);
    ClanOrderTab SelectedTab() const { return selected_; }
    void OnButtonShowGuide();

    static ClanOrderMainDialog* Build(engine::GameObject& root);
    static void RegisterTemplate();

protected:
    void Show() override;

private:
    ClanOrderTab selected_ = ClanOrderTab::OrderMain;
    bool viewInitialized_ = false;
    bool rankInitialized_ = false;
};
