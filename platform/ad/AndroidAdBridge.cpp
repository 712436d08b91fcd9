/*
 * Connects the game to the app's Java ad class in both directions. Awake makes the component the
 * current instance, looks up the Java class and registers for native messages; OnMessage then
 * picks a handler by method name, and Dispatch runs the callback registered for the ad view id in
 * the text. Video messages carry no id: they stop and restore game time and raise events. Outgoing
 * calls go straight to static Java methods.
 */
#include "platform/ad/AndroidAdBridge.h"

#include <charconv>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/platform/JavaBridge.h"

namespace Com::Vantor::TandemAd {

namespace {
// Returns a reference to the pointer, so callers can set it as well as read it. It is null until a
// bridge has run Awake.
AndroidAdBridge*& Current() {
    static AndroidAdBridge* instance = nullptr;
    return instance;
}

// Accepts the text only if all of it is one int32 number: "12" and "-5" pass, while "12a", " 12",
// "+12" and "3000000000" (beyond 2147483647) give none.
std::optional<int32_t> WholeNumber(const std::string& text) {
    int32_t v = 0;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || p != text.data() + text.size() || text.empty()) return std::nullopt;
    return v;
}
}  // namespace

AndroidAdBridge* AndroidAdBridge::Instance() { return Current(); }

AndroidAdBridge::AndroidAdBridge() = default;

AndroidAdBridge::~AndroidAdBridge() {
    // Cleared only if it is still this object, as the Awake of a later bridge may have put itself
    // there.
    if (Current() == this) Current() = nullptr;
    if (receiver_) engine::NativeMessages::Unregister(receiver_);
}

void AndroidAdBridge::Awake() {
    Current() = this;
    if (auto* go = GetGameObject()) {
        go->GetTransform()->SetParent(nullptr);
        // The Java side addresses its messages to this object name, and the receiver below is
        // registered under the same one.
        go->SetName(kObjectName);
    }
    if (engine::Application::Info().isAndroid) {
        try {
            // For the identifier com.example.game this looks up
            // com.example.game.adbridge.EngineAdBridge.
            adBridgeClass = std::make_unique<engine::AndroidJavaClass>(engine::Application::Info().identifier +
                                                                       ".adbridge.EngineAdBridge");
        } catch (const engine::JavaException&) {
            // Without the class the bridge still works as an object: load and show do nothing,
            // queries answer false, and GetTransferFlowAds gives none.
            adBridgeClass.reset();
        }
    }
    // The handler captures a bare this, so it must be unregistered before the object goes;
    // OnDestroy and the destructor both see to it.
    receiver_ = engine::NativeMessages::Register(kObjectName, [this](const std::string& m, const std::string& t) { OnMessage(m, t); });
}

void AndroidAdBridge::OnDestroy() {
    if (receiver_) engine::NativeMessages::Unregister(receiver_);
    // Zero means not registered, which keeps the destructor from unregistering a second time.
    receiver_ = 0;
    if (Current() == this) Current() = nullptr;
}

// Names must match exactly, including the small first letter of onBannerImpression. An unknown
// name is ignored without a log line.
void AndroidAdBridge::OnMessage(const std::string& method, const std::string& text) {
    if (method == "OnAdLoaded") OnAdLoaded(text);
    else if (method == "OnAdRewarded") OnAdRewarded(text);
    else if (method == "OnAdClicked") OnAdClicked(text);
    else if (method == "OnAdClosed") OnAdClosed(text);
    else if (method == "OnAdFailure") OnAdFailure(text);
    else if (method == "OnBannerLoaded") OnBannerLoaded(text);
    else if (method == "onBannerImpression") onBannerImpression(text);
    else if (method == "OnAdBdImp") OnAdBdImp(text);
    else if (method == "OnVideoShown") OnVideoShown();
    else if (method == "OnVideoClosed") OnVideoClosed();
}

// Text that is not a number, an id nobody registered and an empty callback are all ignored.
void AndroidAdBridge::Dispatch(const std::map<int32_t, Callback>& actions, const std::string& viewIdString) {
    auto id = WholeNumber(viewIdString);
    if (!id) return;
    auto it = actions.find(*id);
    if (it == actions.end() || !it->second) return;
    auto callback = it->second;  // the callback may register again
    callback();
}

void AndroidAdBridge::OnAdBdImp(const std::string& bdPriceString) {
    // A price that is not a whole number, such as "12.5", is logged as 0, which is why the raw
    // text is logged beside it.
    const int32_t price = WholeNumber(bdPriceString).value_or(0);
    engine::Log::Info("OnAdBdImp bdPrice:" + std::to_string(price) + " bdPriceString:" + bdPriceString);
}

void AndroidAdBridge::OnVideoShown() {
    // Only the first of several shown messages saves the scale. At scale 2 a second one would
    // otherwise save the 0 set below, and closing would leave the game stopped.
    if (!savedScale_) savedScale_ = engine::Time::TimeScale();
    engine::Time::SetTimeScale(0.0f);
    onVideoShown.Invoke();
}

void AndroidAdBridge::OnVideoClosed() {
    // A close without a shown video sets normal speed, 1. The saved value is dropped before
    // listeners run, so a video opened from one of them saves the restored scale.
    engine::Time::SetTimeScale(savedScale_ ? *savedScale_ : 1.0f);
    savedScale_.reset();
    onVideoClosed.Invoke();
}

void AndroidAdBridge::LoadAd(int32_t viewId) {
    if (adBridgeClass) adBridgeClass->CallStatic("loadAd", viewId);
}
void AndroidAdBridge::ShowAd(int32_t viewId) {
    if (adBridgeClass) adBridgeClass->CallStatic("showAd", viewId);
}
bool AndroidAdBridge::IsAdLoaded(int32_t viewId) {
    return adBridgeClass && adBridgeClass->CallStaticAs<bool>("isAdLoaded", viewId);
}
bool AndroidAdBridge::IsAdLoadedWhenShow(int32_t viewId) {
    return adBridgeClass && adBridgeClass->CallStaticAs<bool>("isAdLoadedWhenShow", viewId);
}
bool AndroidAdBridge::IsShowLoading(int32_t viewId) {
    return adBridgeClass && adBridgeClass->CallStaticAs<bool>("isShowLoading", viewId);
}
bool AndroidAdBridge::IsLoadAdOnVideoClose(int32_t viewId) {
    return adBridgeClass && adBridgeClass->CallStaticAs<bool>("isLoadAdOnVideoClose", viewId);
}
std::optional<std::string> AndroidAdBridge::GetTransferFlowAds() {
    return adBridgeClass ? adBridgeClass->CallStaticString("getTransferFlowAds") : std::nullopt;
}

}  // namespace Com::Vantor::TandemAd
