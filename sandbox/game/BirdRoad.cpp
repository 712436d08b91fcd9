/*
 * Drives the homeland scene through three scripted visits (a bird photo that is sold, a perched
 * bird walked up to, a fish caught at the pond) and prints what came of each step. Enter has to
 * succeed first: it fills missing tables, takes over a live scene or makes one, and subscribes to
 * the answers. Photo, Scare and Fish then work triggers, dialogs and input directly, running
 * frames through frame_ in between. They meet the message handlers in State: a step notes an
 * answer count before it acts and waits until the count grows. Exit undoes the subscriptions and
 * also runs from the destructor.
 */
#include "sandbox/game/BirdRoad.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>

#include "data/configurator/ConfigLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/Joystick.h"
#include "engine/io/File.h"
#include "engine/io/Paths.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/VirtualCamera.h"
#include "engine/tasks/AnswerWait.h"
#include "foundation/eventbus/EngineEventBus.h"
#include "foundation/eventbus/EventRecords.h"
#include "game/birds/HomelandBird.h"
#include "game/fishing/PondFish.h"
#include "game/homeland/LandRegistry.h"
#include "game/homeland/HomelandContext.h"
#include "game/app/ConfigTables.h"
#include "game/app/GameMessageRouter.h"
#include "game/app/GameData.h"
#include "game/photo/PhotoCameraControl.h"
#include "game/survival/SceneCameraManager.h"
#include "game/homeland/ui/FarmEnterDialog.h"
#include "game/photo/ui/PhotoDialog.h"
#include "game/homeland/HomelandGame.h"
#include "game/homeland/ui/HomelandScene.h"
#include "game/homeland/ui/HomelandSteps.h"
#include "game/survival/CharacterPlayer.h"
#include "game/survival/CharacterToolHolder.h"
#include "game/survival/SurvivalAssets.h"
#include "engine/ui/Text.h"
#include "game/birds/ui/BirdCardSettlementDialog.h"
#include "game/birds/ui/BirdView.h"
#include "game/birds/BirdPerches.h"
#include "game/fishing/ui/CropFishPondEntity.h"
#include "model/ElementConfig.h"
#include "model/Item.h"
#include "model/LandConfig.h"
#include "model/Resource.h"
#include "model/RoleBird.h"
#include "model/UserData.h"
#include "proto/game/request.pb.h"
#include "proto/game/response.pb.h"
#include "protocol/model/ItemKey.h"
#include "protocol/model/json/DocumentJson.h"
#include "ui/dialogs/DialogPipeline.h"
#include "ui/dialogs/DialogUtil.h"

