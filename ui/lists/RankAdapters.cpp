/*
 * The adapters keep records in Data: each edit changes the vector, then Relayout passes the new
 * count to the list, and the holder callbacks hand records to the row items. In the list parent, a
 * pull or InitAdapterParent asks PageDataLoadHelper for a page, and the answer comes back through
 * OnLoadListSuccess or OnLoadListError. The two isLoading flags carry the kind of pull from
 * request to answer, so they must be set before the load starts.
 */
#include "ui/lists/RankAdapters.h"

#include "engine/base/Exceptions.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"

// The items are found by a cast across to the interface, because IOSARankItem does not derive from
// Component. The first match wins; with null the adapters skip drawing the row.
IOSARankItem* rankdetail::FindRankItem(engine::GameObject* root) {
    if (!root) return nullptr;
    for (auto* c : root->GetComponentsInChildren<engine::Component>(true))
        if (auto* r = dynamic_cast<IOSARankItem*>(c)) return r;
    return nullptr;
}

void RankListItemViewsHolder::CollectViews() {
    engine::ui::list::BaseItemViewsHolder::CollectViews();
    rankItem = rankdetail::FindRankItem(root.Get());
}

void GridItemViewsHolder::CollectViews() {
    CellViewsHolder::CollectViews();
    rankItem = rankdetail::FindRankItem(root.Get());
}

void RankDataEdits::SetItems(const std::vector<RankDataPtr>& items) {
    if (!Data) return;
    *Data = items;
    Relayout(static_cast<int>(Data->size()));
}

void RankDataEdits::AddItems(const std::vector<RankDataPtr>& items) {
    if (!Data) return;
    AddItemsAt(static_cast<int>(Data->size()), items);
}

void RankDataEdits::AddItemsAt(int index, const std::vector<RankDataPtr>& items) {
    if (!Data) return;
    // An index equal to the size is allowed and appends, which is how AddItems uses it.
    if (index < 0 || index > static_cast<int>(Data->size())) throw engine::ArgumentOutOfRangeException("index");
    Data->insert(Data->begin() + index, items.begin(), items.end());
    Relayout(static_cast<int>(Data->size()));
}

void RankDataEdits::RemoveItemsFrom(int index, int count) {
    if (!Data) return;
    // With 5 records, index 3 and count 2 reach 5 and pass, while count 3 reaches 6 and throws
    // before anything is erased.
    if (index < 0 || count < 0 || index + count > static_cast<int>(Data->size()))
        throw engine::ArgumentOutOfRangeException("index");
    Data->erase(Data->begin() + index, Data->begin() + index + count);
    Relayout(static_cast<int>(Data->size()));
}

void RankDataEdits::RefreshItems() {
    if (Data) Relayout(static_cast<int>(Data->size()));
}

void EventsBasicListAdapter::Start() {
    // Data comes before the base Start, so that a row callback made from there finds it.
    Data = std::make_unique<std::vector<RankDataPtr>>();
    ListAdapter::Start();
}

RankListItemViewsHolder* EventsBasicListAdapter::CreateViewsHolder(int itemIndex) {
    auto* h = new RankListItemViewsHolder();
    if (_Params.ItemPrefabObject)
        h->Init(_Params.ItemPrefabObject.Get(), _Params.content.Get(), itemIndex);
    else
        h->Init(_Params.ItemPrefab, _Params.content.Get(), itemIndex);
    return h;
}

void EventsBasicListAdapter::UpdateViewsHolder(RankListItemViewsHolder* h) {
    // An index beyond the end of Data is skipped. The row gets a raw pointer that the shared_ptr
    // in Data keeps alive, so it must not use it after the record is gone.
    if (h->rankItem && Data && h->ItemIndex < static_cast<int>(Data->size()))
        h->rankItem->InitSelf((*Data)[static_cast<size_t>(h->ItemIndex)].get(), h->ItemIndex);
}

void EventsBasicGridAdapter::Start() {
    Data = std::make_unique<std::vector<RankDataPtr>>();
    GridAdapter::Start();
}

void EventsBasicGridAdapter::UpdateCellViewsHolder(GridItemViewsHolder* cell) {
    if (cell->rankItem && Data && cell->ItemIndex < static_cast<int>(Data->size()))
        cell->rankItem->InitSelf((*Data)[static_cast<size_t>(cell->ItemIndex)].get(), cell->ItemIndex);
}

void EventsBasicGridAdapterParent::SetBasicGrid(const std::vector<RankDataPtr>& gridData) {
    if (auto* g = eventsBasicGridAdapter.Get()) g->SetItems(std::vector<RankDataPtr>(gridData));
}

