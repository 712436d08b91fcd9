/*
 * Carries a request from a typed call to a live object through a queue that does not know the
 * type. Unless FixedStep is set, Instantiate tries the pool first; on a miss it queues an
 * InstantiateDataT, whose ProcessOne leads back to a typed coroutine that loads and clones the
 * template and completes TaskSource, which resumes the caller. InstantiateSync does the same work
 * in one call, outside queue and budget. Requests share version_ and tokenSource_, which Close
 * changes together. InstInstance needs Init before its forwarding calls, which go straight through
 * its pointer.
 */
#pragma once
// The pooled instantiator: turns a template address into a live scene object (or a component of
// one) at a placement, from recycled instances first, loading templates through a LoadPipeline and
// spreading the creation of new instances over frames under a per-frame budget (peakLoad requests,
// or -1 for a real-time slice).
//
// Close() fences off everything begun before it: waiting callers get a cancellation, a template
// that arrives later is not cloned, and a pool hit still in its one-frame wait goes back to the
// pool. A failing template load ends its request with that error.
// Create with std::make_shared (running requests keep it alive). Main thread only; the handler
// list of onAssetLoaded is swapped atomically.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "engine/base/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/tasks/Cancellation.h"
#include "engine/tasks/Combinators.h"
#include "engine/tasks/CompletionSource.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/Waits.h"
#include "foundation/inst/InstPool.h"
#include "foundation/inst/LoadPipeline.h"

namespace foundation::inst {

class Instantiator;

// Called on a component of an instance when the instance is recycled.
class IInstantiated {
public:
    virtual ~IInstantiated() = default;
    // Runs before the instance is pooled, moved or deactivated, so the hook still sees it as it
    // was in use. One hook is called per recycle: the recycled object itself if it implements
    // this, else the first such component on its scene object.
    virtual void Recycle() = 0;
};

// A queued request.
class InstantiateData {
public:
    virtual ~InstantiateData() = default;
    std::string address;
    // The value of version_ when the request was made; a different value after the load means that
    // Close ran in between.
    int32_t version = 0;
    engine::Vector3 position;
    engine::Quaternion rotation = engine::Quaternion::identity;
    engine::Ref<engine::Transform> parent;
    // Holds a plain Object because the queue mixes requested types; InstantiateImpl casts the
    // result back to T. Processing and Close may both try to complete it, and the first one wins.
    engine::CompletionSource<engine::Ref<engine::Object>> TaskSource;
    engine::CancellationTokenRegistration registration;

    // The typed processing step; the base does nothing.
    virtual engine::Task<void> ProcessOne(const std::shared_ptr<Instantiator>& /*instantiator*/,
                                          std::shared_ptr<InstantiateData> /*self*/) {
        return engine::CompletedTask();
    }
};

template <class T>
class InstantiateDataT final : public InstantiateData {
public:
    engine::Task<void> ProcessOne(const std::shared_ptr<Instantiator>& instantiator,
                                  std::shared_ptr<InstantiateData> self) override;
};

class Instantiator : public std::enable_shared_from_this<Instantiator> {
public:
    using Vector3 = engine::Vector3;
    using Quaternion = engine::Quaternion;
    using Transform = engine::Transform;

    Instantiator(int32_t peakLoad, std::shared_ptr<LoadPipeline> lp);
    ~Instantiator();
    Instantiator(const Instantiator&) = delete;
    Instantiator& operator=(const Instantiator&) = delete;

    // The process's one pool, shared by every instantiator.
    static InstPool& instPool();
    static void SetPoolCapacity(int32_t capacity) { instPool().SetLruCapacity(capacity); }

    // Raised for a new clone, already named and before its caller receives it; a pool hit does not
    // raise it.
    engine::Event<std::string, engine::GameObject*> onAssetLoaded;
    // When true, the pool lookup also waits for the queue, so recycled instances count against the
    // frame budget like new ones. InstantiateSync ignores it.
    bool FixedStep = false;
    // Takes over the activation of a pool hit, which is already parented and placed when this
    // runs.
    std::function<void(engine::Object*)> CustomPop;
    // Takes over both the move to the far position and the deactivation; pooling has already been
    // done by then.
    std::function<void(engine::Object*)> CustomRecycle;

    void SetLoadingMaxUpdateTimeSlice(float slice) { loadingMaxUpdateTimeSlice = slice; }
    void SetPopMaxUpdateTimeSlice(float slice) { popMaxUpdateTimeSlice = slice; }
    bool LoadingPopBusy() const;
    bool PopBusy() const;

