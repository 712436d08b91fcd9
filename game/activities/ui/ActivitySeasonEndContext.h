#pragma once
// The island's season end dialog opens with the claim's reply: its final rank and its rewards.
#include "proto/game/response.pb.h"
#include "ui/dialogs/Dialog.h"

class ActivitySeasonEndContext : public DialogContext {
public:
    response::ActivityClaimResp Claim;
};
