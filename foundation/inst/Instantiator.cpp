/*
 * Spends each frame's budget on queued requests, and places, clones, recycles and cancels on
 * behalf of the templates in the header. Process stamps the frame start that both busy checks
 * measure from, then hands requests to their typed step. A clone carries its address as its name,
 * and RecycleObject pools it under that name, which is how a later request for the address finds
 * it.
 */
#include "foundation/inst/Instantiator.h"

namespace foundation::inst {

std::shared_ptr<Instantiator> InstInstance::instance_;

Instantiator::Instantiator(int32_t peakLoad_, std::shared_ptr<LoadPipeline> lp) : peakLoad(peakLoad_), lp_(std::move(lp)) {}

Instantiator::~Instantiator() = default;

InstPool& Instantiator::instPool() {
    static InstPool pool;
    return pool;
}

float Instantiator::Now() { return static_cast<float>(engine::Time::RealtimeSinceStartup()); }

bool Instantiator::LoadingPopBusy() const {
    // A slice of zero or less switches the limit off; with a slice of 0.5 and a start of 10.0, the
    // loop stops from 10.5 on.
    return loadingMaxUpdateTimeSlice > 0 && Now() - realtimeSinceUpdateStartup >= loadingMaxUpdateTimeSlice;
}

bool Instantiator::PopBusy() const {
    return popMaxUpdateTimeSlice > 0 && Now() - realtimeSinceUpdateStartup >= popMaxUpdateTimeSlice;
}

void Instantiator::Process() {
    // The frame start is recorded in both modes, so that pool hits are only delayed by a frame
    // whose step has actually run long.
    realtimeSinceUpdateStartup = Now();
    auto self = shared_from_this();
    if (peakLoad == -1) {
        while (!queue_.empty()) {
            if (LoadingPopBusy()) break;
            // Taken off the queue first, because the step can run handlers at once, and one that
            // calls Close clears the queue.
            auto data = std::move(queue_.front());
            queue_.pop_front();
            data->ProcessOne(self, data).Forget();
        }
        return;
    }
    // With a peakLoad of 3 and 5 requests queued, 3 start now and 2 in the next frame; 0 starts
    // none.
    for (int32_t i = 0; i < peakLoad && !queue_.empty(); ++i) {
        auto data = std::move(queue_.front());
        queue_.pop_front();
        data->ProcessOne(self, data).Forget();
    }
}

void Instantiator::Close() {
    ++version_;
    queue_.clear();
    engine::CancellationTokenSource old = tokenSource_;
    // The new source is in place before the old one is cancelled, so a caller that reacts by
    // asking again gets a live token and the new version.
    tokenSource_ = engine::CancellationTokenSource();
    old.Cancel();
    old.Dispose();
}

void Instantiator::Place(engine::Object* instance, Vector3 position, Quaternion rotation, Transform* parent) {
    engine::Transform* node = InstantiateUtilities::SceneNodeOf(instance);
    if (!node) return;
    // Placement comes before activation, so code that runs on activation sees the final position.
    node->SetParent(parent, true);
    node->SetPositionAndRotation(position, rotation);
    if (CustomPop) {
        CustomPop(instance);
    } else if (engine::GameObject* go = node->GetGameObject(); go && !go->ActiveSelf()) {
        go->SetActive(true);
    }
}

engine::GameObject* Instantiator::CloneTemplate(engine::GameObject* tpl, const std::string& address,
                                                Vector3 position, Quaternion rotation, Transform* parent) {
    engine::GameObject* clone = engine::Instantiate(tpl, position, rotation, parent);
    if (!clone) return nullptr;
    clone->SetName(address);
    onAssetLoaded.Invoke(address, clone);
    return clone;
}

void Instantiator::RecycleObject(engine::Object* asset) {
    if (!asset || !asset->IsAlive()) return;
    if (IInstantiated* hook = InstantiateUtilities::Try<IInstantiated>(asset)) hook->Recycle();
    engine::GameObject* go = InstantiateUtilities::SceneObjectOf(asset);
    if (!go) return;
    instPool().Put(asset, go->Name());
    if (CustomRecycle) {
        CustomRecycle(asset);
    } else {
        go->GetTransform()->SetPosition(Vector3(9999, 9999, 9999));
        go->SetActive(false);
    }
}

void InstInstance::Init(int32_t peakLoad, std::shared_ptr<LoadPipeline> lp) {
    engine::GameObject* go = engine::GameObject::Create("InstInstance");
    go->AddComponent<InstInstance>();
    engine::DontDestroyOnLoad(go);
    instance_ = std::make_shared<Instantiator>(peakLoad, std::move(lp));
}

void InstInstance::Update() {
    if (instance_) instance_->Process();
}

}  // namespace foundation::inst
