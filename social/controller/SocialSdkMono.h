#pragma once
// The persistent component that makes the social service's clock the program-wide server
// clock (TimeKit's server-time getter reads SocialSdk.GetServerTimestampFunc, all 64 bits).
#include "foundation/kit/Singleton.h"

namespace Com::Vantor::SocialSdk {

class SocialSdkMono : public EngineSingleton<SocialSdkMono> {
public:
    // Creates the scene object "SocialSdkMono" (kept across scenes) unless an instance exists.
    static void Init();
    void Awake() override;
};

}  // namespace Com::Vantor::SocialSdk
