/*
 * Turns an address into a dormant object made from its registered template; the asynchronous load
 * wraps the synchronous one between two cancellation checks.
 */
#include "game/app/AssetLoadPipeline.h"

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "game/kit/AssetShortcuts.h"

engine::Task<engine::Ref<engine::Object>> AssetLoadPipeline::InternalLoadAsset(std::string address,
                                                                              engine::CancellationToken ctk) {
    ctk.ThrowIfCancellationRequested();
    engine::Ref<engine::Object> asset = InternalLoadAssetSync(address);
    ctk.ThrowIfCancellationRequested();
    co_return asset;
}

engine::Ref<engine::Object> AssetLoadPipeline::InternalLoadAssetSync(const std::string& address) {
    const std::optional<engine::Template> tpl = AssetShortcuts::LoadTemplate(address);
    if (!tpl) return {};
    // The root is made on the first known address and reused. It is deactivated before anything is
    // instantiated under it, and DontDestroyOnLoad keeps it across scene changes.
    if (!parked_) {
        engine::GameObject* root = engine::GameObject::Create("[LoadedAssets]");
        root->SetActive(false);
        engine::DontDestroyOnLoad(root);
        parked_ = engine::Ref<engine::GameObject>(root);
    }
    return engine::Ref<engine::Object>(engine::Instantiate(*tpl, parked_->GetTransform()));
}
