// One frame of the land's floating interface: 20 land icons and 10 decoration panels turned to
// the camera, 3 bubbles fading in and out, the waving bear following a walking player, 5 props
// counting their effects down. Baseline: a plain loop making the same transform and alpha updates
// on the same objects and writing each prop's time left when its whole second drops.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Player.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "foundation/kit/CountDownCenter.h"
#include "foundation/kit/TimeKit.h"
#include "game/homeland/HomelandContext.h"
#include "game/homeland/LandDetail.h"
#include "game/app/ConfigTables.h"
#include "game/app/ServerClock.h"
#include "game/survival/SceneCameraManager.h"
#include "game/homeland/ui/LandIcons.h"
#include "game/homeland/ui/PropStateView.h"
#include "game/survival/CharacterPlayer.h"
#include "game/survival/EnvTriggers.h"
#include "game/survival/ui/DecorationTopInfo.h"
#include "game/kit/ViewCameraManager.h"
#include "model/Effect.h"
#include "model/Resource.h"

namespace {

constexpr int kIcons = 20, kPanels = 10, kFading = 3, kProps = 5;
constexpr float kFrame = 1.0f / 60.0f;
// Long enough for every frame of a run; the text changes each hour, the listeners each second.
constexpr int64_t kEffectSeconds = 30 * 86400;

using namespace Core::Model::WorldV2;

// Props of both effect types with their effects running on the land.
std::vector<PropStateItemData> RunningProps() {
    // The time source and its value are set before the loop because each end time is computed from
    // ServerClock::Now().
    TimeKit::SetupServerTimeGetter(&ServerClock::Now);
    ServerClock::Sync(1'800'000'000);
    // The config tables and the land's effects are shared globals, and both are replaced with
    // fresh bundles here, so earlier contents are gone after this call.
    ConfigTables::Props = std::make_shared<Resource::PropCfgBundle>();
    HomelandContext::LandDetail->Effects = std::make_shared<Effect::EffectDataBundle>();
    std::vector<PropStateItemData> props;
    for (int i = 0; i < kProps; ++i) {
        auto prop = std::make_shared<Resource::PropCfg>();
        prop->id = 90100 + i;
        // The effect id links three records: prop 90100 points to effect 1, whose config is in
        // effectValueInfoMap and whose running state is in effectMap under the same id.
        prop->effectValueId = i + 1;
        ConfigTables::Props->propsInfoMap.Set(prop->id, prop);
        auto effect = std::make_shared<Effect::EffectCfg>();
        effect->id = i + 1;
        // Even indices speed the role up and odd ones are summoned, so five props give three of
        // the first type and two of the second.
        effect->effectType = i % 2 ? Effect::EffectType::Summoned : Effect::EffectType::RoleSpeedUp;
        ConfigTables::Props->effectValueInfoMap.Set(effect->id, effect);
        auto running = std::make_shared<Effect::EffectData>();
        running->effectId = effect->id;
        running->endTime = ServerClock::Now() + kEffectSeconds;
        HomelandContext::LandDetail->Effects->effectMap.SetItem(effect->id, running);
        props.push_back({prop, nullptr, effect, nullptr, nullptr});
    }
    return props;
}

// Holds the one scene both benchmarks run on. The raw pointers refer to components on scene
// objects that this struct doesn't delete. The clock is declared before the player because members
// are initialized in that order and the player takes the clock.
struct Land {
    std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
    engine::Player player{clock};
    std::vector<LandIconCustom*> icons;
    // Both lists hold the same component type. Those in panels stay shown, while Step() keeps
    // showing and hiding those in fading.
    std::vector<DecorationTopInfo*> panels, fading;
    EnvTriggerWavingBear* bear = nullptr;
    CharacterPlayer* walker = nullptr;
    std::vector<PropStateItem*> props;
    engine::Camera* camera = nullptr;
    int frame = 0;

    Land() {
        engine::Log::SetConsole(false);
        auto* cameras = engine::GameObject::Create("Cameras");
        camera = cameras->AddComponent<engine::Camera>();
        cameras->GetTransform()->SetRotation(engine::Quaternion::Euler({30, 45, 0}));
        cameras->AddComponent<ViewCameraManager>();
        // The manager component is added just before this, since Instance() is used straight away.
        ViewCameraManager::Instance()->Register(CameraTag::Game, camera);
        cameras->AddComponent<SceneCameraManager>()->worldCamera = engine::Ref<engine::Camera>(camera);
        for (int i = 0; i < kIcons; ++i)
            icons.push_back(engine::GameObject::Create("Icon")->AddComponent<LandIconCustom>());
        // One loop makes all 13 panels: the first ten go to panels and the last three to fading.
        // The canvas group is assigned before Show() so that the panel has it from its first
        // display.
        for (int i = 0; i < kPanels + kFading; ++i) {
            auto* go = engine::GameObject::Create("Panel");
            auto* panel = go->AddComponent<DecorationTopInfo>();
            panel->canvasGroup = go->AddComponent<engine::ui::CanvasGroup>();
            panel->Show(nullptr);
            (i < kPanels ? panels : fading).push_back(panel);
        }
        auto* playerGo = engine::GameObject::Create("Player");
        playerGo->SetTag("Character");
        walker = playerGo->AddComponent<CharacterPlayer>();
        auto* collider = playerGo->AddComponent<engine::BoxCollider>();
        bear = engine::GameObject::Create("Bear")->AddComponent<EnvTriggerWavingBear>();
        engine::GameObject::Create("CountDowns")->AddComponent<CountDownCenter>();
        player.Tick(kFrame);
        // The trigger is entered by hand, so the bear gets its target without the player having to
        // walk into it.
        bear->OnTriggerEnter(collider);
        // The props come after the CountDownCenter exists, and RunningProps() sets the server time
        // before the first Init().
        for (auto& model : RunningProps()) {
            auto* go = engine::GameObject::Create("Prop");
            auto* item = go->AddComponent<PropStateItem>();
            item->activatedRoot = engine::GameObject::Create("On", go->GetTransform());
            item->activatedText = engine::GameObject::Create("Time", go->GetTransform())->AddComponent<engine::ui::Text>();
            // The root and the text are assigned before Init(), and the model is moved because the
            // temporary vector isn't used again.
            item->Init(std::move(model));
            props.push_back(item);
        }
    }
    // The player walks a circle; every 12 frames one bubble turns (the others keep fading).
    void Step() {
        ++frame;
        // At 0.01 radians per frame on a radius of 5, the player moves about 0.05 units a frame
        // and closes the circle in about 628 frames.
        const float a = static_cast<float>(frame) * 0.01f;
        walker->GetTransform()->SetPosition({5 * std::cos(a), 0, 5 * std::sin(a)});
        if (frame % 12 == 0) {
            // Frame 12 picks bubble 1, frame 24 bubble 2 and frame 36 bubble 0, so each bubble
            // turns every 36 frames, or 0.6 seconds.
            DecorationTopInfo* bubble = fading[static_cast<size_t>(frame / 12) % fading.size()];
            if (bubble->hidden) bubble->Show(nullptr);
            else bubble->Hide();
        }
    }
};

// The scene is built on first use and deliberately kept until the process ends, so no destructor
// runs for it at exit. Both benchmarks get the same objects, and the frame counter carries on from
// one to the other.
Land& TheLand() {
    static Land* land = new Land();
    return *land;
}

void BM_PlainTransformLoop(benchmark::State& state) {
    Land& l = TheLand();
    engine::Transform* cam = l.camera->GetTransform();
    engine::Transform* bear = l.bear->GetTransform();
    struct Countdown {
        engine::ui::Text* text;
        int64_t end;
        int32_t shown;
    };
    std::vector<Countdown> countdowns;
    // Starting from INT32_MAX makes the first frame write every text; after that only a smaller
    // value does.
    for (auto* item : l.props) countdowns.push_back({item->activatedText, ServerClock::Now() + kEffectSeconds, INT32_MAX});
    float alpha = 0;
    for (auto _ : state) {
        l.Step();
        // The clock is advanced directly instead of through player.Tick(), so the baseline pays
        // for its own updates and not for the engine's frame.
        l.clock->Advance(kFrame);
        const int64_t now = ServerClock::Now();
        for (auto& c : countdowns) {
            // The text is formatted only when the whole second drops, for example from 2592000 to
            // 2591999, which is about once in 60 frames.
            if (c.end - now >= c.shown) continue;
            c.shown = static_cast<int32_t>(c.end - now);
            c.text->text = TimeKit::TimeLeftFormat(c.shown);
        }
        // The camera's rotation is read once per frame and shared by everything that faces it.
        const engine::Quaternion facing = cam->Rotation();
        for (auto* icon : l.icons) icon->GetTransform()->SetRotation(facing);
        for (auto* panel : l.panels) panel->GetTransform()->SetRotation(facing);
        // One alpha serves all three bubbles: it climbs by a frame's share of the fade time and
        // starts again from 0 once it has reached 1.
        alpha = alpha >= 1 ? 0 : alpha + kFrame / DecorationTopInfo::kFadeSeconds;
        for (auto* bubble : l.fading) {
            bubble->canvasGroup->alpha = alpha;
            bubble->GetTransform()->SetLocalScale({alpha, alpha, alpha});
            // A hidden bubble still gets its alpha and scale, but is not turned to the camera.
            if (!bubble->hidden) bubble->GetTransform()->SetRotation(facing);
        }
        const engine::Vector3 to = l.walker->GetTransform()->Position() - bear->Position();
        // The height difference is dropped so that the bear turns only about the vertical axis.
        // Each frame covers a tenth of the remaining angle: from 90 degrees off, it turns 9, then
        // 8.1 if the target stands still.
        bear->SetRotation(engine::Quaternion::Slerp(bear->Rotation(), engine::Quaternion::LookRotation({to.x, 0, to.z}), 0.1f));
        benchmark::DoNotOptimize(bear->Rotation());
    }
}

void BM_LandFrame(benchmark::State& state) {
    Land& l = TheLand();
    // Any 120 consecutive frames contain ten bubble turns, so showing and hiding have both run
    // several times before allocations are counted.
    for (int i = 0; i < 120; ++i) {  // tweens and lists at their working size
        l.Step();
        l.player.Tick(kFrame);
    }
    const long before = bench::Allocations();
    for (auto _ : state) {
        l.Step();
        l.player.Tick(kFrame);
    }
    bench::SetAllocationCounter(state, "allocs/frame", before);
}

// Benchmarks run in the order they are registered, so in a full run the baseline comes first and
// builds the scene, ahead of its timed loop.
BENCHMARK(BM_PlainTransformLoop);
BENCHMARK(BM_LandFrame);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunWithRatios(argc, argv, [](const bench::RatioReporter& reporter) {
        // The full frame may cost at most twice the plain loop. Allocations per frame are reported
        // by the benchmark but not checked against a limit here.
        reporter.PrintRatio("land frame (icons, panels, bubbles, bear, props)", "BM_LandFrame", "BM_PlainTransformLoop", 2.0);
    });
}
