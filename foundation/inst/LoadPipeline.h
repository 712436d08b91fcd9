#pragma once
// Abstract loader of object templates for the pooled instantiator. Every completed load is cached
// by address (an absent result included) for the life of the pipeline; an asynchronous load may
// take `timeout` seconds of game time (standing still while the time scale is 0), after which the
// request gets none and nothing is cached.
// Main thread only.
#include <string>
#include "engine/base/Dictionary.h"
#include "engine/core/Ref.h"
#include "engine/tasks/Cancellation.h"
#include "engine/tasks/Task.h"
#include "foundation/inst/InstantiateUtilities.h"

namespace foundation::inst {

class LoadPipeline {
public:
    static constexpr float timeout = 10.0f;

    LoadPipeline() = default;
    virtual ~LoadPipeline() = default;
    LoadPipeline(const LoadPipeline&) = delete;
    LoadPipeline& operator=(const LoadPipeline&) = delete;

    // OperationCanceledException when ctk is already cancelled; errors of the load pass through.
    template <class T>
    engine::Task<engine::Ref<T>> LoadAsset(std::string address, engine::CancellationToken ctk) {
        ctk.ThrowIfCancellationRequested();
        if (const engine::Ref<engine::Object>* cached = cacheDict_.Find(address))
            co_return engine::Ref<T>(InstantiateUtilities::Try<T>(cached->Get()));
        engine::Ref<engine::Object> loaded = co_await DoLoad(std::move(address), std::move(ctk));
        co_return engine::Ref<T>(InstantiateUtilities::Try<T>(loaded.Get()));
    }
    template <class T>
    T* LoadAssetSync(const std::string& address) {
        if (const engine::Ref<engine::Object>* cached = cacheDict_.Find(address))
            return InstantiateUtilities::Try<T>(cached->Get());
        engine::Ref<engine::Object> loaded = InternalLoadAssetSync(address);
        cacheDict_.Set(address, loaded);
        return InstantiateUtilities::Try<T>(loaded.Get());
    }

    const engine::Dictionary<std::string, engine::Ref<engine::Object>>& cacheDict() const { return cacheDict_; }

protected:
    // The asynchronous load of one template.
    virtual engine::Task<engine::Ref<engine::Object>> InternalLoadAsset(std::string address,
                                                                        engine::CancellationToken ctk) = 0;
    virtual engine::Ref<engine::Object> InternalLoadAssetSync(const std::string& address) = 0;

private:
    engine::Task<engine::Ref<engine::Object>> DoLoad(std::string address, engine::CancellationToken ctk);

    engine::Dictionary<std::string, engine::Ref<engine::Object>> cacheDict_;
};

}  // namespace foundation::inst
