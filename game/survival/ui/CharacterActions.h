#pragma once
// The character actions other than farming: building, fishing, gathering from a resource node,
// walking to a target, resting, delivering carried goods to a storage, and the player's use of an
// environment interaction. Each is a stateless definition read from the "Actions" data.
#include <cstdint>
#include <string>

#include "foundation/kit/WrappedEngineBehaviour.h"
#include "game/survival/ActionBasic.h"

// What gathering from a node looks like: the tool shown and the action animation played.
class Gatherable : public WrappedEngineBehaviour {
public:
    int32_t harvest_tool = 0;
    std::string harvest_anim = "Collection";
};

class ActionConstruction : public ActionBasic {
public:
    std::string construction_anim, construction_anim_event, construction_tool_Effect, construction_audio;
    int32_t construction_tool = 0;
    void Start(Character* c, Interactable* t) override;
    void OnAnimEvent(Character* c, Interactable* t, std::string_view name) override;
    void End(Character* c, Interactable* t) override;
    void Read(const nlohmann::json& e) override;
};

class ActionFishing : public ActionBasic {
public:
    void Start(Character* c, Interactable* t) override;
    void OnAnimEvent(Character* c, Interactable* t, std::string_view name) override;
    void Tick(Character* c, Interactable* t) override;
    void End(Character* c, Interactable* t) override;
    bool CanPerform(Character* c, Interactable* t) override;
};

class ActionGather : public ActionBasic {
public:
    std::string harvest_anim_event = "hit";
    void Start(Character* c, Interactable* t) override;
    void OnAnimEvent(Character* c, Interactable* t, std::string_view name) override;
    void End(Character* c, Interactable* t) override;
    bool CanPerform(Character* c, Interactable* t) override;
    void Read(const nlohmann::json& e) override;
};

class ActionMove : public ActionBasic {
public:
    void Start(Character* c, Interactable* t) override;
    void Tick(Character* c, Interactable* t) override;
    bool CanPerform(Character* c, Interactable* t) override;
};

class ActionResting : public ActionBasic {
public:
    void Start(Character* c, Interactable* t) override;
    void End(Character* c, Interactable* t) override;
    bool CanPerform(Character* c, Interactable* t) override;
};

class ActionStore : public ActionBasic {
public:
    void Start(Character* c, Interactable* t) override;
    bool CanPerform(Character* c, Interactable* t) override;
};

class ActionEnvInteract : public ActionBasic {
public:
    bool CanPerform(Character* c, Interactable* t) override;
};
