/*
 * Runs one asynchronous load under a time limit and records its outcome by address, so that a
 * later request finds it without loading again.
 */
#include "foundation/inst/LoadPipeline.h"

#include "engine/tasks/Combinators.h"

namespace foundation::inst {

engine::Task<engine::Ref<engine::Object>> LoadPipeline::DoLoad(std::string address, engine::CancellationToken ctk) {
    engine::Task<engine::Ref<engine::Object>> load = InternalLoadAsset(address, ctk);
    engine::Ref<engine::Object> result;
    try {
        result = co_await engine::Timeout(std::move(load), timeout, engine::DelayType::Scaled);
    } catch (const engine::TimeoutException&) {
        co_return engine::Ref<engine::Object>();
    }
    // The load got its own copy of address, so the string is still whole here as the key.
    cacheDict_.Set(address, result);
    co_return result;
}

}  // namespace foundation::inst
