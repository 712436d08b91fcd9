#pragma once
// The pooled instantiator's loads by address through the asset loader: the registered template of
// the address, made once as a dormant original under a parked inactive root (copies are made from
// it); nothing for an unknown address. Asynchronous loads complete at once and honour cancellation
// before and after the load.
#include "engine/core/GameObject.h"
#include "foundation/inst/LoadPipeline.h"

class AssetLoadPipeline : public foundation::inst::LoadPipeline {
protected:
    engine::Task<engine::Ref<engine::Object>> InternalLoadAsset(std::string address, engine::CancellationToken ctk) override;
    engine::Ref<engine::Object> InternalLoadAssetSync(const std::string& address) override;

private:
    engine::Ref<engine::GameObject> parked_;
};
