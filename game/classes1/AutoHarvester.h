#pragma once
// The player's automatic interaction with the resource nodes in reach: nodes register while the
// player is in their trigger; each frame, with the "Movement" joystick released and the player
// idle, it starts on a ready node, the first within 60 degrees of the facing before any other
// (else the last found), and turns the player to it. Holding the joystick stops the work.
#include <cstddef>
#include <vector>

class CharacterPlayer;
class Interactable;
class IHarvestable;

class AutoHarvester {
public:
    static constexpr float kConeDegrees = 60;
    explicit AutoHarvester(CharacterPlayer* player) : player_(player) {}
    void Register(Interactable* target, IHarvestable* node);
    void Unregister(Interactable* target);
    void Step();
    // The target the next idle step would pick, or none.
    Interactable* Pick() const;
    size_t Count() const { return entries_.size(); }

private:
    struct Entry {
        Interactable* target;
        IHarvestable* node;
    };
    CharacterPlayer* player_;
    std::vector<Entry> entries_;
};
