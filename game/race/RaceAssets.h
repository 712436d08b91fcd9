#pragma once
// The race's object templates (racers, cow, hen, coin, bird) and its physics layers "Player" (8)
// and "Turbo_AI" (9). The tracks are data ("Map/MapRoot_1002".."1004"), built by TrackBuilder.
class RaceAssets {
public:
    static constexpr int kPlayerLayer = 8;
    static constexpr int kAiLayer = 9;
    static void RegisterTemplates();
};