namespace sandbox {

namespace {

// One decimal for the printed lines: 4.26 gives "4.3". The write is bounded by the buffer, so
// longer text would be cut, not overrun it.
std::string F1(float v) {
    char b[32];
    std::snprintf(b, sizeof b, "%.1f", v);
    return b;
}

// A packaged document that cannot be read becomes "{}", so the caller parses an empty object and
// no exception reaches Enter.
std::string Packaged(const std::string& model) {
    const std::string path = engine::Paths::ResolveUnder(engine::Paths::ResourcesPath(), "localConfig_" + model + ".json");
    try {
        return engine::File::ReadAllText(path);
    } catch (const std::exception&) {
        return "{}";
    }
}

// The model name is used twice: to find the packaged file and as the name given to LoadDocument.
template <class T>
std::shared_ptr<T> Document(const std::string& model) {
    return protocol::LoadDocument<T>(model, Packaged(model));
}

// The tables the homeland scene and the birds read, from the packaged documents where the
// connection did not install them (the configuration server names no segment for land 1001).
void InstallTables() {
    // An entry that is already there is kept; the same holds for the file loader below.
    if (!LandRegistry::LandNames.ContainsKey(1001)) LandRegistry::LandNames.Set(1001, "land_1001");
    if (!ConfigLoader::AssetFileLoader)
        ConfigLoader::AssetFileLoader = [](const std::string& name) -> std::optional<ConfigLoader::Bytes> {
            // The bare name is tried first, then with ".json", then with prefix and ".json"; the
            // first that exists wins. The candidates are copies, so the loop does not depend on
            // the caller's string.
            for (const std::string& c : {name, name + ".json", std::string(ConfigLoader::FilePrefix) + name + ".json"}) {
                const std::string path = engine::Paths::ResolveUnder(engine::Paths::ResourcesPath(), c);
                if (!engine::File::Exists(path)) continue;
                const std::string text = engine::File::ReadAllText(path);
                return ConfigLoader::Bytes(text.begin(), text.end());
            }
            return std::nullopt;
        };
    // MapAttr and Roles are filled only when null. Res and Birds are also replaced when their main
    // table has no rows, since an installed but empty document would leave the scene without
    // products or birds.
    if (!ConfigTables::MapAttr) ConfigTables::MapAttr = Document<::Core::Model::WorldV2::LandConfig::MapAttrCfgBundle>("element_attr_config");
    if (!ConfigTables::Res || ConfigTables::Res->productConvert.Count() == 0)
        ConfigTables::Res = Document<::Core::Model::WorldV2::Resource::ResCfgBundle>("basic_resource_cfg");
    if (!ConfigTables::Roles) ConfigTables::Roles = Document<::Core::Model::WorldV2::RoleConfig::RoleCfgBundle>("role_config");
    if (!ConfigTables::Birds || ConfigTables::Birds->birdBasicCfg.Count() == 0)
        ConfigTables::Birds = Document<::Core::Model::WorldV2::BirdConfig::BirdCfgBundle>("bird_config");
}

// Null in three cases: no map data, no element with this id, or a view of another type. Callers
// test only the result.
template <class T>
T* ViewOf(int32_t id) {
    const auto* found = HomelandContext::MapData ? HomelandContext::MapData->Elements().Find(id) : nullptr;
    return found ? dynamic_cast<T*>(found->Get()) : nullptr;
}

// Turns a batch answer into one line: each operation in brackets with its behaviour name, element
// ids and products, then the error code. An element 420 that yields one item of key 2601 adds "
// 420 +2601x1". A body that does not parse gives "undecodable" without the code.
std::string DescribeAnswer(const ws_proto::GeneralMsgData& m) {
    response::ElementOperateBatchResp batch;
    std::ostringstream o;
    if (!batch.ParseFromString(m.data())) return "undecodable";
    for (const auto& r : batch.resplist()) {
        o << "[" << public_::ElementOperate_Name(r.behavior());
        for (const auto& d : r.resplist()) {
            o << " " << d.id();
            for (const auto& p : d.products()) o << " +" << protocol::ItemKeyOf(p) << "x" << p.count();
        }
        o << "]";
    }
    o << " code " << m.errcode();
    return o.str();
}

}  // namespace

// What the steps share with the message and event handlers. It lives behind a unique_ptr, so its
// address stays put while the handlers hold it.
struct BirdRoad::State {
    HomelandGame* game = nullptr;
    CharacterPlayer* player = nullptr;
    bool owned = false;  // the road made the scene (none was live): it leaves it on Exit
    engine::Camera* camera = nullptr;
    // Zero stands for not subscribed; Exit tests for it and sets it back.
    uint64_t settleSub = 0, batchSub = 0;
    // These counts only grow. A step compares with the value it took before acting, so an answer
    // that came earlier is not taken for its own.
    int settleAnswers = 0, batchAnswers = 0;
    int32_t settleCode = 0;
    int64_t settleCoins = 0;
    std::string lastBatch;
    // Every camera spot event in order of arrival; the last entry is the present state.
    std::vector<bool> spots;
    // Holds a plain pointer to the State around it, so it must be unsubscribed before the State
    // goes.
    struct SpotListener {
        State* s;
        void On(const CameraSpotEvent& e) { s->spots.push_back(e.InRange); }
    } spot{this};
};

// The frame callback is called without a test and must be set; the print callback may be empty.
BirdRoad::BirdRoad(std::function<void()> frame, std::function<void(const std::string&)> print)
    : frame_(std::move(frame)), print_(std::move(print)), s_(std::make_unique<State>()) {}

// Exit has to run while s_ still exists, because the subscribed handlers reach it through this.
BirdRoad::~BirdRoad() { Exit(); }

void BirdRoad::Print(const std::string& line) const {
    if (print_) print_(line);
}

// Null before Enter and after Exit; the steps use this to refuse to run outside a scene.
HomelandGame* BirdRoad::Game() const { return s_->game; }
CharacterPlayer* BirdRoad::Player() const { return s_->player; }

// Counts frames at 60 a second, not real time. The added half rounds to the nearest frame: 0.3 s
// is 18 frames, and 0 runs none.
void BirdRoad::Wait(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5f); ++i) frame_();
}