void EventsBasicListAdapterParent::InitAdapterParent(BaseOSAInitParams param) {
    adapterParams = std::move(param);
    // Without pull-to-refresh or its module only the parameters are kept, and rows arrive through
    // SetBasicList.
    if (!adapterParams.IsEnablePullRefresh || !pullRefreshModule) return;
    pullRefreshModule->SetEnabled(true);
    // Both callbacks are set before the first load, so a loader that answers at once can use them.
    // They capture this and may be called only while the parent lives.
    onLoadSuccessCallback = [this](const std::vector<RankDataPtr>& d, int n) { OnLoadListSuccess(d, n); };
    onLoadFailCallback = [this](int code) { OnLoadListError(code); };
    LoadListData(1, adapterParams.IsNeedInitForceRequest);
}

void EventsBasicListAdapterParent::SetBasicList(const std::vector<RankDataPtr>& listData) {
    if (auto* l = eventBasicListAdapter.Get()) l->SetItems(std::vector<RankDataPtr>(listData));
}

void EventsBasicListAdapterParent::ActivateList() {
    if (auto* l = eventBasicListAdapter.Get(); l && !l->GetGameObject()->ActiveSelf()) l->GetGameObject()->SetActive(true);
}

void EventsBasicListAdapterParent::LoadListData(int page, bool isForceRefresh) {
    ActivateList();
    if (adapterParams.PageDataLoadHelper) adapterParams.PageDataLoadHelper(page, isForceRefresh);
}

void EventsBasicListAdapterParent::FinishPull() {
    if (auto* l = eventBasicListAdapter.Get()) {
        l->_Params.DragEnabled = true;
        l->FinishPullToRefresh();
    }
}

void EventsBasicListAdapterParent::OnPullReleased(float sign) {
    EventsBasicListAdapter* l = eventBasicListAdapter.Get();
    if (!l) return;
    l->_Params.DragEnabled = false;
    if (sign > 0) {
        // The top offset drops by 80 to make room while loading; TweenUpperOffsetBack returns it.
        if (auto* r = listRect.Get()) r->SetOffsetMax({0, originOffsetMaxY - distanceOffsetY});
        isLoadingRankRefresh = true;
        LoadListData(1, true);
    } else if (sign < 0) {
        // The next page is worked out from the row count: at 100 per page, 200 rows ask for page 3
        // if the maximum allows it, while 250 rows mean the last page came in short and the pull
        // just ends.
        const int count = l->Data ? static_cast<int>(l->Data->size()) : 0;
        // Fewer than one record per page would make every count a multiple: no next page then.
        const bool paged = rankPageContain >= 1 && count % rankPageContain == 0 &&
                           count / rankPageContain + 1 <= rankPageMaxCount;
        if (paged) {
            if (auto* r = listRect.Get()) r->SetOffsetMin({0, originOffsetMinY + distanceOffsetY});
            isLoadingRankNextItem = true;
            LoadListData(count / rankPageContain + 1, true);
        } else {
            FinishPull();
        }
    } else {
        FinishPull();  // nothing would complete this release
    }
}

void EventsBasicListAdapterParent::TweenUpperOffsetBack() {
    engine::ui::RectTransform* r = listRect.Get();
    if (!r) return;
    engine::Ref<engine::ui::RectTransform> rr(r);
    auto t = engine::tween::ToFloat([rr] { return rr ? rr->offsetMax().y : 0.0f; },
                                    [rr](const float& y) {
                                        if (rr) rr->SetOffsetMax({0, y});
                                    },
                                    originOffsetMaxY, 0.3f);
    t->SetLink(r);
}

void EventsBasicListAdapterParent::EndRefresh() {
    if (!isLoadingRankRefresh) return;
    isLoadingRankRefresh = false;
    TweenUpperOffsetBack();
}

void EventsBasicListAdapterParent::OnLoadListSuccess(const std::vector<RankDataPtr>& listData, int pageMaxCount) {
    // AddItems and SetItems write to Data; the copy keeps the input intact should listData refer
    // to that same vector.
    std::vector<RankDataPtr> copy(listData);
    ActivateList();
    EndRefresh();
    EventsBasicListAdapter* l = eventBasicListAdapter.Get();
    // Only a replacing load takes over pageMaxCount; a next page appends and keeps the old limit.
    // The first load sets neither flag and so replaces.
    if (isLoadingRankNextItem) {
        if (l) {
            l->AddItems(copy);
            l->_Params.DragEnabled = true;
            l->FinishPullToRefresh();
        }
        if (auto* r = listRect.Get()) r->SetOffsetMin({0, originOffsetMinY});
        isLoadingRankNextItem = false;
    } else {
        if (l) {
            l->SetItems(copy);
            l->_Params.DragEnabled = true;
            l->FinishPullToRefresh();
        }
        rankPageMaxCount = pageMaxCount;
    }
}

// The rows stay as they were. After a failed first load neither flag is set, so only the
// activation takes place.
void EventsBasicListAdapterParent::OnLoadListError(int) {
    ActivateList();
    if (isLoadingRankRefresh) {
        isLoadingRankRefresh = false;
        TweenUpperOffsetBack();
        FinishPull();
    }
    if (isLoadingRankNextItem) {
        isLoadingRankNextItem = false;
        if (auto* r = listRect.Get()) r->SetOffsetMin({0, originOffsetMinY});
        FinishPull();
    }
}
