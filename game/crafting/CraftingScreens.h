#pragma once
// The crafting dialog as other systems reach it: an element view that opens the dialog of its
// element, and the opening itself (`pageElementIds`: the elements paged through, empty for the
// land's workshops; `onClosed` runs when it closes).
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class ICraftingDialogOpener {
public:
    virtual ~ICraftingDialogOpener() = default;
    virtual void OpenCraftingDialog(std::optional<std::vector<int32_t>> pageElementIds) = 0;
};

void OpenCrafting(int32_t elementId, std::vector<int32_t> pageElementIds, std::function<void()> onClosed);
