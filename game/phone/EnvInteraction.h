#pragma once
// Environment interactions: the rides and seats a character can use. One entry point begins and
// ends a use; a character uses at most one object at a time, and a strategy per kind of
// character prepares it (the player stops taking input and lets the object move it, a
// non-player character stops its path-finding). Main thread only.
#include "engine/base/Event.h"

class Character;

struct EnvInteractEvents {
    engine::Event<> onEnter;  // after the object took a character
    engine::Event<> onExit;   // after it released one
};

class IEnvInteractable {
public:
    virtual ~IEnvInteractable() = default;
    virtual EnvInteractEvents& Events() = 0;
    virtual void Enter(Character* character) = 0;
    virtual void Exit(Character* character) = 0;
    virtual void OnPlayerEnter() {}
    virtual void OnPlayerExit() {}
    virtual bool CanInteract(Character* character) = 0;
    virtual bool IsInteracting(Character* character) = 0;
};

class EnvInteractStrategy {
public:
    virtual ~EnvInteractStrategy() = default;
    // Off the skateboard, then into the object.
    virtual void Enter(Character* character, IEnvInteractable* interactable);
    // Out of the object, then back on the skateboard where riding is allowed.
    virtual void Exit(Character* character, IEnvInteractable* interactable);
};

class NpcInteractStrategy : public EnvInteractStrategy {
public:
    void Enter(Character* character, IEnvInteractable* interactable) override;
    void Exit(Character* character, IEnvInteractable* interactable) override;
};

class PlayerInteractStrategy : public EnvInteractStrategy {
public:
    void Enter(Character* character, IEnvInteractable* interactable) override;
    void Exit(Character* character, IEnvInteractable* interactable) override;
};

class EnvInteraction {
public:
    // Into the object when the character uses none and the object can take it.
    static bool Begin(Character* character, IEnvInteractable* interactable);
    // Out of the object the character uses; another object changes nothing.
    static void End(Character* character, IEnvInteractable* interactable);
    // The object the character uses (its `currentInteractable`), or null.
    static IEnvInteractable* Current(Character* character);
    static EnvInteractStrategy& StrategyFor(Character* character);
};
