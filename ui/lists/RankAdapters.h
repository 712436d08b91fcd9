/*
 * A row carries a component that implements IOSARankItem; its holder finds it in CollectViews, and
 * the adapter calls InitSelf on it with the record for the row's index. Both adapters mix in
 * RankDataEdits for their records, and the edits reach the list through the Relayout override. The
 * list parent adds page-by-page loading on top, whereas the grid parent only passes rows on.
 */
#pragma once
// Ready-made list and grid adapters for rows that draw themselves from one record, and the
// parents that load them page by page.
#include <functional>
#include <memory>
#include <vector>

#include "engine/base/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/list/GridView.h"
#include "engine/ui/list/ListView.h"
#include "engine/ui/list/PullToRefresh.h"

// The marker of a row record.
class IRankData {
public:
    // Also makes the type polymorphic, so a row can dynamic_cast the record to its own type.
    virtual ~IRankData() = default;
};
using RankDataPtr = std::shared_ptr<IRankData>;

class IOSARankItem {
public:
    virtual ~IOSARankItem() = default;
    // data is null when the list holds an empty pointer at that index.
    virtual void InitSelf(IRankData* data, int index = 0) = 0;
};

namespace rankdetail {
IOSARankItem* FindRankItem(engine::GameObject* root);
}

class RankListItemViewsHolder : public engine::ui::list::BaseItemViewsHolder {
public:
    // Not owned; it belongs to the row's object and stays null if none is found.
    IOSARankItem* rankItem = nullptr;
    void CollectViews() override;
};

class GridItemViewsHolder : public engine::ui::list::CellViewsHolder {
public:
    IOSARankItem* rankItem = nullptr;
    void CollectViews() override;
};

// Shared edits of both adapters; nothing while Data does not exist. Out-of-range edits throw
// ArgumentOutOfRangeException and change nothing.
class RankDataEdits {
public:
    virtual ~RankDataEdits() = default;
    engine::Event<> OnItemsUpdated;
    std::unique_ptr<std::vector<RankDataPtr>> Data;

    void SetItems(const std::vector<RankDataPtr>& items);
    void AddItems(const std::vector<RankDataPtr>& items);
    void AddItemsAt(int index, const std::vector<RankDataPtr>& items);
    void RemoveItemsFrom(int index, int count);
    void RefreshItems();
    // The edits do not raise OnItemsUpdated themselves; call this after them when a pull has to
    // end.
    void FinishPullToRefresh() { OnItemsUpdated.Invoke(); }

protected:
    // Called after Data has changed, with its new size.
    virtual void Relayout(int count) = 0;
};

class EventsBasicListAdapter
    : public engine::ui::list::ListAdapter<engine::ui::list::BaseParamsWithPrefab, RankListItemViewsHolder>,
      public RankDataEdits {
public:
    void Start() override;

protected:
    RankListItemViewsHolder* CreateViewsHolder(int itemIndex) override;
    void UpdateViewsHolder(RankListItemViewsHolder* holder) override;
    void Relayout(int count) override { ResetItems(count); }
};

class EventsBasicGridAdapter : public engine::ui::list::GridAdapter<engine::ui::list::GridParams, GridItemViewsHolder>,
                               public RankDataEdits {
public:
    void Start() override;

protected:
    void UpdateCellViewsHolder(GridItemViewsHolder* cell) override;
    void Relayout(int count) override { ResetItems(count); }
};

class BaseOSAInitParams {
public:
    bool IsEnablePullRefresh = false;
    bool IsNeedInitForceRequest = false;
    // Starts a fetch; page counts from 1. The answer has to come back through the parent's
    // callbacks.
    std::function<void(int page, bool isForced)> PageDataLoadHelper;
};

class EventsBasicGridAdapterParent : public engine::Behaviour {
public:
    engine::Ref<EventsBasicGridAdapter> eventsBasicGridAdapter;
    void SetBasicGrid(const std::vector<RankDataPtr>& gridData);
};

class EventsBasicListAdapterParent : public engine::Behaviour {
public:
    static constexpr float distanceOffsetY = 80.0f;
    int rankPageMaxCount = 0;
    // Resting top and bottom y of listRect: pulls shift away from them and answers return to them.
    float originOffsetMaxY = 0;
    float originOffsetMinY = 0;
    bool isLoadingRankRefresh = false;
    bool isLoadingRankNextItem = false;
    // Must match the number of records a full page delivers, as the next page is worked out from
    // the row count: 300 rows at 100 ask for page 4.
    int rankPageContain = 100;
    engine::Ref<EventsBasicListAdapter> eventBasicListAdapter;
    engine::Ref<engine::ui::RectTransform> listRect;
    engine::Ref<engine::ui::list::PullToRefreshBehaviour> pullRefreshModule;
    BaseOSAInitParams adapterParams;
    std::function<void(const std::vector<RankDataPtr>&, int)> onLoadSuccessCallback;
    std::function<void(int)> onLoadFailCallback;

    void InitAdapterParent(BaseOSAInitParams param);
    void SetBasicList(const std::vector<RankDataPtr>& listData);
    void OnPullReleased(float sign);
    void OnLoadListSuccess(const std::vector<RankDataPtr>& listData, int pageMaxCount);
    void OnLoadListError(int code);

private:
    void LoadListData(int page = 1, bool isForceRefresh = false);
    void ActivateList();
    void EndRefresh();
    void TweenUpperOffsetBack();
    void FinishPull();
};