    int32_t peakLoad;
    // Seconds, checked between requests in the -1 mode: a request that has begun is not
    // interrupted.
    float loadingMaxUpdateTimeSlice = 0.5f;
    // Seconds since the last Process began, after which a pool hit is held back for one frame.
    // Before the first Process the start is 0, so a hit waits once the clock itself has reached
    // 0.0625.
    float popMaxUpdateTimeSlice = 0.0625f;
    float realtimeSinceUpdateStartup = 0.0f;
    int32_t version() const { return version_; }
    size_t QueueCount() const { return queue_.size(); }
    const std::shared_ptr<LoadPipeline>& lp() const { return lp_; }

    // True when every template loaded alive (an empty list gives true).
    template <class T>
    engine::Task<bool> Preload(std::vector<std::string> assets, engine::CancellationToken ctk) {
        std::vector<engine::Task<engine::Ref<T>>> loads;
        loads.reserve(assets.size());
        // The loads get the caller's token and not the one from tokenSource_, so Close does not
        // cancel a preload through it.
        for (auto& a : assets) loads.push_back(lp_->LoadAsset<T>(a, ctk));
        if (loads.empty()) return engine::Task<bool>::FromResult(true);
        return PreloadAll<T>(std::move(loads));
    }

    template <class T>
    engine::Task<engine::Ref<T>> Instantiate(std::string address, Vector3 position, Quaternion rotation,
                                             Transform* parent) {
        // The coroutine is static and holds this shared pointer, so the instantiator outlives the
        // wait even if its owner lets go. On an object not held by a shared_ptr, shared_from_this
        // throws std::bad_weak_ptr.
        return InstantiateImpl<T>(shared_from_this(), std::move(address), position, rotation,
                                  engine::Ref<Transform>(parent));
    }
    template <class T>
    engine::Task<engine::Ref<T>> Instantiate(std::string address) {
        return Instantiate<T>(std::move(address), Vector3{}, Quaternion::identity, nullptr);
    }
    template <class T>
    engine::Task<engine::Ref<T>> Instantiate(std::string address, Vector3 position) {
        return Instantiate<T>(std::move(address), position, Quaternion::identity, nullptr);
    }
    template <class T>
    engine::Task<engine::Ref<T>> Instantiate(std::string address, Transform* parent) {
        return Instantiate<T>(std::move(address), Vector3{}, Quaternion::identity, parent);
    }
    template <class T>
    engine::Task<engine::Ref<T>> Instantiate(std::string address, Vector3 position, Quaternion rotation) {
        return Instantiate<T>(std::move(address), position, rotation, nullptr);
    }
    template <class T>
    engine::Task<engine::Ref<T>> Instantiate(std::string address, Vector3 position, Transform* parent) {
        return Instantiate<T>(std::move(address), position, Quaternion::identity, parent);
    }
    // One request per address, started together; results in list order.
    template <class T>
    engine::Task<std::vector<engine::Ref<T>>> Instantiate(const std::vector<std::string>& addresses) {
        std::vector<engine::Task<engine::Ref<T>>> all;
        all.reserve(addresses.size());
        for (const auto& a : addresses) all.push_back(Instantiate<T>(a));
        return engine::WhenAll(std::move(all));
    }

    // Finishes inside the call, so FixedStep, the time slices and version_ play no part. Null
    // comes back for an empty address, a template that is not alive, or a clone without a T.
    template <class T>
    T* InstantiateSync(const std::string& address, Vector3 position, Quaternion rotation, Transform* parent) {
        if (address.empty()) return nullptr;
        if (T* pooled = PopCache<T>(address, position, rotation, parent)) return pooled;
        engine::GameObject* tpl = lp_->LoadAssetSync<engine::GameObject>(address);
        if (!tpl || !tpl->IsAlive()) return nullptr;
        engine::GameObject* clone = CloneTemplate(tpl, address, position, rotation, parent);
        return InstantiateUtilities::Try<T>(clone);
    }
    template <class T>
    T* InstantiateSync(const std::string& address) {
        return InstantiateSync<T>(address, Vector3{}, Quaternion::identity, nullptr);
    }
    template <class T>
    T* InstantiateSync(const std::string& address, Vector3 position) {
        return InstantiateSync<T>(address, position, Quaternion::identity, nullptr);
    }
    template <class T>
    T* InstantiateSync(const std::string& address, Transform* parent) {
        return InstantiateSync<T>(address, Vector3{}, Quaternion::identity, parent);
    }
    template <class T>
    T* InstantiateSync(const std::string& address, Vector3 position, Quaternion rotation) {
        return InstantiateSync<T>(address, position, rotation, nullptr);
    }
    template <class T>
    T* InstantiateSync(const std::string& address, Vector3 position, Transform* parent) {
        return InstantiateSync<T>(address, position, Quaternion::identity, parent);
    }
    template <class T>
    std::vector<T*> InstantiateSync(const std::vector<std::string>& addresses) {
        std::vector<T*> out;
        out.reserve(addresses.size());
        // A failed address leaves a null in its place, so out[i] belongs to addresses[i].
        for (const auto& a : addresses) out.push_back(InstantiateSync<T>(a));
        return out;
    }

