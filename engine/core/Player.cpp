#include "engine/core/Player.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerEnd.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneRegistry.h"
#include "engine/core/TemplateRegistry.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/l10n/Localization.h"
#include "engine/platform/JavaBridge.h"
#include "engine/tasks/Scheduler.h"

namespace engine {
namespace {
void (*g_fixedStepHook)(float) = nullptr;
void (*g_renderHook)() = nullptr;

Player* g_current = nullptr;

std::vector<void (*)()>& EndHooks() {
    static std::vector<void (*)()> hooks;
    return hooks;
}

void RunTasks(PlayerLoopTiming timing) {
    try {
        RunPlayerLoop(timing);
    } catch (...) {
        Log::Exception(std::current_exception());
    }
}

template <class F>
void Broadcast(F&& f) {
    Runtime& r = Runtime::Get();
    Runtime::Scope scope;
    std::vector<Ref<Behaviour>> targets;
    auto walk = [&targets](auto&& self, GameObject* go) -> void {
        if (!go->ActiveInHierarchy()) return;
        for (size_t i = 0; i < go->ComponentCount(); ++i)
            if (Component* c = go->GetComponentAt(i))
                if (auto* b = c->AsBehaviour()) targets.emplace_back(b);
        Transform* t = go->GetTransform();
        for (int i = 0; i < t->ChildCount(); ++i) self(self, t->GetChild(i)->GetGameObject());
    };
    for (auto& scene : r.scenes)
        for (GameObject* root : scene->GetRootGameObjects()) walk(walk, root);
    if (r.dontDestroyOnLoad)
        for (GameObject* root : r.dontDestroyOnLoad->GetRootGameObjects()) walk(walk, root);
    for (auto& ref : targets) {
        Behaviour* b = ref.Get();
        if (!b || !b->IsActiveAndEnabled()) continue;
        try {
            f(b);
        } catch (...) {
            Log::Exception(std::current_exception());
        }
    }
}

}  // namespace

Player::Player(std::shared_ptr<IClock> clock) {
    if (g_current) throw InvalidOperationException("A Player is already running; only one drives the world at a time");
    // Waits queued while no Player ran belong to no world: they end here, as a world's own end
    // with its Player, instead of resuming in this one.
    {
        Runtime::Scope scope;
        EndPlayerLoop();
    }
    // The scenes an earlier world unloaded (kept while a stale Scene& of that world could be read).
    Runtime::Get().unloadedScenes.clear();
    Runtime::Get().Reset();
    if (clock) Time::SetClock(std::move(clock));
    Time::Reset();
    g_current = this;
}

Player::~Player() {
    // Waits still queued end first, while the objects their coroutines use are alive; then what
    // the objects' teardown queued.
    {
        Runtime::Scope scope;
        EndPlayerLoop();
    }
    Runtime::Get().Reset();
    EndPlayerLoop();
    // The next Player starts from the scenes, templates and texts its own start registers.
    ClearTemplates();
    ClearSceneRecipes();
    Localization::Clear();
    for (auto* hook : EndHooks()) {
        try {
            hook();
        } catch (...) {
            Log::Exception(std::current_exception());
        }
    }
    g_current = nullptr;
}

void AddPlayerEndHook(void (*hook)()) {
    if (hook && std::find(EndHooks().begin(), EndHooks().end(), hook) == EndHooks().end()) EndHooks().push_back(hook);
}

Player* Player::Current() { return g_current; }

void Player::SetFixedStepHook(void (*hook)(float)) { g_fixedStepHook = hook; }
void Player::SetRenderHook(void (*hook)()) { g_renderHook = hook; }

int Player::AddInputHook(std::function<void()> hook) {
    int id = nextHookId_++;
    inputHooks_.push_back({id, std::move(hook)});
    return id;
}

void Player::RemoveInputHook(int id) {
    for (auto& h : inputHooks_)
        if (h.id == id) h.fn = nullptr;
}

void Player::Tick(float dt) {
    if (inFrame_) throw InvalidOperationException("Player::Tick can't be called from inside a frame");
    if (!(dt >= 0)) dt = 0;
    Runtime& r = Runtime::Get();
    inFrame_ = true;
    {
        Runtime::Scope scope;
        Time::Clock().Step(dt);
        Time::BeginFrame(dt);

        for (size_t i = 0; i < inputHooks_.size(); ++i) {
            if (!inputHooks_[i].fn) continue;
            try {
                inputHooks_[i].fn();
            } catch (...) {
                Log::Exception(std::current_exception());
            }
        }
        std::erase_if(inputHooks_, [](const Hook& h) { return !h.fn; });
        NativeMessages::Dispatch();  // messages the platform side sent since the last frame

        r.RunStarts();

        const double fixed = Time::FixedDeltaTime();
        fixedAccumulator_ += Time::DeltaTime();
        int steps = 0;
        // A little slack so a frame of exactly one fixed delta makes exactly one step.
        while (fixedAccumulator_ + fixed * 1e-4 >= fixed && steps < maxFixedSteps_) {
            fixedAccumulator_ -= fixed;
            ++steps;
            Time::BeginFixedStep();
            // After the first step, a step with no fixed behaviours, no hook and no queued fixed
            // task would do nothing the first one did not: only the clock advances.
            if (steps == 1 || !r.phases[Runtime::kFixedUpdate].empty() || g_fixedStepHook ||
                !detail::PlayerLoopIdle(PlayerLoopTiming::FixedUpdate)) {
                r.RunPhase<&Behaviour::FixedUpdate>(Runtime::kFixedUpdate);
                RunTasks(PlayerLoopTiming::FixedUpdate);
                if (g_fixedStepHook) g_fixedStepHook(static_cast<float>(fixed));
            }
            Time::EndFixedStep();
        }
        if (fixedAccumulator_ < 0) fixedAccumulator_ = 0;
        if (fixedAccumulator_ >= fixed) fixedAccumulator_ = std::fmod(fixedAccumulator_, fixed);

        r.RunStarts();
        r.RunPhase<&Behaviour::Update>(Runtime::kUpdate);
        RunTasks(PlayerLoopTiming::Update);
        r.RunPhase<&Behaviour::LateUpdate>(Runtime::kLateUpdate);
        RunTasks(PlayerLoopTiming::LateUpdate);
        if (g_renderHook) {
            try {
                g_renderHook();
            } catch (...) {
                Log::Exception(std::current_exception());
            }
        }
        RunTasks(PlayerLoopTiming::EndOfFrame);
        r.ProcessPendingDestroy();
    }
    inFrame_ = false;
}

void Player::SetApplicationPaused(bool paused) {
    if (paused_ == paused) return;
    paused_ = paused;
    Broadcast([paused](Behaviour* b) { b->OnApplicationPause(paused); });
}

void Player::SetApplicationFocused(bool focused) {
    if (focused_ == focused) return;
    focused_ = focused;
    Broadcast([focused](Behaviour* b) { b->OnApplicationFocus(focused); });
}

void Player::Quit() {
    if (quit_) return;
    quit_ = true;
    Broadcast([](Behaviour* b) { b->OnApplicationQuit(); });
}

}  // namespace engine
