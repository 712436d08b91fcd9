#pragma once
// The match selection dialog: the opponent cards of the server's match list, the line-up's power
// and the ticket counter; a picked card starts the battle through the panel.
#include <cstdint>

#include "engine/core/Ref.h"
#include "foundation/kit/WrappedEngineBehaviour.h"
#include "game/arena/ArenaCompetitorData.h"
#include "game/arena/ui/ArenaMatchSelectionPanel.h"
#include "game/arena/ui/ArenaStageItem.h"
#include "ui/dialogs/Dialog.h"

class ArenaPowerLevel;
class ArenaTicketDisplayItem;
class PlayerHeadItem;
class UserNameText;

class ArenaMatchCompetitorItem : public WrappedEngineBehaviour {
public:
    engine::Ref<UserNameText> userName;
    engine::Ref<ArenaPowerLevel> powerLevel;
    engine::Ref<PlayerHeadItem> playerHead;
    ArenaStageItem userStageItem;

    void SetData(ArenaCompetitorData entry);
    void OnClick();
    const ArenaCompetitorData& Entry() const { return entry; }

private:
    ArenaCompetitorData entry;
};

class ArenaMatchSelectionDialog : public Dialog<> {
public:
    static constexpr int32_t kTicketIconStyle = 0;  // "normal"
    ArenaMatchSelectionPanel arenaMatchSelectionPanel;
    engine::Ref<ArenaTicketDisplayItem> arenaTicketDisplayItem;

    void OnRefreshClick() { arenaMatchSelectionPanel.OnRefresh(); }
    void OnCloseClick() { Close(); }

protected:
    void Show() override;
};
