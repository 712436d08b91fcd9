#pragma once
// The shell-wishing dialog: its title, the icon of its resource and the wishing panel over the
// counter reward of its type (data, draw cost and reward pool). A wish runs `OnDone`; what the
// visit won goes to `OnRewards` when the dialog closes (an empty list when nothing was won).
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "game/items/CounterReward.h"
#include "proto/public/public.pb.h"
#include "ui/dialogs/Dialog.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui
class ShellWishingPanel;

class ShellWishingContext : public DialogContext {
public:
    std::string Title;
    CounterRewardType RewardType = CounterRewardType::None;
    std::function<void()> OnDone;
    std::function<void(const std::vector<public_::Item>&)> OnRewards;
};

class ShellWishingDialog : public Dialog<ShellWishingContext> {
public:
    static constexpr const char* kTemplate = "Dialog/ShellWishingDialog";
    engine::Ref<engine::ui::Text> titleText;
    engine::Ref<engine::ui::Image> resImage;
    int32_t resType = 0;  // item key of the resource beside the title; 0: the cost of a wish
    ShellWishingPanel* panel = nullptr;

    static void RegisterTemplate();
    void Show() override;
    void Close() override;

private:
    // The panel takes the counter's data, info and rule of the context's reward type; without
    // any of them it is left uninitialised.
    void InitPanel();
    void ShowResIcon(int32_t key);
};
