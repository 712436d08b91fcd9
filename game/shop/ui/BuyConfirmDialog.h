#pragma once
// The confirmation of spending items (skipping a waiting time, unlocking a slot): the tip, the
// costs against what is held, a confirm that runs its action once per showing, and a close that
// runs nothing.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "proto/public/public.pb.h"
#include "ui/dialogs/Dialog.h"

namespace engine::ui {
class Text;
}
class ResourceCostTips;

struct BuyConfirmContext : DialogContext {
    std::string Text;                 // the tip
    std::vector<public_::Item> Items;  // the costs
    std::function<void()> OnConfirm;
};

class BuyConfirmDialog : public Dialog<BuyConfirmContext> {
public:
    static constexpr const char* kCloseSound = "SFX_Pop_Bubble_Single_3";

    engine::Ref<engine::ui::Text> tipText;
    engine::Ref<ResourceCostTips> resourceCostTips;

    // "Dialog/BuyConfirmDialog": the tip, the costs, a confirm and a close button.
    static void RegisterTemplate();
    void ConfirmButtonClick();
    void ClickClose();

protected:
    void Show() override;

private:
    bool acted_ = false;
};
