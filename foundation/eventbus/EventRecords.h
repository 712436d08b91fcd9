#pragma once
// The value records that travel on the client's event bus (EventBusObj::Instance()->MyEventBus),
// declared in one place for every publisher and subscriber:
//   bus.Publish(EventFarmExit{groupId});
//   bus.Subscribe<PhoneUiGuideEvt>(EventHandler<PhoneUiGuideEvt>(this, &Dialog::OnGuideEvt));
// Records are copied into the publish, which calls the handlers at once; a member that refers to
// a record of another subsystem points at it for the publish, declared here ahead of its own
// header (which must declare it the same way).
#include <any>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/math/Vector3.h"

namespace response {
class ElementOperateResp;
}
// The harvest buffs by their configuration ids (601 slow-down, 602 speed-up, 701 gear, ...).
enum class HarvestBuffType : int32_t;

// The phone's home button was pressed; the only type whose handlers are removed all at once.
struct AppBtnEvt {};

// A building's dialog opened (IsClose false) or closed.
struct BuildingDialogShowEvent {
    int32_t ElementId = 0;
    bool IsClose = false;
};

// Asks the element operation dispatcher to send its pending batch now.
struct OperateFlushEvent {};

// Published after each element operation response has been applied to the land; the response
// lives for the publish only.
struct EventAfterOperate {
    const response::ElementOperateResp* Resp = nullptr;
};

namespace CoreGamePlay::ArenaGame::Logic::Event {
// After every scoring operation of the arena battle.
struct EventArenaGameScoreChange {
    int32_t Team = 0;  // 0: the player's team, 1: the opponent's
    int32_t NpcId = 0;  // the scoring athlete's character id
    int32_t TeamScore = 0;
    int32_t NpcScore = 0;
    int32_t TotalScore = 0;  // both teams together
};
}  // namespace CoreGamePlay::ArenaGame::Logic::Event

// The player changed the language.
struct EventChangeLanguage {};

// The player left a crop field.
struct EventFarmExit {
    int32_t GroupId = 0;
};

// True while the phone takes the screen.
struct EventFarmHide {
    bool IsHidden = false;
};

struct EventHarvestAddBuff {
    int32_t uid = 0;
    HarvestBuffType type{};
    std::any obj;  // the source of the buff (the zone object), or empty
};

struct EventHarvestAddProp {
    int32_t uid = 0;
    HarvestBuffType buffType{};
    int32_t propID = 0;
};

struct EventHarvestCountDown {
    int32_t time = 0;
};

struct EventHarvestRemoveBuff {
    int32_t uid = 0;
    HarvestBuffType type{};
};

struct EventHarvestViewDie {
    int32_t uid = 0;
};

struct EventHarvestViewInit {
    int32_t uid = 0;
    int32_t nameId = 0;
};

// Show the prosperity gained while a dialog was open.
struct EventShowProsperityTip {};

// The player's head-picture lists changed.
struct OnEventPlayerHeadListChange {};

// Published when the party game opens before its module is unlocked; nobody subscribes.
struct PartyGuideStruct {};

// false: the phone may not be operated (no closing by tap, home button off); true: it may.
struct PhoneOperateEvt {
    bool state = false;
};

// A phone button was pressed at this world position; the phone tilts toward it.
struct PhoneRotateEvt {
    engine::Vector3 Position;
};

// state true: show the guide hand at Position with the tip desc (a localisation key, may be
// empty); false: the guide is over.
struct PhoneUiGuideEvt {
    std::string desc;
    bool state = false;
    engine::Vector3 Position;
};

// The player stands at (or left) a perch cluster with perched birds: the photo camera entrance.
struct CameraSpotEvent {
    bool InRange = false;
};

// The player entered (Visible) or left a photo spot whose condition holds: the camera button.
struct CameraEntryVisibilityEvent {
    bool Visible = false;
};

// An element's view data was refreshed: views that follow the element redraw.
struct ElementRefreshEvent {
    int32_t ElementId = 0;
};
