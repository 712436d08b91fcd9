/*
 * Drives the survival game the way a player would, through the joystick and the farm prompt, and
 * prints what happens. EnterSurvival finds or builds the scene, hooks the outgoing batches and the
 * server's answers, then starts the game; the movement and action calls work by running the host's
 * frame callback; ExitSurvival ends the game and drops the answer subscription. Durations are
 * counted as 60 frames a second, whatever time a frame really takes. The state printed comes from
 * the client's own data, so it shows what the client has learned so far.
 */
#include "sandbox/game/SurvivalRoad.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Joystick.h"
#include "game/homeland/ElementOperateBatcher.h"
#include "game/homeland/ElementDataExtensions.h"
#include "game/homeland/HomelandContext.h"
#include "game/homeland/HomelandGame.h"
#include "game/homeland/LandDetail.h"
#include "game/app/GameMessageRouter.h"
#include "game/app/GameData.h"
#include "game/homeland/ui/FarmEnterDialog.h"
#include "game/homeland/ui/RoleManager.h"
#include "game/survival/CharacterPlayer.h"
#include "game/survival/CoreGame.h"
#include "game/survival/SurvivalAssets.h"
#include "game/survival/ui/CropEntity.h"
#include "game/survival/ui/SurvivalScene.h"
#include "model/UserData.h"
#include "proto/game/request.pb.h"
#include "proto/game/response.pb.h"
#include "sandbox/game/SurvivalScenario.h"
#include "ui/dialogs/DialogPipeline.h"
#include "ui/dialogs/DialogUtil.h"

