#pragma once
// A character's own sound player (least form: plays and stops recorded).
#include <string>
#include <vector>

#include "engine/core/GameObject.h"

class CharacterAudioManager : public engine::Behaviour {
public:
    struct Played {
        std::string name;
        bool loop;
        float volume;
    };
    void Init() { ++inits; }
    void Play(const std::string& name, bool loop, float volume) { played.push_back({name, loop, volume}); }
    void StopAll() { ++stops; }
    std::vector<Played> played;
    int inits = 0, stops = 0;
};
