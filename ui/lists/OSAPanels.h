/*
 * A release enters at OnPullReleased, which locks dragging and asks the AbleDo hooks whether
 * loading may start. The paging panel answers from isLoading and its page counters, then sends
 * DoRequest on to RequestData. Each fetch must end in OnRequestListDataSuccess or
 * OnRequestListDataError, since these lower isLoading and call PullComplete. The local panel
 * serves pages out of result while it has them and goes to the server otherwise.
 */
#pragma once
// List panels: own a list adapter, route pull-to-refresh releases, and page data from the
// server (OSAPagingPanel) or from one local data set (OSALocalPagingPanel).
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "foundation/kit/EngineKit.h"
#include "ui/lists/OSAListBase.h"

// The adapter type is checked at compile time: it has to offer SetItems, PullDown, PullUp,
// FinishPullToRefresh and a _Params with DragEnabled. The paging panel also needs IsInitialized,
// SetNormalizedPosition and PullComplete.
template <class TListAdapter, class TData, class TViewsHolder>
class OSAListPanelBase : public engine::Behaviour {
public:
    engine::Ref<TListAdapter> listAdapter;
    bool isInit = false;

    virtual void Init() {
        if (!isInit) InitSetup();
    }
    // Overrides must call this version, as isInit is what keeps Init from running the setup again.
    virtual void InitSetup() { isInit = true; }
    virtual void RefreshList(const std::vector<TData>& list) {
        if (auto* a = listAdapter.Get()) a->SetItems(list);
    }

    // Bound to the pull-to-refresh release: sign > 0 at the top, < 0 at the bottom. A release
    // that nothing will complete gives dragging back and finishes the pull at once.
    virtual void OnPullReleased(float sign) {
        TListAdapter* a = listAdapter.Get();
        if (!a) return;
        // Dragging is locked first; the paths below then hand over to a load, finish the pull, or
        // leave the lock to a request already in flight.
        a->_Params.DragEnabled = false;
        if (sign > 0) {
            if (!AbleDoPullDownCallback()) {
                if (!IsRequestPending()) FinishPull(*a);
                return;
            }
            OnPullDownReleased();
            a->PullDown();
        } else if (sign < 0) {
            if (AbleDoPullUpCallback()) {
                OnPullUpRelease();
                a->PullUp();
            } else {
                FinishPull(*a);
            }
        } else {
            FinishPull(*a);
        }
    }
    virtual bool AbleDoPullDownCallback() { return false; }
    virtual bool AbleDoPullUpCallback() { return false; }
    virtual void OnPullDownReleased() {}
    virtual void OnPullUpRelease() {}

protected:
    TListAdapter* ListAdapter() const { return listAdapter.Get(); }
    // A request in flight that will complete the pull.
    virtual bool IsRequestPending() const { return false; }
    static void FinishPull(TListAdapter& a) {
        a._Params.DragEnabled = true;
        a.FinishPullToRefresh();
    }
};

// currentLoadPage is the last page received, counted from 1, and 0 means that the next success
// starts the list over. Pull-up is offered only while it is below totalPage: with 3 pages, page 2
// allows one more load and page 3 none.
template <class TListAdapter, class TData, class TViewsHolder>
class OSAPagingPanel : public OSAListPanelBase<TListAdapter, TData, TViewsHolder> {
    using Base = OSAListPanelBase<TListAdapter, TData, TViewsHolder>;

public:
    engine::Ref<engine::GameObject> requestLoading;
    engine::Ref<engine::ui::CanvasGroup> noResultTips;
    bool isLoading = false;
    int totalPage = 0;
    int currentLoadPage = 0;
    std::optional<std::vector<TData>> models;

    virtual bool InitForceRequest() const { return initForceRequest_; }
    virtual void SetInitForceRequest(bool v) { initForceRequest_ = v; }

    void InitSetup() override {
        Base::InitSetup();
        currentLoadPage = 0;
        models.emplace();
        ShowNoResult(false);
    }
    void Init() override {
        Base::Init();
        if (models && !models->empty())
            if (auto* a = this->ListAdapter(); a && a->IsInitialized()) a->SetNormalizedPosition(1.0);
        currentLoadPage = 0;
        DoRequest(1, InitForceRequest());
    }

    virtual void Clear() {
        if (models) models->clear();
        currentLoadPage = 0;
        ShowNoResult(true);
    }
    virtual void ForceRequestToTop() {
        currentLoadPage = 0;
        DoRequest(1, true);
    }
    virtual void DoRequest(int page, bool isForceRefresh) {
        if (isLoading) return;
        // The flag goes up before RequestData, so an answer delivered inside that call can lower
        // it again.
        isLoading = true;
        ShowLoading(!models || models->empty());
        ShowNoResult(false);
        RequestData(page, isForceRefresh);
    }
    virtual void RequestData(int page, bool isForceRefresh) = 0;