namespace sandbox {

namespace {

// How long an act waits for the prompt it confirms.
constexpr double kPromptWaitSeconds = 0.5;
// Caps the wait by frames as well, so it ends even if game time stands still.
constexpr int kPromptWaitFrames = 600;

std::string F1(float v) {
    char b[32];
    std::snprintf(b, sizeof b, "%.1f", v);
    return b;
}

std::string DescribeBatch(const request::ElementOperateBatchReq& batch) {
    std::ostringstream o;
    o << "batch sent:";
    for (const auto& r : batch.batchlist()) {
        o << " [op " << static_cast<int>(r.behavior()) << " from " << r.operatefromid();
        std::vector<int32_t> ids;
        for (const auto& [id, info] : r.operatemap()) ids.push_back(id);
        // A protobuf map has no fixed iteration order; sorting the ids keeps the plots in the same
        // order from run to run.
        std::sort(ids.begin(), ids.end());
        for (int32_t id : ids) {
            const auto& info = r.operatemap().at(id);
            o << " " << id << "@" << info.state();
            for (const auto& [k, n] : info.influencemap()) o << "{" << k << ":" << n << "}";
        }
        o << "]";
    }
    return o.str();
}

std::string DescribeAnswer(const ws_proto::GeneralMsgData& m) {
    response::ElementOperateBatchResp batch;
    std::ostringstream o;
    if (!batch.ParseFromString(m.data())) return "answer: undecodable";
    o << "answer:";
    for (const auto& r : batch.resplist()) {
        o << " [op " << static_cast<int>(r.behavior());
        for (const auto& d : r.resplist()) {
            o << " " << d.id();
            // Joins type and id into one item key: type 1 with id 11 prints as 1101, the form of
            // key that Bag reads.
            for (const auto& p : d.products()) o << "+" << (p.type() + p.id() * 100) << "x" << p.count();
        }
        o << "]";
    }
    // Codes 0 and 1 both pass as success here; only higher ones are printed.
    if (m.errcode() > 1) o << " error " << m.errcode();
    return o.str();
}

}  // namespace

struct SurvivalRoad::Scene {
    engine::Ref<AdventureGame> game;  // empty once a scene change destroyed it
};

SurvivalRoad::SurvivalRoad(std::function<void()> frame, std::function<void(const std::string&)> print)
    : frame_(std::move(frame)), print_(std::move(print)), scene_(std::make_unique<Scene>()) {}

// The batch hook captures this object, so it must be cleared before the object goes; ExitSurvival
// does the same for the answer subscription.
SurvivalRoad::~SurvivalRoad() {
    ExitSurvival();
    ElementOperateBatcher::onFlush = nullptr;
}

void SurvivalRoad::Print(const std::string& line) const {
    if (print_) print_(line);
}

CoreGame* SurvivalRoad::Game() const { return scene_->game.Get(); }

// Looks at the scene's root objects alone; a game component on a child object would not be found.
AdventureGame* SurvivalRoad::SceneGame() {
    for (engine::GameObject* root : engine::SceneManager::GetActiveScene().GetRootGameObjects())
        if (auto* game = root ? root->GetComponent<AdventureGame>() : nullptr) return game;
    return nullptr;
}

// Returns false both when a game is already live, which is left running, and when no scene could
// be had. The dialog pipeline and the templates are set up before the scene is looked for or
// built.
bool SurvivalRoad::EnterSurvival() {
    if (scene_->game && scene_->game->Live()) return false;
    if (!DialogUtil::Pipeline()) DialogUtil::Startup(std::make_shared<DefaultDialogPipeline>());
    SurvivalAssets::RegisterTemplates();
    // The client's "CoreScene_Adventure" built the land's scene; a run without it (tests) builds
    // the same objects here.
    AdventureGame* game = SceneGame();
    if (!game) game = SurvivalScene::Create();
    if (!game) {
        Print("enter_survival: the survival scene could not be built");
        return false;
    }
    stick_ = engine::Joystick::TryFind("Movement");
    // Stays null without a role manager, and MoveTo then returns false at once.
    player_ = game->roleManager ? game->roleManager->player : nullptr;
    scene_->game = game;

    // Both hooks are in place before Enter below, so traffic caused by entering is counted and
    // printed too.
    ElementOperateBatcher::onFlush = [this](const request::ElementOperateBatchReq& b) {
        ++batchesSent;
        Print(DescribeBatch(b));
    };
    answerSub_ = GameMessageRouter::Instance().Subscribe("element.operate.batch.v2", [this](const ws_proto::GeneralMsgData& m) {
        ++answers;
        Print(DescribeAnswer(m));
    });
    game->Enter();
    const auto& land = game->Land();
    Print("enter_survival: land " + std::to_string(land ? land->LandId : 0) + " (type " +
          std::to_string(land ? land->LandType : 0) + "), " + std::to_string(SurvivalScenario::Plots().size()) +
          " plots; stages " + PlotStages() + "; bag " + Bag());
    return true;
}

// Steers straight at the target on the ground plane, correcting the direction every frame, with no
// way round obstacles; the time limit ends a walk that gets stuck. Two seconds allow 120 steps.
// Starting within reach presses nothing and still returns true.
bool SurvivalRoad::MoveTo(float x, float z, float reach, float seconds) {
    if (!player_ || !stick_) return false;
    bool arrived = false;
    for (int i = 0; i < static_cast<int>(seconds * 60) && !arrived; ++i) {
        const engine::Vector3 p = player_->GetTransform()->Position();
        const float dx = x - p.x, dz = z - p.z;
        const float d = std::sqrt(dx * dx + dz * dz);
        if (d <= reach) {
            arrived = true;
            break;
        }
        // Dividing by the distance gives a full push in the right direction: an offset of (3, 4)
        // has d = 5 and presses (0.6, 0.8). With a reach of 0 or more, d cannot be zero here, as
        // the test above has already ended the loop.
        stick_->DriverPress({dx / d, dz / d});
        frame_();
    }
    // Without the release the stick would stay pressed after the call. The extra frame lets the
    // game run once with it released before the position is read.
    stick_->DriverRelease();
    frame_();
    const engine::Vector3 p = player_->GetTransform()->Position();
    Print("move_to (" + F1(x) + ", " + F1(z) + "): at (" + F1(p.x) + ", " + F1(p.z) + ")" + (arrived ? "" : " (not reached)") +
          "; stages " + PlotStages() + (Prompt() ? "; prompt tool " + std::to_string(Prompt()->ToolItemKey()) : ""));
    return arrived;
}

// Passes the direction on as given, unlike MoveTo, so a short vector stays a partial push.
void SurvivalRoad::Hold(float dx, float dz, float seconds) {
    if (!stick_) return;
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
        stick_->DriverPress({dx, dz});
        frame_();
    }
    stick_->DriverRelease();
    frame_();
}