    template <class T>
    void Recycle(T* asset) {
        // AsObject lets T be a component interface by casting across to the engine object; a null
        // asset stays null and is ignored.
        RecycleObject(InstantiateUtilities::AsObject(asset));
    }
    template <class T>
    void Recycle(const std::vector<T*>* objects) {
        if (!objects) return;
        for (T* o : *objects) Recycle(o);
    }
    template <class T>
    void Recycle(const std::vector<T*>& objects) {
        Recycle(&objects);
    }

    void Close();
    // The per-frame step.
    void Process();

    // Static, with both arguments by value, so that the coroutine frame owns the instantiator and
    // the request while the load is pending.
    template <class T>
    static engine::Task<void> ProcessOne(std::shared_ptr<Instantiator> self, std::shared_ptr<InstantiateData> data);

private:
    template <class T>
    static engine::Task<bool> PreloadAll(std::vector<engine::Task<engine::Ref<T>>> loads) {
        std::vector<engine::Ref<T>> results = co_await engine::WhenAll(std::move(loads));
        for (auto& r : results)
            if (!r) co_return false;
        co_return true;
    }

    template <class T>
    static engine::Task<engine::Ref<T>> InstantiateImpl(std::shared_ptr<Instantiator> self, std::string address,
                                                        Vector3 position, Quaternion rotation,
                                                        engine::Ref<Transform> parent) {
        if (address.empty()) co_return engine::Ref<T>();
        if (!self->FixedStep) {
            if (T* pooled = self->PopCache<T>(address, position, rotation, parent.Get())) {
                engine::Ref<T> hit(pooled);
                if (self->PopBusy()) {
                    try {
                        co_await engine::DelayFrame(1, self->tokenSource_.Token());
                    } catch (const engine::OperationCanceledException&) {
                        // The instance has left the pool and the caller will not receive it, so it
                        // is recycled before the cancellation goes on; otherwise it would stay in
                        // the scene with no owner.
                        self->RecycleObject(InstantiateUtilities::AsObject(hit.Get()));
                        throw;
                    }
                }
                co_return hit;
            }
        }
        auto data = std::make_shared<InstantiateDataT<T>>();
        data->address = std::move(address);
        data->position = position;
        data->rotation = rotation;
        data->parent = std::move(parent);
        data->version = self->version_;
        {
            // The callback holds a copy of the source and not of data, because data stores the
            // registration: capturing data would make request and callback refer to each other.
            engine::CompletionSource<engine::Ref<engine::Object>> source = data->TaskSource;
            data->registration = self->tokenSource_.Token().Register([source]() mutable { source.TrySetCanceled(); });
        }
        self->queue_.push_back(data);
        engine::Task<engine::Ref<engine::Object>> wait = data->TaskSource.Task();
        engine::Ref<engine::Object> result;
        try {
            result = co_await std::move(wait);
        } catch (...) {
            // Disposed on both ways out, so that a finished request does not leave its callback
            // attached to a token source that lives on until the next Close.
            data->registration.Dispose();
            throw;
        }
        data->registration.Dispose();
        // ProcessOne stored a T seen as an Object, so the cast finds it again, component
        // interfaces included; an empty result becomes an empty Ref.
        co_return engine::Ref<T>(dynamic_cast<T*>(result.Get()));
    }

    template <class T>
    T* PopCache(const std::string& address, Vector3 position, Quaternion rotation, Transform* parent) {
        // Get has already removed the instance from the pool, so the caller of PopCache must
        // either deliver it or recycle it.
        T* instance = instPool().Get<T>(address);
        if (!instance) return nullptr;
        Place(InstantiateUtilities::AsObject(instance), position, rotation, parent);
        return instance;
    }
    void Place(engine::Object* instance, Vector3 position, Quaternion rotation, Transform* parent);
    engine::GameObject* CloneTemplate(engine::GameObject* tpl, const std::string& address, Vector3 position,
                                      Quaternion rotation, Transform* parent);
    void RecycleObject(engine::Object* asset);
    static float Now();

