#pragma once
// What a scene's root (tagged "SceneLifecycle") is told when the scene is entered and left.
class ISceneLifecycle {
public:
    virtual ~ISceneLifecycle() = default;
    virtual void OnEnter() = 0;
    virtual void OnLeave() = 0;
};
