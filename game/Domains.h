#pragma once
// The game's domains hand the spine their push handlers, request queues, login hooks, condition
// kinds and scene hooks. Every program that runs the game calls it once at start-up, before the
// first router, login or scene change; a second call does nothing.

void RegisterDomains();
