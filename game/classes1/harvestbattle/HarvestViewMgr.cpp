/*
 * Spawns the harvesters' views and shows buffs on them. Init makes the roster current, fills it
 * and subscribes to the buff events; Release undoes this. Between the two, each event is matched
 * to a view by uid, and its buff type picks the effect to start or stop.
 */
#include "game/classes1/harvestbattle/HarvestViewMgr.h"

#include "foundation/eventbus/EventBus.h"
#include "foundation/eventbus/EventRecords.h"
#include "game/classes1/harvestbattle/HarvestBattleData.h"
#include "game/classes3/race/HarvestMapQueries.h"
#include "game/survival/minigames/HarvesterView.h"
#include "game/views/activity/ActivityEvents.h"

void HarvestViewMgr::Init() {
    roster_.MakeCurrent();
    // Spawning needs both a battle and a loaded map; without either the roster stays current but
    // gets no harvesters here.
    if (HarvestBattleData* data = HarvestBattleQueries::BattleData(); data && HarvestMapQueries::GetMapView()) roster_.SpawnAll(*data);
    // The flag keeps a repeated Init from subscribing twice, which would handle each event twice.
    if (EventBus* bus = ActivityEvents::Bus(); bus && !subscribed_) {
        bus->Subscribe<EventHarvestAddBuff>(EventHandler<EventHarvestAddBuff>(this, &HarvestViewMgr::OnAddBuff));
        bus->Subscribe<EventHarvestRemoveBuff>(EventHandler<EventHarvestRemoveBuff>(this, &HarvestViewMgr::OnRemoveBuff));
        subscribed_ = true;
    }
}

void HarvestViewMgr::Release() {
    roster_.Clear();
    roster_.StopBeingCurrent();
    // Runs from the scene's leave and again from OnDestroy; the flag lets the second pass skip
    // this. The handlers hold this object's pointer, so they must be off the bus before it is
    // destroyed.
    if (subscribed_) {
        if (EventBus* bus = ActivityEvents::Bus()) {
            bus->Unsubscribe<EventHarvestAddBuff>(EventHandler<EventHarvestAddBuff>(this, &HarvestViewMgr::OnAddBuff));
            bus->Unsubscribe<EventHarvestRemoveBuff>(EventHandler<EventHarvestRemoveBuff>(this, &HarvestViewMgr::OnRemoveBuff));
        }
        subscribed_ = false;
    }
}

void HarvestViewMgr::OnAddBuff(const EventHarvestAddBuff& e) {
    HarvesterView* view = HarvesterQueries::GetView(&roster_, e.uid);
    // The harvester may have no view, and then there is nothing to show.
    if (!view) return;
    // Each case has its opposite in OnRemoveBuff; a type added here needs one there, or its effect
    // stays on.
    switch (e.type) {
        case HarvestBuffType::SpeedDown30Percent: view->ShowWave(); break;
        case HarvestBuffType::SpeedUp20Percent: view->ShowSpeedUp(); break;
        case HarvestBuffType::Gear: view->UseGearBlade(); break;
        case HarvestBuffType::UnCheckable: view->StartBlink(); break;
        case HarvestBuffType::UnHarmed: view->ShowShield(); break;
        default: break;
    }
}

void HarvestViewMgr::OnRemoveBuff(const EventHarvestRemoveBuff& e) {
    HarvesterView* view = HarvesterQueries::GetView(&roster_, e.uid);
    if (!view) return;
    switch (e.type) {
        case HarvestBuffType::SpeedDown30Percent: view->HideWave(); break;
        case HarvestBuffType::SpeedUp20Percent: view->HideSpeedUp(); break;
        // The blade is swapped, not hidden: losing the gear brings back the scroll blade.
        case HarvestBuffType::Gear: view->UseScrollBlade(); break;
        case HarvestBuffType::UnCheckable: view->StopBlink(); break;
        case HarvestBuffType::UnHarmed: view->HideShield(); break;
        default: break;
    }
}
