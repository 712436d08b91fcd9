#pragma once
// The paging of every rank list: asks the server for one page at a time and appends the pages.
// A page counts as loaded only when its reply was appended; a reply for a page already loaded
// or with no rows changes nothing. Pages below 1 or above MaxPage are dropped (logged). The
// list's pull-to-refresh is ended through PullEnded.
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "proto/general_proto_msg.pb.h"

void SendRankRequest(ws_proto::Req request);

template <class T>
class RankControlPanel {
public:
    static inline int32_t MaxPage = 10000;

    virtual ~RankControlPanel() = default;

    int32_t NextPage = 1;
    int32_t PageCount = 1;
    std::vector<T> Items;
    std::set<int32_t> loadedPages;
    int32_t pullsEnded = 0;  // FinishPullToRefresh calls

    virtual std::string GetEventName() const { return {}; }
    virtual ws_proto::Req BuildPageRequest() = 0;

    bool CanRequestNextPage() const { return NextPage <= PageCount && !loadedPages.count(NextPage); }

    // Sends the next page's request, or only ends the pull.
    bool RequestNextPage() {
        if (!CanRequestNextPage()) {
            FinishPullToRefresh();
            return false;
        }
        SendRankRequest(BuildPageRequest());
        return true;
    }

    virtual void RefreshSign(float sign) {
        if (sign < 0 && PageCount >= NextPage) RequestNextPage();
        else FinishPullToRefresh();
    }

    virtual void AppendPage(int32_t page, int32_t pageCount, const std::vector<T>& records) {
        if (page < 1 || page > MaxPage) {
            engine::Log::Warning(GetEventName() + ": rank page " + std::to_string(page) + " dropped");
            FinishPullToRefresh();
            return;
        }
        NextPage = std::max(NextPage, page) + 1;
        PageCount = pageCount;
        loadedPages.insert(page);
        Items.insert(Items.end(), records.begin(), records.end());
        FinishPullToRefresh();
    }

    // Back to page 1 with no records; the list shows none until a page arrives.
    void ResetPages() {
        NextPage = 1;
        PageCount = 1;
        loadedPages.clear();
        Items.clear();
        ShowItems();
    }
    // Gives the list all of Items.
    virtual void ShowItems() {}

protected:
    void FinishPullToRefresh() { ++pullsEnded; }
};
