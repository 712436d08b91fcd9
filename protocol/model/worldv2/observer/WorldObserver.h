#pragma once
// Observers of world events (a product, an upgrade, a tile unlock...) for a task that waits for
// one; the concrete observers and the service that starts them live with the game logic.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Core::Model::WorldV2::Observer {

class WorldObserver {
public:
    virtual ~WorldObserver() = default;

    int32_t Id() const noexcept { return id_; }
    const std::function<void()>& OnComplete() const noexcept { return onComplete_; }
    bool Initialized() const noexcept { return initialized_; }

    // Starts watching id; ignored while already watching (the first id and callback stay).
    void Init(int32_t id, std::function<void()> onComplete);
    // Stops watching; nothing when not watching. A released observer may be initialised again.
    void Release();

protected:
    virtual void OnInit() = 0;
    virtual void OnRelease() = 0;

private:
    int32_t id_ = 0;
    std::function<void()> onComplete_;
    bool initialized_ = false;
};

// The live observers (the user data's worldObserver section; never stored).
struct WorldObserverBundle {
    std::vector<std::shared_ptr<WorldObserver>> observers;
};

}  // namespace Core::Model::WorldV2::Observer