FarmEnterDialog* SurvivalRoad::Prompt() const {
    for (DialogBase* d : DialogUtil::Stack())
        if (auto* f = dynamic_cast<FarmEnterDialog*>(d)) return f;
    return nullptr;
}

bool SurvivalRoad::Act(float seconds) {
    FarmEnterDialog* prompt = Prompt();
    // On the real clock the last frame of a walk can end before the physics step that opens the
    // prompt: a few more frames, up to half a second of game time.
    const double until = engine::Time::GameTime() + kPromptWaitSeconds;
    for (int i = 0; !prompt && i < kPromptWaitFrames && engine::Time::GameTime() < until; ++i) {
        frame_();
        prompt = Prompt();
    }
    // A missing prompt is not an abort: the wait below runs either way, and the return value tells
    // whether something was confirmed.
    if (prompt) {
        Print("act: confirm tool " + std::to_string(prompt->ToolItemKey()) + " seed " + std::to_string(prompt->PlantResId()));
        prompt->Confirm();
    } else {
        Print("act: no prompt open");
    }
    Wait(seconds);
    // The prompt is only compared with null at this point, since the dialog may have closed during
    // the frames above.
    return prompt != nullptr;
}

void SurvivalRoad::Wait(float seconds) {
    // The product is cut to a whole number: 0.5 seconds run 30 frames, and 0.01 seconds run none.
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) frame_();
}

void SurvivalRoad::ExitSurvival() {
    if (scene_->game && scene_->game->Live()) {
        // Built before Exit, so that the line shows the stages and bag of the game while it was
        // still live.
        const std::string line = "exit_survival: stages " + PlotStages() + "; bag " + Bag();
        scene_->game->Exit();
        Print(line);
    }
    // Outside the check above, so the subscription also goes when the game was already ended or
    // destroyed. Setting the handle to 0 lets a second call, such as the destructor's, skip this.
    if (answerSub_) GameMessageRouter::Instance().Unsubscribe("element.operate.batch.v2", answerSub_);
    answerSub_ = 0;
}

std::string SurvivalRoad::PlotStages() const {
    std::string out;
    std::shared_ptr<homeland_model::ProductStageData> d;
    for (int32_t id : SurvivalScenario::Plots()) {
        // A plot with no stage data is listed with 0 instead of being left out, so the line names
        // every plot, as in "3:0 4:2".
        int32_t stage = 0;
        if (ElementDataExtensions::TryGetProductStage(id, d) && d) stage = d->stage.Value();
        out += (out.empty() ? "" : " ") + std::to_string(id) + ":" + std::to_string(stage);
    }
    return out;
}

int64_t SurvivalRoad::BagCount(int32_t key) const {
    auto user = GameData::UserPtr();
    if (!user || !user->baseData) return 0;
    const auto* item = user->baseData->items.Find(key);
    // Find gives a pointer to the stored entry, which may itself be empty; both are tested, and an
    // item the user lacks counts as 0.
    return item && *item ? (*item)->count : 0;
}

std::string SurvivalRoad::Bag() const {
    return "1101=" + std::to_string(BagCount(1101)) + " 2101=" + std::to_string(BagCount(2101));
}

}  // namespace sandbox
