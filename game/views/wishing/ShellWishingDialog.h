#pragma once
// The shell-wishing dialog: its title and the wishing panel over the counter reward of its type
// (data, draw cost and reward pool). A wish runs `OnDone`; what the visit won goes to
// `OnRewards` when the dialog closes.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "game/classes3/rules/CounterReward.h"
#include "proto/public/public.pb.h"
#include "ui/dialogs/Dialog.h"

namespace engine::ui {
class Text;
}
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
    engine::Ref<engine::ui::Text> title;
    ShellWishingPanel* panel = nullptr;

    static void RegisterTemplate();
    void Show() override;
    void Close() override;
};
