#pragma once
// Environment interactions (least form): a seat or spot a character enters and leaves, and the
// router that puts a character into at most one of them at a time, recording each call.
#include <string>
#include <vector>

class Character;

class IEnvInteract {
public:
    virtual ~IEnvInteract() = default;
    virtual bool CanEnter(Character*) { return true; }
    virtual void Begin(Character* c) { calls.push_back("Begin"); (void)c; }
    virtual void End(Character* c) { calls.push_back("End"); (void)c; }
    std::vector<std::string> calls;
};
using IEnvInteractable = IEnvInteract;

class EnvInteractRouter {
public:
    static bool Enter(Character* character, IEnvInteract* interaction);
    static void Leave(Character* character, IEnvInteract* interaction);
    static IEnvInteract* Current(Character* character);
};
