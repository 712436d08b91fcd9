#pragma once
// The scene's interface and world cameras as the shared views read them. The scene's camera rig
// installs where its current instance is found when the program starts; without a rig there are
// no cameras. Main thread only.
namespace engine {
class Camera;
}

class ISceneCameras {
public:
    virtual ~ISceneCameras() = default;
    virtual engine::Camera* UiCamera() const = 0;
    virtual engine::Camera* WorldCamera() const = 0;
};

class SceneCameras {
public:
    using Finder = ISceneCameras* (*)();
    static void Install(Finder finder) { Slot() = finder; }
    // The current rig, or null.
    static ISceneCameras* Current() { return Slot() ? Slot()() : nullptr; }

private:
    static Finder& Slot() {
        static Finder finder = nullptr;
        return finder;
    }
};
