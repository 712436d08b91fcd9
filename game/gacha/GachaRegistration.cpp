/*
 * Routes the pushed draw list to ClawMachine, which decodes and stores it.
 */
#include "game/gacha/GachaRegistration.h"

#include "game/app/PushRouter.h"
#include "game/gacha/ClawMachine.h"

void RegisterGacha() {
    PushRouter::Add("game.draw.info", &ClawMachine::OnDrawInfo);
}
