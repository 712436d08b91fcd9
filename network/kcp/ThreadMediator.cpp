#include "network/kcp/ThreadMediator.h"

#include <mutex>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Ref.h"

namespace {

// One ring of callbacks under one lock: the drain sees them in the global order of hand-over,
// whatever thread handed each over. It grows by doubling and never shrinks, so a steady drain
// allocates nothing.
class ActionRing {
public:
    void Push(ThreadMediator::CallBackFunc func) {
        std::lock_guard lock(mutex_);
        if (count_ == slots_.size()) Grow();
        slots_[(head_ + count_) & (slots_.size() - 1)] = std::move(func);
        ++count_;
    }

    bool Pop(ThreadMediator::CallBackFunc& out) {
        std::lock_guard lock(mutex_);
        if (count_ == 0) return false;
        out = std::move(slots_[head_]);
        slots_[head_] = nullptr;
        head_ = (head_ + 1) & (slots_.size() - 1);
        --count_;
        return true;
    }

private:
    void Grow() {
        std::vector<ThreadMediator::CallBackFunc> grown(slots_.empty() ? 64 : slots_.size() * 2);
        for (size_t i = 0; i < count_; ++i) grown[i] = std::move(slots_[(head_ + i) & (slots_.size() - 1)]);
        slots_.swap(grown);
        head_ = 0;
    }

    std::mutex mutex_;
    std::vector<ThreadMediator::CallBackFunc> slots_;  // a power of two long
    size_t head_ = 0;
    size_t count_ = 0;
};

ActionRing& ActionsQueue() {
    static auto* queue = new ActionRing();  // used by threads that may outlive static teardown
    return *queue;
}

engine::Ref<ThreadMediator>& Instance() {
    static engine::Ref<ThreadMediator> instance;
    return instance;
}

}  // namespace

void ThreadMediator::Setup() {
    if (Instance()) return;
    engine::GameObject* go = engine::GameObject::Create("KcpThreadMediator");
    engine::DontDestroyOnLoad(go);
    Instance() = engine::Ref<ThreadMediator>(go->AddComponent<ThreadMediator>());
}

void ThreadMediator::Execute(CallBackFunc func) {
    if (func) ActionsQueue().Push(std::move(func));
}

int ThreadMediator::RunPending() {
    auto& queue = ActionsQueue();
    CallBackFunc func;
    int ran = 0;
    while (queue.Pop(func)) {
        ++ran;
        try {
            func();
        } catch (const std::exception& e) {
            func = nullptr;
            engine::Log::Exception(e);
            return ran;
        } catch (...) {
            func = nullptr;
            engine::Log::Exception(std::current_exception());
            return ran;
        }
        func = nullptr;  // captured state goes now, not at the next hand-over
    }
    return ran;
}

void ThreadMediator::Update() { RunPending(); }
