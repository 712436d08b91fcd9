/*
 * Passes openings and tab jumps on to the panel, doing nothing while none is bound.
 */
#include "game/shop/ui/ShopDialog.h"

#include "game/shop/ui/ShopPanel.h"

void ShopDialog::Show() {
    if (auto* panel = shopPanel.Get()) {
        panel->Refresh();
        panel->ScrollToTab(-1);
    }
}

void ShopDialog::ScrollToTab(int32_t tabId) {
    if (auto* panel = shopPanel.Get()) panel->ScrollToTab(tabId);
}
