#pragma once
// The on-screen button that takes the player into the ride or seat in reach and out of the one
// it is in. It shows while the player is in an interaction, or when one in reach has room; it
// follows that interaction's enter and leave events. Entering reports the use to the server.
#include "engine/core/Ref.h"
#include "foundation/kit/Singleton.h"
#include "game/survival/TriggerRelay.h"

class EnvInteractBasic;
class CharacterPlayer;

class EnvInteractBtn : public EngineSingleton<EnvInteractBtn> {
public:
    static constexpr const char* kInteractEvent = "element.decorate.interact";

    // The interaction in reach, or none.
    EnvInteractBasic* Interaction() const { return interaction_.Get(); }
    static CharacterPlayer* Player();

    void Start() override;
    void OnDestroy() override;
    void Refresh();
    void SetInteraction(EnvInteractBasic* interaction);
    void OnButtonClick();
    bool Shown() const { return shown_; }

private:
    void Listen(EnvInteractBasic* interaction, bool on);
    engine::Ref<EnvInteractBasic> interaction_;
    bool shown_ = false;
};

// The volume around an interaction in which the button offers it to the player.
class EnvTriggerPlayer : public TriggerRelay, public ITriggerListener {
public:
    EnvInteractBasic* interact = nullptr;

    void Awake() override;
    void OnActorEnter(Character* actor) override;
    void OnActorExit(Character* actor) override;
};
