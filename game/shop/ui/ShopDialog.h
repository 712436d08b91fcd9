#pragma once
// The full shop: a dialog holding one ShopPanel, rebuilt from the catalogue each time it opens.
#include <cstdint>

#include "engine/core/Ref.h"
#include "game/shop/ShopContexts.h"

class ShopPanel;

class ShopDialog : public Dialog<ShopDialogContext> {
public:
    engine::Ref<ShopPanel> shopPanel;

    void ScrollToTab(int32_t tabId);

protected:
    // Rebuilds the panel; the first opening selects the first button, the scroll stays.
    void Show() override;
};