// The deadline is real time, unlike Wait. The condition is tested before the clock, so one that is
// already true succeeds at once, and one that became true during the last frame still counts.
bool BirdRoad::WaitFor(const std::function<bool()>& done, double seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(static_cast<int>(seconds * 1000));
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        frame_();
        // Real time for an awaited answer only, ending when it comes.
        engine::AnswerWait::Await(std::chrono::steady_clock::now() + std::chrono::milliseconds(1));
    }
    return true;
}

// Zero covers a missing record, a missing item and an empty entry alike, so the printed bag does
// not tell them apart.
int64_t BirdRoad::BagCount(int32_t key) const {
    const auto& user = GameData::User();
    if (!user.baseData) return 0;
    const auto* held = user.baseData->items.Find(key);
    return held && *held ? (*held)->count : 0;
}

// A fixed set of keys in a fixed order, so that the bag lines of different steps can be compared,
// as in "101=500 2501=0 2601=2 4101=0".
std::string BirdRoad::Bag() const {
    std::string out;
    for (int32_t key : {101, 2501, 2601, 4101}) out += (out.empty() ? "" : " ") + std::to_string(key) + "=" + std::to_string(BagCount(key));
    return out;
}

// Refuses a second entry while the scene is live, which would subscribe the handlers twice.
// Pipeline, tables, templates and screen size are set up before a scene is made.
bool BirdRoad::Enter() {
    if (s_->game && s_->game->Live()) return false;
    if (!DialogUtil::Pipeline()) DialogUtil::Startup(std::make_shared<DefaultDialogPipeline>());
    InstallTables();
    SurvivalAssets::RegisterTemplates();
    FarmEnterDialog::RegisterTemplate();
    // Only a screen without a size gets this one; its middle is (540, 960), the point Fish taps.
    if (engine::Screen::width() <= 0 || engine::Screen::height() <= 0) engine::Screen::SetResolution(1080, 1920);
    // The land scene's on-screen joystick: the player's lock and the farm dialogs' wait use it.
    if (!engine::Joystick::TryFind("Movement"))
        engine::GameObject::Create("Movement")->AddComponent<engine::Joystick>()->joystickName = "Movement";
    // The live homeland scene when one runs; otherwise a scene of the road's own.
    if (auto* live = HomelandContext::GameAs<HomelandGame>(); live && live->Live() && live->Player()) {
        // A borrowed scene is used with its own player and is left running by Exit.
        s_->game = live;
        s_->player = live->Player();
        s_->owned = false;
    } else {
        // The player comes first because the scene is created around it.
        s_->player = HomelandScene::CreatePlayer(kPlayerId);
        s_->game = HomelandScene::Create(s_->player);
        // Nothing is subscribed yet at this point, so a failure has no handlers to undo.
        if (!s_->game) {
            Print("birds: the homeland scene cannot be made");
            return false;
        }
        s_->owned = true;
        s_->game->Enter();
    }
    // The world camera the photo mode looks through: the scene's.
    if (SceneCameraManager* cameras = SceneCameraManager::Instance()) s_->camera = cameras->WorldCamera();
    // Exit names the same object and method again to remove this handler.
    if (EventBusObj* o = EventBusObj::Instance())
        if (EngineEventBus* e = o->MyEventBus.Get())
            e->Bus()->Subscribe<CameraSpotEvent>(EventHandler<CameraSpotEvent>(&s_->spot, &State::SpotListener::On));
    // The coin sum is cleared for each answer, so it holds the last one only: products 101 x30 and
    // 101 x20 would give 50 if kCoins is 101, and other keys are passed over. A body that does not
    // parse leaves 0, but the answer is still counted.
    s_->settleSub = GameMessageRouter::Instance().Subscribe("gameplay.bird.settle", [this](const ws_proto::GeneralMsgData& m) {
        ++s_->settleAnswers;
        s_->settleCode = m.errcode();
        response::GameplayBirdSettleResp resp;
        s_->settleCoins = 0;
        if (resp.ParseFromString(m.data()))
            for (const auto& p : resp.products())
                if (protocol::ItemKeyOf(p) == kCoins) s_->settleCoins += p.count();
    });
    s_->batchSub = GameMessageRouter::Instance().Subscribe("element.operate.batch.v2", [this](const ws_proto::GeneralMsgData& m) {
        ++s_->batchAnswers;
        s_->lastBatch = DescribeAnswer(m);
    });
    std::string perched;
    for (HomelandBird* b : HomelandBird::LiveBirds()) perched += (perched.empty() ? "" : " ") + std::to_string(b->Data.ElementId);
    // The pond may be absent; the line then reports 0 fish, and Fish returns false later.
    auto* pond = ViewOf<CropFishPondEntity>(kPond);
    Print("birds: land 1001, " + std::to_string(HomelandBird::LiveBirds().size()) + " birds perched (" + perched + "), pond " +
          std::to_string(kPond) + " with " + std::to_string(pond ? pond->FishCount() : 0) + " fish; bag " + Bag());
    return true;
}

