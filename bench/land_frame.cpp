// One frame of the land's floating interface: 20 land icons and 10 decoration panels turned to
// the camera, 3 bubbles fading in and out, the waving bear following a walking player. Baseline:
// a plain loop making the same transform and alpha updates on the same objects.
#include <cmath>
#include <memory>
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
#include "game/features/camera/SceneCameraManager.h"
#include "game/features/main_screen/LandIcons.h"
#include "game/survival/CharacterPlayer.h"
#include "game/survival/actors/EnvTriggers.h"
#include "game/survival/interface/DecorationTopInfo.h"
#include "game/views/camera/ViewCameraManager.h"

namespace {

constexpr int kIcons = 20, kPanels = 10, kFading = 3;
constexpr float kFrame = 1.0f / 60.0f;

struct Land {
    engine::Player player{std::make_shared<engine::ManualClock>()};
    std::vector<LandIconCustom*> icons;
    std::vector<DecorationTopInfo*> panels, fading;
    EnvTriggerWavingBear* bear = nullptr;
    CharacterPlayer* walker = nullptr;
    engine::Camera* camera = nullptr;
    int frame = 0;

    Land() {
        engine::Log::SetConsole(false);
        auto* cameras = engine::GameObject::Create("Cameras");
        camera = cameras->AddComponent<engine::Camera>();
        cameras->GetTransform()->SetRotation(engine::Quaternion::Euler({30, 45, 0}));
        cameras->AddComponent<ViewCameraManager>();
        ViewCameraManager::Instance()->Register(CameraTag::Game, camera);
        cameras->AddComponent<SceneCameraManager>()->worldCamera = engine::Ref<engine::Camera>(camera);
        for (int i = 0; i < kIcons; ++i)
            icons.push_back(engine::GameObject::Create("Icon")->AddComponent<LandIconCustom>());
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
        player.Tick(kFrame);
        bear->OnTriggerEnter(collider);
    }
    // The player walks a circle; every 12 frames one bubble turns (the others keep fading).
    void Step() {
        ++frame;
        const float a = static_cast<float>(frame) * 0.01f;
        walker->GetTransform()->SetPosition({5 * std::cos(a), 0, 5 * std::sin(a)});
        if (frame % 12 == 0) {
            DecorationTopInfo* bubble = fading[static_cast<size_t>(frame / 12) % fading.size()];
            if (bubble->hidden) bubble->Show(nullptr);
            else bubble->Hide();
        }
    }
};

Land& TheLand() {
    static Land* land = new Land();
    return *land;
}

void BM_PlainTransformLoop(benchmark::State& state) {
    Land& l = TheLand();
    engine::Transform* cam = l.camera->GetTransform();
    engine::Transform* bear = l.bear->GetTransform();
    float alpha = 0;
    for (auto _ : state) {
        l.Step();
        const engine::Quaternion facing = cam->Rotation();
        for (auto* icon : l.icons) icon->GetTransform()->SetRotation(facing);
        for (auto* panel : l.panels) panel->GetTransform()->SetRotation(facing);
        alpha = alpha >= 1 ? 0 : alpha + kFrame / DecorationTopInfo::kFadeSeconds;
        for (auto* bubble : l.fading) {
            bubble->canvasGroup->alpha = alpha;
            bubble->GetTransform()->SetLocalScale({alpha, alpha, alpha});
            if (!bubble->hidden) bubble->GetTransform()->SetRotation(facing);
        }
        const engine::Vector3 to = l.walker->GetTransform()->Position() - bear->Position();
        bear->SetRotation(engine::Quaternion::Slerp(bear->Rotation(), engine::Quaternion::LookRotation({to.x, 0, to.z}), 0.1f));
        benchmark::DoNotOptimize(bear->Rotation());
    }
}

void BM_LandFrame(benchmark::State& state) {
    Land& l = TheLand();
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

BENCHMARK(BM_PlainTransformLoop);
BENCHMARK(BM_LandFrame);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunWithRatios(argc, argv, [](const bench::RatioReporter& reporter) {
        reporter.PrintRatio("land frame (icons, panels, bubbles, bear)", "BM_LandFrame", "BM_PlainTransformLoop", 2.0);
    });
}
