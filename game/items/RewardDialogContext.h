#pragma once
// The context of the reward dialogs: the rewards to show and the key of the first.
#include <cstdint>
#include <vector>

#include "proto/public/public.pb.h"
#include "ui/dialogs/Dialog.h"

class RewardDialogContext : public DialogContext {
public:
    std::vector<public_::Item> Rewards;
    int32_t ItemKey = 0;
};
