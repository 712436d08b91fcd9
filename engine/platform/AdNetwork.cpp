/*
 * Registers a scripted Java ad class whose methods answer from one process-wide state: loadAd
 * marks a view id as ready, and showAd uses that id up while playing the next scripted view.
 * Outcomes go back through the NativeMessages queue, so a listener hears of them only when
 * NativeMessages::Dispatch runs. Install starts from a fresh state, so SetLoads, ScriptView and
 * SetLoadOnVideoClose take effect only when called after it.
 */
#include "engine/platform/AdNetwork.h"

#include <deque>
#include <set>

#include "engine/platform/JavaBridge.h"

namespace engine {

namespace {

struct State {
    std::string className;
    bool loads = true;
    bool loadOnClose = true;
    std::deque<AdNetwork::View> views;
    std::set<int32_t> loaded;
    int32_t shows = 0;
};
State& S() {
    static State s;
    return s;
}

int32_t Id(const std::vector<JavaValue>& a) {
    // Throws std::out_of_range when the call had no arguments; a first argument that is not a Java
    // int, a long included, reads as id 0.
    auto p = std::get_if<int32_t>(&a.at(0));
    return p ? *p : 0;
}

void Send(const char* method, const std::string& text = {}) { NativeMessages::Send(AdNetwork::kObjectName, method, text); }

}  // namespace

void AdNetwork::Install(const std::string& packageId) {
    S() = State{};
    const std::string c = packageId + ".adbridge.EngineAdBridge";
    S().className = c;
    JavaClassRegistry::DefineClass(c);
    JavaClassRegistry::DefineMethod(c, "loadAd", [](const std::vector<JavaValue>& a) {
        if (S().loads) {
            S().loaded.insert(Id(a));
            Send("OnAdLoaded", std::to_string(Id(a)));
        }
        return JavaValue{};
    });
    auto loaded = [](const std::vector<JavaValue>& a) { return JavaValue(S().loaded.count(Id(a)) != 0); };
    JavaClassRegistry::DefineMethod(c, "isAdLoaded", loaded);
    JavaClassRegistry::DefineMethod(c, "isAdLoadedWhenShow", loaded);
    JavaClassRegistry::DefineMethod(c, "isShowLoading", [](auto&) { return JavaValue(false); });
    JavaClassRegistry::DefineMethod(c, "isLoadAdOnVideoClose", [](auto&) { return JavaValue(S().loadOnClose); });
    JavaClassRegistry::DefineMethod(c, "getTransferFlowAds", [](auto&) { return JavaValue(std::string()); });
    JavaClassRegistry::DefineMethod(c, "showAd", [](const std::vector<JavaValue>& a) {
        const int32_t id = Id(a);
        const std::string text = std::to_string(id);
        // An empty script means the video is watched to the end. A scripted view is used up even
        // when the show then fails because nothing was loaded.
        View view = S().views.empty() ? View::WatchedToTheEnd : S().views.front();
        if (!S().views.empty()) S().views.pop_front();
        // The erase comes first, so a view scripted as Fails also uses up the loaded video and the
        // id needs another loadAd.
        if (!S().loaded.erase(id) || view == View::Fails) {
            Send("OnAdFailure", text);
            return JavaValue{};
        }
        ++S().shows;
        Send("OnVideoShown");
        if (view == View::WatchedToTheEnd) Send("OnAdRewarded", text);
        Send("OnAdClosed", text);
        Send("OnVideoClosed");
        return JavaValue{};
    });
}

void AdNetwork::Uninstall() {
    // The name is empty before the first Install and after an Uninstall, which makes a repeated
    // call harmless.
    if (!S().className.empty()) JavaClassRegistry::RemoveClass(S().className);
    S() = State{};
}
void AdNetwork::SetLoads(bool loads) { S().loads = loads; }
void AdNetwork::ScriptView(View view) { S().views.push_back(view); }
void AdNetwork::SetLoadOnVideoClose(bool value) { S().loadOnClose = value; }
bool AdNetwork::IsLoaded(int32_t viewId) { return S().loaded.count(viewId) != 0; }
int32_t AdNetwork::Shows() { return S().shows; }

}  // namespace engine
