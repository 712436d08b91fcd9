/*
 * Hands showing and tab scrolling on to the shop panel, if the dialog has one.
 */
#include "game/features/shop/ShopDialog.h"

#include "game/features/shop/ShopPanel.h"

void ShopDialog::Show() {
    if (auto* panel = shopPanel.Get()) {
        panel->Refresh();
        panel->ScrollToTab(-1);
    }
}

void ShopDialog::ScrollToTab(int32_t tabId) {
    if (auto* panel = shopPanel.Get()) panel->ScrollToTab(tabId);
}
