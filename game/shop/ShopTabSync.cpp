/*
 * Copies the server's tab push into the tab bundle of the current user. OnShopTabs decodes the
 * payload and hands it to ApplyTabs, which rebuilds a list of tabs and one flat list of windows
 * before announcing the change on the activity bus.
 */
#include "game/shop/ShopTabSync.h"

#include "engine/core/Log.h"
#include "game/shop/ShopEvents.h"
#include "game/app/GameData.h"
#include "foundation/eventbus/EventBus.h"
#include "game/activities/ActivityEvents.h"
#include "game/kit/StackDecoded.h"
#include "model/UserData.h"
#include "proto/game/response.pb.h"

using namespace Core::Model::Shop;

// Dereferences shopTab unchecked, so the user data must already hold a bundle.
ShopTabDataBundle& ShopTabSync::GetData() { return *GameData::User().shopTab; }

void ShopTabSync::ApplyTabs(const response::ShopTabResp& message) {
    auto& data = GetData();
    data.TabViewModelList.clear();
    data.WindowViewModelList.clear();
    data.TabViewModelList.reserve(size_t(message.tabs_size()));
    int32_t tabIndex = 0;
    for (const auto& tab : message.tabs()) {
        auto model = std::make_shared<TabViewModel>();
        model->TabId = tab.tabid();
        model->StyleId = tab.styleid();
        model->ShopType = tab.tabtype();
        model->OrderIndex = tabIndex++;
        model->DisplayNavbar = tab.displaynavbar() == 1;
        data.TabViewModelList.push_back(std::move(model));
        // Window numbering restarts for each tab: tabs with 2 and 3 windows give orders 0, 1, 0,
        // 1, 2 in the flat list, so a window's order means something only together with its TabId.
        int32_t windowIndex = 0;
        for (const auto& window : tab.windows()) {
            auto w = std::make_shared<WindowViewModel>();
            w->TabId = tab.tabid();
            w->WindowId = window.windowid();
            w->StyleId = window.styleid();
            w->OrderIndex = windowIndex++;
            w->RefreshTs = window.refreshts();
            w->GoodsIds.assign(window.goodsids().begin(), window.goodsids().end());
            data.WindowViewModelList.push_back(std::move(w));
        }
    }
    // Published last, so that listeners read the finished lists. Without a bus the data still
    // changes, silently.
    if (EventBus* bus = ActivityEvents::Bus()) bus->Publish(ShopTabsUpdatedEvent{});
}

void ShopTabSync::OnShopTabs(const ws_proto::GeneralMsgData& message) {
    StackDecoded<response::ShopTabResp> tabs;
    if (!tabs.Parse(message.data())) {
        engine::Log::Error("shop: " + message.event() + " does not decode");
        return;
    }
    ApplyTabs(*tabs);
}
