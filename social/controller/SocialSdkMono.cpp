#include "social/controller/SocialSdkMono.h"

#include "engine/core/GameObject.h"
#include "foundation/kit/TimeKit.h"
#include "social/sdk/SocialSdk.h"

namespace Com::Vantor::SocialSdk {

void SocialSdkMono::Init() {
    if (Instance()) return;
    engine::GameObject* go = engine::GameObject::Create("SocialSdkMono");
    engine::DontDestroyOnLoad(go);
    go->AddComponent<SocialSdkMono>();
}

void SocialSdkMono::Awake() {
    EngineSingleton<SocialSdkMono>::Awake();
    // The whole 64-bit value: narrowing to 32 bits would wrap in 2038.
    TimeKit::SetupServerTimeGetter([] { return SocialSdk::ServerTimestamp(); });
}

}  // namespace Com::Vantor::SocialSdk
