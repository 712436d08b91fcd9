/*
 * Puts one opponent's data on a card and wires the dialog to its panel and ticket counter. A tap
 * on a card hands the player to the callback stored in its entry.
 */
#include "game/arena/ui/ArenaMatchSelectionDialog.h"

#include "game/arena/ArenaState.h"
#include "game/arena/ui/ArenaWidgets.h"
#include "game/kit/ui/PlayerHeadItem.h"
#include "game/kit/ui/SocialWidgets.h"
#include "model/Animal.h"

void ArenaMatchCompetitorItem::SetData(ArenaCompetitorData e) {
    entry = std::move(e);
    // The entry is stored first, so a card given no player keeps its old texts but ignores clicks.
    if (!entry.Player) return;
    const auto& player = *entry.Player;
    if (auto* name = userName.Get()) name->SetName(player.name.value_or(""));
    if (auto* power = powerLevel.Get()) power->SetPower(player.playerPower);
    if (auto* head = playerHead.Get()) head->SetHeadUrl(player.profile.value_or(""));
    userStageItem.ShowScore(player.playerScore);
}

void ArenaMatchCompetitorItem::OnClick() {
    if (entry.OnSelect && entry.Player) entry.OnSelect(*entry.Player);
}

void ArenaMatchSelectionDialog::Show() {
    // The panel calls this back just before it starts a battle.
    arenaMatchSelectionPanel.Init([this] { Close(); });
    if (auto* tickets = arenaTicketDisplayItem.Get()) {
        tickets->Bind(ArenaState::kTicketKey, kTicketIconStyle);  // the counter's resource and icon
        tickets->RefreshAll();
    }
}
