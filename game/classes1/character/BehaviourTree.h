#pragma once
// A character's behaviour tree component: the tree named TreeName, run once a frame (scaled
// game time) while the component is enabled. The tree's decisions are a runner installed by the
// owner of that name; disabling the component stops the runner (it ends what it was doing).
#include <memory>
#include <string>

#include "engine/core/GameObject.h"

class BehaviourRunner {
public:
    virtual ~BehaviourRunner() = default;
    virtual void Tick(float deltaSeconds) = 0;
    // Ends the current action and movement; the next Tick decides afresh.
    virtual void Stop() {}
};

class BehaviourTree : public engine::Behaviour {
public:
    std::string TreeName;

    void SetRunner(std::unique_ptr<BehaviourRunner> runner) { runner_ = std::move(runner); }
    BehaviourRunner* Runner() const { return runner_.get(); }

    void Update() override;
    void OnDisable() override;

private:
    std::unique_ptr<BehaviourRunner> runner_;
};