    // `results` may be absent (null); an absent currentPage is the page after the last one.
    virtual void OnRequestListDataSuccess(const std::vector<TData>* results, int total,
                                          std::optional<int> currentPage = std::nullopt) {
        isLoading = false;
        totalPage = total;
        ShowLoading(false);
        if (!models) models.emplace();
        // The clear has to come before the page number moves. From page 0, old rows go and the
        // page becomes 1; from page 1, rows are appended and it becomes 2, unless currentPage says
        // otherwise.
        if (currentLoadPage < 1) models->clear();
        currentLoadPage = currentPage ? *currentPage : currentLoadPage + 1;
        if (results && !results->empty()) models->insert(models->end(), results->begin(), results->end());
        this->RefreshList(*models);
        if (auto* a = this->ListAdapter()) a->PullComplete();
        ShowNoResult(models->empty());
    }
    // A failure leaves the loaded rows and the page counters as they are.
    virtual void OnRequestListDataError(int /*code*/, const std::string& /*msg*/) {
        isLoading = false;
        ShowLoading(false);
        if (auto* a = this->ListAdapter()) a->PullComplete();
        ShowNoResult(!models || models->empty());
    }

    bool AbleDoPullDownCallback() override { return !isLoading; }
    bool AbleDoPullUpCallback() override { return !isLoading && currentLoadPage < totalPage; }
    void OnPullDownReleased() override { ForceRequestToTop(); }
    void OnPullUpRelease() override { DoRequest(currentLoadPage + 1, false); }

protected:
    bool IsRequestPending() const override { return isLoading; }
    void ShowLoading(bool show) {
        if (auto* go = requestLoading.Get()) go->SetActive(show);
    }
    void ShowNoResult(bool show) {
        if (auto* g = noResultTips.Get()) {
            g->alpha = show ? 1.0f : 0.0f;
            g->blocksRaycasts = show;
        }
    }

private:
    bool initForceRequest_ = false;
};

// result holds the fetched records and capacity the slice size. While capacity is below 1 there
// are no local pages, so a request for page 1 goes to the server.
template <class TListAdapter, class TData, class TViewsHolder>
class OSALocalPagingPanel : public OSAPagingPanel<TListAdapter, TData, TViewsHolder> {
    using Base = OSAPagingPanel<TListAdapter, TData, TViewsHolder>;

public:
    int currentLocalPage = 0;
    int capacity = -1;
    std::vector<TData> result;

    int localTotalPage() const {
        if (capacity < 1) return 0;
        // Rounds up: 250 records at a capacity of 100 give (250 + 99) / 100 = 3 pages.
        return static_cast<int>((result.size() + static_cast<size_t>(capacity) - 1) / static_cast<size_t>(capacity));
    }

    virtual void DoRefresh() {
        // A refresh shows the next local slice in place of the current one. The rows are cleared
        // by hand because the success path only appends once currentLoadPage is past 0. With 3 of
        // 3 slices shown, 3 < 4 sends it back to the server.
        if (this->models) this->models->clear();
        if (localTotalPage() < currentLocalPage + 1)
            ForceRequestToTop();
        else
            DoRequest(currentLocalPage + 1, false);
    }
    void DoRequest(int page, bool isForceRefresh) override {
        if (isForceRefresh || localTotalPage() < page) {
            Base::DoRequest(this->currentLoadPage + 1, isForceRefresh);
            return;
        }
        currentLocalPage = page;
        OnRequestListDataSuccess(&result, this->totalPage, std::nullopt);
    }
    bool AbleDoPullUpCallback() override { return !this->isLoading && currentLocalPage < localTotalPage(); }
    void OnPullUpRelease() override { DoRequest(currentLocalPage + 1, false); }
    void ForceRequestToTop() override {
        currentLocalPage = 0;
        // The base calls the virtual DoRequest, which lands in the override above with force set
        // and so fetches from the server.
        Base::ForceRequestToTop();
    }
    void Clear() override {
        Base::Clear();
        result.clear();
        this->currentLoadPage = 0;
    }

    // The local answer: the current page's slice of `results`.
    void OnRequestListDataSuccess(const std::vector<TData>* results, int total,
                                  std::optional<int> currentPage = std::nullopt) override {
        if (!results || results->empty()) {
            Base::OnRequestListDataSuccess(nullptr, total, currentPage);
            return;
        }
        const int count = static_cast<int>(results->size());
        // start stops at count - 1, which keeps the upper bound of the next clamp at 1 or more.
        // Page 3 of 250 records at 100 gives start 200 and take 50.
        const int start = std::clamp(capacity * (currentLocalPage - 1), 0, std::max(0, count - 1));
        const int take = std::clamp(capacity, 0, count - start);
        std::vector<TData> slice(results->begin() + start, results->begin() + start + take);
        Base::OnRequestListDataSuccess(&slice, total, currentPage);
    }

protected:
    // The feature's fetch answers here with the whole data set.
    void OnRequestListDataSuccess(const std::vector<TData>& list, int total, int cap) {
        capacity = cap;
        if (currentLocalPage < 1) result.clear();
        result.insert(result.end(), list.begin(), list.end());
        // Must precede the call below, whose slice starts at capacity * (currentLocalPage - 1): 0
        // becomes 1 and the first slice starts at 0. Passing &list selects the pointer overload,
        // not this one.
        currentLocalPage += 1;
        OnRequestListDataSuccess(&list, total, std::nullopt);
    }
};