// Walks to the fullest cluster, opens the camera, presses the shutter, waits for the settlement
// and sells the card. True needs both an answer in time and code 1; an empty shot or a missing
// dialog gives false.
bool BirdRoad::Photo() {
    if (!s_->game || !s_->player) return false;
    // The cluster holding most perched birds.
    std::map<DropPointRoot*, std::vector<HomelandBird*>> byCluster;
    // Counts a bird only if it is perched on a drop point whose parent carries a DropPointRoot;
    // birds in other modes are left out.
    for (HomelandBird* b : HomelandBird::LiveBirds())
        if (b->DropPoint && b->Data.Mode == BirdMode::Fall)
            if (auto* root = b->DropPoint->Parent() ? b->DropPoint->Parent()->GetGameObject()->GetComponent<DropPointRoot>() : nullptr)
                byCluster[root].push_back(b);
    DropPointRoot* cluster = nullptr;
    // Strictly greater, so the first of equally full clusters stays chosen. The lookup by cluster
    // adds no entry during the loop, since cluster is already a key.
    for (const auto& [root, birds] : byCluster)
        if (!cluster || birds.size() > byCluster[cluster].size()) cluster = root;
    if (!cluster) {
        Print("photo: no perched birds");
        return false;
    }
    // Just outside every bird's warning range, inside the cluster's camera spot.
    const engine::Vector3 centre = cluster->GetTransform()->Position();
    // The widest warning range decides, as one startled bird would spoil the shot; a bird without
    // config counts as 0.
    float range = 0;
    for (HomelandBird* b : byCluster[cluster]) range = std::max(range, b->Data.Config ? b->Data.Config->warningRange : 0.0f);
    // With a warning range of 3 and a radius of 5 the smaller of 4.8 and 4.5 is taken, so the
    // player stands 4.5 before the centre along z. With a radius of 4 it is 3.8: staying inside
    // the spot takes precedence over the 1.5 margin.
    const engine::Vector3 at = centre + engine::Vector3{0, 0, -std::min(cluster->radius - 0.2f, range + 1.5f)};
    s_->player->GetTransform()->SetPosition(at);
    // The size is compared as well as the last value, so an "on" left from an earlier visit does
    // not count for this one.
    const size_t spotsBefore = s_->spots.size();
    if (cluster->trigger)
        if (auto* relay = cluster->trigger->GetComponent<TriggerRelay>()) relay->Enter(s_->player);
    const bool spot = s_->spots.size() > spotsBefore && s_->spots.back();
    Print("photo: at (" + F1(at.x) + ", " + F1(at.z) + ") by " + cluster->Name() + " with " + std::to_string(byCluster[cluster].size()) +
          " birds; camera spot " + (spot ? "on" : "off"));
    // The player looks at the birds through the photo camera.
    if (s_->camera) {
        // Camera and target are raised by the same 0.3, and the player stands at the centre's
        // height, so the view is level.
        engine::Transform* t = s_->camera->GetTransform();
        t->SetPosition(at + engine::Vector3{0, 0.3f, 0});
        t->SetRotation(engine::Quaternion::LookRotation(centre + engine::Vector3{0, 0.3f, 0} - t->Position()));
        s_->camera->fieldOfView = 60;
        // The photo camera keeps that lens.
        if (SceneCameraManager* cameras = SceneCameraManager::Instance())
            if (PhotoCameraControl* control = cameras->GetPhotoControl()) control->defaultFieldOfView = 60;
    }
    PhotoDialog* dialog = PhotoDialog::Open();
    if (!dialog) {
        Print("photo: the camera did not open");
        return false;
    }
    // Lets the open camera run 36 frames before its sheet is read.
    Wait(0.6f);
    // A copy taken before the shutter, so the lines printed later do not depend on the dialog's
    // state after the click.
    const BirdPhotoSettlement sheet = dialog->Sheet();
    std::string shot;
    for (const auto& e : sheet.entries)
        shot += " " + std::to_string(e.Config ? e.Config->id : 0) + " x" + F1(e.coefficient) + " = " + std::to_string(e.coins);
    Print("photo: camera open, viewfinder " + F1(dialog->frameSize.x) + " x " + F1(dialog->frameSize.y) + "; in shot " +
          std::to_string(sheet.entries.size()) + ":" + shot + "; total " + std::to_string(sheet.totalCoins));
    // Taken before the click, because the answer may already arrive during the Wait that follows.
    const int answersBefore = s_->settleAnswers;
    dialog->OnShutterClick();
    std::string sent;
    for (const auto& e : sheet.entries) sent += " " + std::to_string(e.Config ? e.Config->id : 0) + "@" + F1(e.coefficient);
    Print("photo: shutter; gameplay.bird.settle sent:" + (sent.empty() ? std::string(" nothing") : sent));
    Wait(0.3f);
    // The whole stack is searched and the last match kept, so dialogs of other types around the
    // card do not matter.
    BirdCardSettlementDialog* card = nullptr;
    for (DialogBase* d : DialogUtil::Stack())
        if (auto* c = dynamic_cast<BirdCardSettlementDialog*>(d)) card = c;
    if (!card) {
        Print("photo: no card");
        return false;
    }
    // With no bird in shot there is nothing to sell or to wait for: card and camera are closed,
    // and the step reports false.
    if (sheet.entries.empty()) {
        Print("photo: card: nothing in shot; continue");
        card->BackClick();
        Wait(0.1f);
        dialog->ExitClick();
        return false;
    }
    // The card is destroyed once sold: it is read through a handle, its texts before the sale.
    const engine::Ref<BirdCardSettlementDialog> held(card);
    const bool answered = WaitFor([&] { return s_->settleAnswers > answersBefore; });
    // Frames ran during the wait, so the handle is tested before the raw card pointer is used
    // again.
    if (!held.Get()) {
        Print("photo: the card closed before it was sold");
        return false;
    }
    // Copied, because the text is printed once more after the sale, when the card is gone.
    const std::string coins = card->coins ? card->coins->text : std::string();
    Print("photo: card " + coins + " " + (card->photoDate ? card->photoDate->text : std::string()) + "; answer " +
          (answered ? "code " + std::to_string(s_->settleCode) + ", coins +" + std::to_string(s_->settleCoins) : std::string("none")) +
          "; bag " + Bag());
    card->Sell();
    // The result is not used: on a timeout the step goes on and prints the bag as it stands.
    WaitFor([&] { return !held.Get(); });  // closed once the coins have landed
    Print("photo: sold " + coins + " (1 flight); bag 101=" + std::to_string(BagCount(kCoins)) + " (the server's)");
    dialog->ExitClick();
    Wait(0.1f);
    // Pairs with the Enter above, so the player leaves the camera spot before the state is
    // printed.
    if (cluster->trigger)
        if (auto* relay = cluster->trigger->GetComponent<TriggerRelay>()) relay->Exit(s_->player);
    Print("photo: closed; camera spot " + std::string(!s_->spots.empty() && !s_->spots.back() ? "off" : "on"));
    return answered && s_->settleCode == 1;
}

