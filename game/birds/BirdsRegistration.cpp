/*
 * Adds a login hook that stores the enqueue function it receives as BirdOperations::Sender.
 */
#include "game/birds/BirdsRegistration.h"

#include "game/app/LoginHooks.h"
#include "game/birds/BirdOperations.h"

void RegisterBirds() {
    LoginHooks::Instance().requestSenders.push_back([](const LoginHooks::Enqueue& enqueue) { BirdOperations::Sender = enqueue; });
}
