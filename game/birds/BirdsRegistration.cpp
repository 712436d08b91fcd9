#include "game/birds/BirdsRegistration.h"

#include "game/app/ui/LoginSequence.h"
#include "game/birds/BirdOperations.h"

void RegisterBirds() {
    LoginSequence::hooks().requestSenders.push_back([](const LoginHooks::Enqueue& enqueue) { BirdOperations::Sender = enqueue; });
}