// Puts the player inside a perched bird's warning range and works its trigger by hand. True needs
// both the flight and a batch answer; the answer's code is printed but does not decide.
bool BirdRoad::Scare() {
    if (!s_->game || !s_->player) return false;
    HomelandBird* bird = nullptr;
    // Takes the first perched bird that has a view; the loop runs on but keeps it.
    for (HomelandBird* b : HomelandBird::LiveBirds())
        if (b->Data.Mode == BirdMode::Fall && b->View) bird = bird ? bird : b;
    if (!bird) {
        Print("scare: no perched bird");
        return false;
    }
    // The id is copied now, since after the trigger the bird is looked up by id and its pointer is
    // no longer used.
    const int32_t id = bird->Data.ElementId;
    BirdView* view = bird->View.Get();
    const engine::Vector3 p = view->GetTransform()->Position();
    const float range = bird->Data.Config ? bird->Data.Config->warningRange : 0;
    // One unit inside the range: a range of 3 puts the player 2 away. A range of 1 or less gives
    // 0, on the bird's own position, and never a point behind it.
    s_->player->GetTransform()->SetPosition(p + engine::Vector3{0, 0, -std::max(0.0f, range - 1)});
    // Taken before the trigger fires, so an answer that comes early is not missed.
    const int before = s_->batchAnswers;
    TriggerRelay* relay = view->trigger;
    relay->Enter(s_->player);
    relay->Stay();  // the bird may be gone after this
    // A bird no longer among the live ones counts as fled, as does one still there in flying mode.
    const bool fled = HomelandBird::FindLive(id) == nullptr || HomelandBird::FindLive(id)->Data.Mode == BirdMode::Fly;
    HomelandSteps::Flush();
    Print(std::string("scare: walked up to bird ") + std::to_string(id) + ": " + (fled ? "it fled" : "it stayed") +
          "; element.bird.terrify 1 and a crop update of " + std::to_string(id) + " sent");
    const bool answered = WaitFor([&] { return s_->batchAnswers > before; });
    Print("scare: answer " + (answered ? s_->lastBatch : std::string("none")) + "; bag " + Bag());
    Wait(0.1f);
    return fled && answered;
}

