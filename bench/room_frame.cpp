// One frame of the room scene: the room's animal walking its waypoints on the baked floor, a
// bubble up over it, the room camera gliding between two targets; against a frame of the same
// world without the room scene. Reports the allocations per frame.
#include "BenchSupport.h"

#include <memory>
#include <optional>
#include <string>

#include "data/configurator/ConfigLoader.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Player.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavSurface.h"
#include "engine/physics/Physics.h"
#include "game/app/GameData.h"
#include "game/homeland/ModelAssets.h"
#include "game/rooms/ui/AnimalBubbleManager.h"
#include "game/rooms/RoomAIController.h"
#include "game/rooms/RoomManager.h"
#include "game/rooms/RoomSceneCamera.h"
#include "model/Shop.h"
#include "model/UserData.h"

namespace {

// One iteration runs this many frames, so the times printed are for 600 frames, while the
// allocation counter is divided down to one.
constexpr int kFrames = 600;  // ten seconds at 60 frames per second

// Sets up the config, the templates and the player on the first call, and both benchmarks then
// tick that same player. It is made with new and kept until the process ends.
engine::Player& Frames() {
    static engine::Player* player = [] {
        engine::Log::SetConsole(false);
        static const std::string doc =
            "{\"roomList\":[{\"id\":1,\"bindAnimalModel\":101,\"furnitureInfoMap\":{\"1\":{\"id\":1,\"unlockCost\":[],"
            "\"componentsList\":[\"bed\"]}},\"unlockList\":[[1]],\"rewards\":[]}]}";
        ConfigLoader::AssetFileLoader = [](const std::string& name) -> std::optional<ConfigLoader::Bytes> {
            if (name != "localConfig_home_room_config") return std::nullopt;
            return ConfigLoader::Bytes(doc.begin(), doc.end());
        };
        auto data = std::make_shared<Core::Model::Room::RoomData>();
        GameData::User().home->roomMap.SetItem(1, data);
        // The floor box is 1 high and centred at y = -0.5, which puts its top at y = 0. The name
        // "bed" must match the componentsList entry of the config above.
        engine::Template::Register("Room_1", [](engine::GameObject& root) {
            auto* c = root.AddComponent<RoomInfoContainer>();
            auto* floor = engine::GameObject::Create("Floor", root.GetTransform());
            floor->GetTransform()->SetPosition({0, -0.5f, 0});
            floor->AddComponent<engine::BoxCollider>()->size = {12, 1, 12};
            c->surface = root.AddComponent<engine::NavSurface>();
            c->objs.Set("bed", engine::GameObject::Create("bed", root.GetTransform()));
        });
        // The id 101 is the bindAnimalModel of room 1, and the name is that of the template
        // registered next. The three must agree for the animal to be found.
        ModelAssets::Set({101, "Animal_101", {}});
        engine::Template::Register("Animal_101", [](engine::GameObject&) {});
        RoomManager::RegisterTemplate();
        return new engine::Player(std::make_shared<engine::ManualClock>());
    }();
    return *player;
}

// Runs the same frames with or without the room, so that the difference between the two results is
// the room's own cost.
void Run(benchmark::State& state, bool withRoom) {
    engine::Player& player = Frames();
    RoomManager* room = nullptr;
    if (withRoom) {
        room = engine::Instantiate(RoomManager::kTemplate)->GetComponent<RoomManager>();
        // A fixed seed set before entering the room gives each run the same random sequence.
        room->Random().SetSeed(3);
        room->EnterRoom(1);
        // Read after EnterRoom, since the controller and its animal are used here without a null
        // check.
        RoomAIController* ai = room->AiController();
        BubbleData bubble("room_furniture_1", "", 1e9f, {});
        ai->animalBubbleMgr->ShowBubble(ai->animal->GetTransform(), bubble);
    }
    // 120 frames are two seconds. They pass before the allocation count is read, so start-up work
    // is not charged to the frames.
    for (int i = 0; i < 120; ++i) player.Tick(1.0f / 60);  // settle: first tweens, the first walk
    const long before = bench::Allocations();
    // Counts on across iterations, so the camera's rhythm does not start again at each one.
    int frame = 0;
    for (auto _ : state) {
        for (int i = 0; i < kFrames; ++i, ++frame) {
            // A new target every 90 frames, or 1.5 s: frame 0 sets x to -2, frame 90 to 2, frame
            // 180 to -2 again. The first iteration makes seven such changes, at frames 0 to 540.
            if (room && frame % 90 == 0) room->SceneCamera->targetPosition.x = (frame / 90) % 2 ? 2.0f : -2.0f;
            player.Tick(1.0f / 60);
        }
    }
    bench::SetAllocationCounter(state, "allocs/frame", before, kFrames);
    // The world outlives this run, so a room left here would still be ticking in the empty frames
    // measured next.
    if (room) engine::DestroyImmediate(room->GetGameObject());
}

void BM_RoomFrame(benchmark::State& state) { Run(state, true); }
void BM_EmptyFrame(benchmark::State& state) { Run(state, false); }

}  // namespace

BENCHMARK(BM_RoomFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    bench::RatioReporter reporter(36, 6);
    return bench::RunWithRatios(argc, argv, reporter, [](const bench::RatioReporter& r) {
        r.PrintRatio("room frame vs empty frame, 600 frames", "BM_RoomFrame", "BM_EmptyFrame", 0);
    });
}