    std::shared_ptr<LoadPipeline> lp_;
    std::deque<std::shared_ptr<InstantiateData>> queue_;
    int32_t version_ = 0;
    // Replaced by Close and not reused, since a cancelled source stays cancelled.
    engine::CancellationTokenSource tokenSource_;
};

template <class T>
engine::Task<void> Instantiator::ProcessOne(std::shared_ptr<Instantiator> self, std::shared_ptr<InstantiateData> data) {
    if (!data) co_return;
    // With FixedStep off, the pool was tried when the request was made and is not tried again
    // here, even if an instance has been recycled meanwhile.
    if (self->FixedStep) {
        if (T* pooled = self->PopCache<T>(data->address, data->position, data->rotation, data->parent.Get())) {
            // TrySetResult gives false when the request has been cancelled in the meantime, for
            // example by a CustomPop that calls Close; the instance then goes back to the pool.
            if (!data->TaskSource.TrySetResult(engine::Ref<engine::Object>(InstantiateUtilities::AsObject(pooled))))
                self->RecycleObject(InstantiateUtilities::AsObject(pooled));
            co_return;
        }
    }
    engine::Ref<engine::GameObject> tpl;
    try {
        tpl = co_await self->lp_->LoadAsset<engine::GameObject>(data->address, self->tokenSource_.Token());
    } catch (...) {
        // The caller gets the load's error (a cancellation included).
        auto source = data->TaskSource;
        // Has no effect if Close has already cancelled the source.
        source.TrySetException(std::current_exception());
        co_return;
    }
    // A load may finish in spite of the cancelled token: a request stamped 3 that gets its
    // template after Close has made version_ 4 is not cloned.
    if (tpl && data->version == self->version_) {
        engine::GameObject* clone =
            self->CloneTemplate(tpl.Get(), data->address, data->position, data->rotation, data->parent.Get());
        T* result = InstantiateUtilities::Try<T>(clone);
        auto source = data->TaskSource;
        source.TrySetResult(engine::Ref<engine::Object>(InstantiateUtilities::AsObject(result)));
    } else {
        auto source = data->TaskSource;
        // Ends the wait of a caller whose template came back empty, who then gets an empty Ref;
        // without it that caller would wait until a Close.
        source.TrySetResult(engine::Ref<engine::Object>());
    }
}

template <class T>
engine::Task<void> InstantiateDataT<T>::ProcessOne(const std::shared_ptr<Instantiator>& instantiator,
                                                   std::shared_ptr<InstantiateData> self) {
    if (!instantiator) return engine::CompletedTask();
    return Instantiator::ProcessOne<T>(instantiator, std::move(self));
}

// The engine component and static facade owning the process's one Instantiator; drives it each
// frame.
class InstInstance final : public engine::Behaviour {
public:
    static void Init(int32_t peakLoad, std::shared_ptr<LoadPipeline> lp);
    static const std::shared_ptr<Instantiator>& instance() { return instance_; }

    static void RegisterLoadedEvent(engine::Delegate<void(std::string, engine::GameObject*)> evt) {
        instance_->onAssetLoaded.Add(std::move(evt));
    }
    static void SetLoadingMaxUpdateTimeSlice(float slice) { instance_->loadingMaxUpdateTimeSlice = slice; }
    static void SetPopMaxUpdateTimeSlice(float slice) { instance_->popMaxUpdateTimeSlice = slice; }
    template <class T>
    static engine::Task<bool> Preload(std::vector<std::string> assets, engine::CancellationToken ctk) {
        return instance_->Preload<T>(std::move(assets), std::move(ctk));
    }
    template <class T, class... Args>
    static auto Instantiate(Args&&... args) {
        // The argument types pick the overload. A braced list cannot be passed through here,
        // because Args cannot be deduced from one.
        return instance_->Instantiate<T>(std::forward<Args>(args)...);
    }
    template <class T, class... Args>
    static auto InstantiateSync(Args&&... args) {
        return instance_->InstantiateSync<T>(std::forward<Args>(args)...);
    }
    template <class T>
    static void Recycle(T&& objects) {
        instance_->Recycle(std::forward<T>(objects));
    }
    static void Close() { instance_->Close(); }

    void Update() override;

private:
    static std::shared_ptr<Instantiator> instance_;
};

}  // namespace foundation::inst
