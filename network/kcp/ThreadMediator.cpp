#include "network/kcp/ThreadMediator.h"

#include <concurrentqueue/concurrentqueue.h>

#include "engine/core/Log.h"
#include "engine/core/Ref.h"

namespace {

moodycamel::ConcurrentQueue<ThreadMediator::CallBackFunc>& ActionsQueue() {
    static auto* queue = new moodycamel::ConcurrentQueue<ThreadMediator::CallBackFunc>();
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
    if (func) ActionsQueue().enqueue(std::move(func));
}

int ThreadMediator::RunPending() {
    auto& queue = ActionsQueue();
    CallBackFunc func;
    int ran = 0;
    while (queue.try_dequeue(func)) {
        ++ran;
        try {
            func();
        } catch (const std::exception& e) {
            engine::Log::Exception(e);
            return ran;
        } catch (...) {
            engine::Log::Exception(std::current_exception());
            return ran;
        }
    }
    return ran;
}

void ThreadMediator::Update() { RunPending(); }