// Plays one catch: prompt, cast, bite, tap, answer. The order matters, as each stage is checked
// before the next begins. True needs a landed fish and a batch answer.
bool BirdRoad::Fish() {
    auto* pond = ViewOf<CropFishPondEntity>(kPond);
    if (!s_->game || !s_->player || !pond) return false;
    if (!pond->CanHarvest()) {
        Print("fish: the pond has nothing to catch");
        return false;
    }
    // One unit before the pond along z; the trigger is then entered by hand, so the position alone
    // does not have to set it off.
    const engine::Vector3 at = pond->GetTransform()->Position() + engine::Vector3{0, 0, -1};
    s_->player->GetTransform()->SetPosition(at);
    TriggerRelay* relay = pond->GetGameObject()->GetComponentInChildren<TriggerRelay>(true);
    if (relay) relay->Enter(s_->player);
    // The prompt is expected on the dialog stack as soon as the trigger was entered; no frame runs
    // in between.
    FarmEnterDialog* prompt = nullptr;
    for (DialogBase* d : DialogUtil::Stack())
        if (auto* f = dynamic_cast<FarmEnterDialog*>(d)) prompt = f;
    if (!prompt) {
        Print("fish: no prompt at the pond");
        return false;
    }
    Print("fish: at the pond (" + F1(at.x) + ", " + F1(at.z) + "): prompt tool " + std::to_string(prompt->ToolItemKey()) + ", " +
          std::to_string(pond->FishCount()) + " fish");
    // The confirmed prompt gets 6 frames before the tool in hand is read.
    prompt->Confirm();
    Wait(0.1f);
    CharacterToolHolder* tools = s_->player->ToolHolder();
    Print("fish: confirmed; holding tool " + std::to_string(tools ? tools->CurrentTool() : 0));
    // Animation events are given by name here, so the cast does not wait for a clip to play.
    s_->player->OnActionAnimEvent("beforeattack");
    Print("fish: cast; bite at nibble " + std::to_string(pond->Fishing.biteAt));
    int frames = 0;
    // At most 5400 frames, 90 s of play at 60 frames a second. The loop counts frames so that the
    // bite time can be printed: 150 frames are 2.5 s.
    while (!pond->Fishing.catchWindowOpen && frames < 60 * 90) {
        frame_();
        ++frames;
    }
    if (!pond->Fishing.catchWindowOpen) {
        Print("fish: no bite");
        return false;
    }
    Print("fish: bite after " + F1(frames / 60.0f) + " s");
    // Taps 30 frames after the window was seen open, not on its first frame.
    Wait(0.5f);
    // Counted before the tap, since the frames below may already bring the answer.
    const int before = s_->batchAnswers;
    {
        // The driver lives only for this block: press and release are given together, and two
        // frames run before it is destroyed so that the game can take them in.
        engine::InputDriver input;
        input.Down({540, 960});
        input.Up({540, 960});
        frame_();
        frame_();
    }
    // Read right after the two frames and before the answer: it says that a harvest was sent, not
    // that it was accepted.
    const bool landed = pond->Fishing.harvestsSent > 0;
    HomelandSteps::Flush();
    Print(std::string("fish: tap at 0.5 s: ") + (landed ? "landed; a crop update of 420 {0:1} sent" : "missed"));
    const bool answered = WaitFor([&] { return s_->batchAnswers > before; });
    Wait(2.0f);  // the fish jumps ashore
    Print("fish: answer " + (answered ? s_->lastBatch : std::string("none")) + "; " + std::to_string(pond->FishCount()) +
          " fish left; bag " + Bag());
    // Given after the answer and the jump, in this order: first the attack ends, then the lifting
    // of the rod. The trigger is left last.
    s_->player->OnActionAnimEvent("afterattack");
    s_->player->OnActionAnimEvent("afterliftrod");
    if (relay) relay->Exit(s_->player);
    Wait(0.1f);
    return landed && answered;
}

// May be called again, or without a successful Enter: the ids are then zero and the game is null.
// The handlers go before the scene does, so its closing no longer reaches them.
void BirdRoad::Exit() {
    if (s_->settleSub) GameMessageRouter::Instance().Unsubscribe("gameplay.bird.settle", s_->settleSub);
    if (s_->batchSub) GameMessageRouter::Instance().Unsubscribe("element.operate.batch.v2", s_->batchSub);
    s_->settleSub = s_->batchSub = 0;
    if (EventBusObj* o = EventBusObj::Instance())
        if (EngineEventBus* e = o->MyEventBus.Get())
            e->Bus()->Unsubscribe<CameraSpotEvent>(EventHandler<CameraSpotEvent>(&s_->spot, &State::SpotListener::On));
    // Only a scene made by Enter is left, and only while it still lives; a borrowed one goes on
    // running.
    if (s_->owned && s_->game && s_->game->Live()) {
        s_->game->Exit();
        Print("birds: left; bag " + Bag());
    }
    // With no game the steps return false, and Enter may be called again.
    s_->game = nullptr;
    s_->owned = false;
}

}  // namespace sandbox
