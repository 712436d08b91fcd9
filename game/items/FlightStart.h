#pragma once
// Where the home screen's resource flights start: the running land scene's interface canvas. The
// scenes install how their canvas is found when the program starts; until then no canvas is found
// and flights start at the world origin. Main thread only.
namespace engine {
class Component;
}

class FlightStart {
public:
    using Finder = engine::Component* (*)();
    // The land scene's canvas, whatever its kind (the collect flights' default start).
    static void InstallLandCanvas(Finder finder) { LandSlot() = finder; }
    // The survival game's canvas (the start of the reward presenter's fly).
    static void InstallGameCanvas(Finder finder) { GameSlot() = finder; }
    static engine::Component* LandCanvas() { return LandSlot() ? LandSlot()() : nullptr; }
    static engine::Component* GameCanvas() { return GameSlot() ? GameSlot()() : nullptr; }

private:
    static Finder& LandSlot() {
        static Finder finder = nullptr;
        return finder;
    }
    static Finder& GameSlot() {
        static Finder finder = nullptr;
        return finder;
    }
};
