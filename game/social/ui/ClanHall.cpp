/*
 * Runs the clan hall, a small 3D scene with two buildings to tap and a dialog laid over it, and
 * the clan entry on the home screen. The dialog makes the scene from a template, gives it the
 * click callbacks and blocks its input while a dialog opened from it is up. A tap travels from
 * Update through OnPointerDown and OnPointerUp to a callback and on to Open. What Show sets up,
 * Teardown undoes, guarded by flags because both Close and the destructor call it. The entry works
 * apart from the hall: it keeps a reward dot current and pulses on order output.
 */
#include "game/social/ui/ClanHall.h"

#include <utility>

#include "engine/anim/Animator.h"
#include "engine/assets/TemplateData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/EffectJournal.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/eventbus/EventBus.h"
#include "game/activities/ActivityEvents.h"
#include "game/items/ResourceUIUpdater.h"
#include "game/kit/ui/RedDotInstance.h"
#include "game/kit/ui/SocialWidgets.h"
#include "game/social/SocialQueries.h"
#include "game/social/SocialRegistration.h"
#include "game/app/RedDotService.h"
#include "game/social/SocialInfoCache.h"
#include "game/app/GameData.h"
#include "game/kit/ViewCameraManager.h"
#include "model/Social.h"
#include "model/UserData.h"
#include "social/controller/SocialController.h"
#include "social/conversation/ConversationHandler.h"
#include "social/group/Group.h"
#include "ui/dialogs/DialogUtil.h"

namespace sk = Com::Vantor::SocialSdk;
namespace tw = engine::tween;

// ---- ClanHallScene ----

namespace {
constexpr const char* kOpenParameter = "Open";
}

void ClanHallScene::ScaleTo(engine::GameObject* building, float scale) {
    if (!building) return;
    // Each building has its own running tween, so pressing one does not cut off the other. The old
    // tween is killed first, or a quick release would leave two tweens writing the same scale.
    auto& running = building == clanHallObj.Get() ? hallScale_ : orderScale_;
    if (running) running->Kill();
    running = tw::DOScale(building->GetTransform(), {scale, scale, scale}, kPressSeconds);
    // Ties the tween to the building, so it does not go on writing to a destroyed transform.
    running->SetLink(building);
}

void ClanHallScene::SetOrderOpen(bool open) {
    // Does nothing without an animator, in which case OrderOpen reports false.
    if (auto* animator = clanOrderAnimator.Get()) animator->SetBool(kOpenParameter, open);
}

bool ClanHallScene::OrderOpen() const {
    const auto* animator = clanOrderAnimator.Get();
    return animator && animator->GetBool(kOpenParameter);
}

ClanHallScene* ClanHallScene::Build(engine::GameObject& root) {
    auto* scene = root.AddComponent<ClanHallScene>();
    engine::GameObject* eye = engine::GameObject::Create("Camera", root.GetTransform());
    // Set above and behind the buildings and pitched 30 degrees down, so both lie in view.
    eye->GetTransform()->SetPositionAndRotation({0, 6, -10}, engine::Quaternion::Euler(30, 0, 0));
    eye->AddComponent<engine::Camera>();
    scene->mainCamera = engine::Ref<CameraEntity>(eye->AddComponent<CameraEntity>());
    auto target = [&root](const char* name, float x) {
        engine::GameObject* go = engine::GameObject::Create(name, root.GetTransform());
        go->GetTransform()->SetPosition({x, 1, 0});
        // The raycast in Update needs a collider to hit. With a width of 3, the hall at x -2.5
        // covers -4 to -1 and the board at 2.5 covers 1 to 4, so a gap of 2 keeps their tap areas
        // apart.
        go->AddComponent<engine::BoxCollider>()->size = {3, 2, 3};
        return engine::Ref<engine::GameObject>(go);
    };
    scene->clanHallObj = target("Hall", -2.5f);
    scene->clanOrderObj = target("OrderBoard", 2.5f);
    auto* animator = scene->clanOrderObj->AddComponent<engine::Animator>();
    // The parameter has to exist before SetOrderOpen and OrderOpen use it; all three share one
    // name constant.
    animator->AddParameter(kOpenParameter, engine::AnimatorControllerParameterType::Bool);
    scene->clanOrderAnimator = engine::Ref<engine::Animator>(animator);
    return scene;
}

void ClanHallScene::Start() { AttachUiCamera(); }

void ClanHallScene::AttachUiCamera() {
    auto* manager = ViewCameraManager::Instance();
    auto* entity = mainCamera.Get();
    if (!manager || !entity) return;
    // Stacks the UI camera on the hall's own camera, so the interface is drawn over the hall while
    // the game camera is off.
    if (engine::Camera* ui = manager->GetCamera(CameraTag::UI)) entity->AddToStack(ui);
}

void ClanHallScene::SetShown(bool shown) {
    GetGameObject()->SetActive(shown);
    // The game camera is always set opposite to the hall, so hiding the hall brings the normal
    // view back.
    if (auto* manager = ViewCameraManager::Instance()) manager->SetCameraActive(CameraTag::Game, !shown);
}

void ClanHallScene::Update() {
    // Tested before the mouse is read, so presses made while another dialog is open are dropped,
    // not queued.
    if (inputBlocked) return;
    if (engine::Input::GetMouseButtonDown(0)) {
        engine::GameObject* hit = nullptr;
        engine::Camera* camera = mainCamera.Get() ? mainCamera->Camera() : nullptr;
        engine::RaycastHit found;
        if (camera && engine::Physics::Raycast(camera->ScreenPointToRay(engine::Input::mousePosition()), &found) && found.collider)
            hit = found.collider->GetGameObject();
        // Called even when the ray meets nothing: the null clears any building remembered from an
        // earlier press.
        OnPointerDown(hit);
    }
    if (engine::Input::GetMouseButtonUp(0)) OnPointerUp();
}

void ClanHallScene::OnPointerDown(engine::GameObject* hit) {
    if (inputBlocked) return;
    pressed_ = engine::Ref<engine::GameObject>();
    // Only the two buildings react; another collider in front of them takes the press and nothing
    // is remembered.
    if (!hit || (hit != clanHallObj.Get() && hit != clanOrderObj.Get())) return;
    pressed_ = engine::Ref<engine::GameObject>(hit);
    ScaleTo(hit, kPressScale);
}

void ClanHallScene::OnPointerUp() {
    if (inputBlocked) return;
    // Taken out and cleared before the callback runs, so one press leads to one click at most.
    engine::GameObject* building = pressed_.Get();
    pressed_ = engine::Ref<engine::GameObject>();
    if (!building) return;
    // Scaled back before the callback, since opening a dialog from it blocks input and no later
    // release would restore the size.
    ScaleTo(building, 1.0f);
    // The release position is not tested again: a press on a building is a tap.
    if (building == clanHallObj.Get()) {
        if (OnHallClick) OnHallClick();
    } else if (OnOrderClick) {
        OnOrderClick();
    }
}

// ---- ClanHallDialog ----

ClanHallDialog* ClanHallDialog::Build(engine::GameObject& root) {
    root.GetOrAddComponent<engine::ui::RectTransform>();
    root.GetOrAddComponent<engine::ui::Canvas>();
    auto* dialog = root.AddComponent<ClanHallDialog>();
    auto node = [&root](const char* name) {
        auto* go = engine::GameObject::Create(name, root.GetTransform());
        go->AddComponent<engine::ui::RectTransform>();
        return go;
    };
    auto text = [&node](const char* name) { return engine::Ref<engine::ui::Text>(node(name)->AddComponent<engine::ui::Text>()); };
    dialog->clanIcon = engine::Ref<ClanAvatarFrame>(node("Face")->AddComponent<ClanAvatarFrame>());
    dialog->clanIDText = text("Id");
    dialog->clanNameText = text("Name");
    dialog->hallRedDot = engine::Ref<engine::GameObject>(node("HallRedDot"));
    dialog->orderRedDot = engine::Ref<engine::GameObject>(node("OrderRedDot"));
    // Default scene; Show reads the path later, so it can be replaced or emptied between Build and
    // Show.
    dialog->mainScenePath = kSceneTemplate;
    auto* close = engine::GameObject::Create("Close", root.GetTransform());
    close->AddComponent<engine::ui::RectTransform>();
    // The Ref turns a click on a destroyed dialog into nothing.
    engine::Ref<ClanHallDialog> self(dialog);
    close->AddComponent<engine::ui::Button>()->onClick.Add([self] {
        if (self) self.Get()->Close();
    });
    return dialog;
}

void ClanHallDialog::RegisterTemplate() {
    // The scene has a template of its own, which CreateScene looks up by path. Each name is
    // checked separately, so a scene registered earlier under that name is kept.
    if (!engine::Template::IsRegistered(kSceneTemplate))
        engine::Template::Register(kSceneTemplate, [](engine::GameObject& root) { ClanHallScene::Build(root); });
    if (!engine::Template::IsRegistered(kTemplate)) engine::Template::Register(kTemplate, [](engine::GameObject& root) { Build(root); });
}

ClanHallDialog::~ClanHallDialog() { Teardown(); }

void ClanHallDialog::Show() {
    // If no clan is joined, clan_ keeps what it held before.
    if (auto joined = SocialQueries::GetJoinedClan()) clan_ = *joined;
    sk::ConversationHandler::InsertWorldChannel();
    // A scene already present is reused, whether set from outside or left from an earlier Show; an
    // empty path means a dialog without a scene.
    if (!scene.Get() && !mainScenePath.empty()) CreateScene();
    if (auto* s = scene.Get()) {
        s->SetShown(true);
        // Clears a block left over from an earlier showing, so the buildings answer again.
        s->inputBlocked = false;
        s->OnHallClick = [this] { OnClanHallClick(); };
        s->OnOrderClick = [this] { OnClanOrderClick(); };
    }
    if (clan_.GroupID) SocialInfoCache::QueryGroup(*clan_.GroupID);
    // Show may run more than once; the flag keeps one subscription until Teardown. Without the
    // group service it stays false and the next Show tries again.
    if (!subscribed_) {
        if (auto& group = sk::SocialController::Instance().group) {
            subscribed_ = true;
            infoChanged_ = decltype(infoChanged_)([this](const std::optional<sk::LocalGroup>& g) { OnGroupInfoChanged(g); });
            deleted_ = decltype(deleted_)([this](const std::optional<sk::LocalGroup>& g) { OnJoinedGroupDeleted(g); });
            group->listener->OnGroupInfoChanged.Add(infoChanged_);
            group->listener->OnJoinedGroupDeleted.Add(deleted_);
        }
    }
    if (!dotsBound_) {
        dotsBound_ = true;
        auto& dots = RedDotService::Instance();
        dots.Bind(RedDotPaths::ClanHall, nullptr, hallRedDot.Get());
        // Bound after the scene is made, because OnOrderDotChanged drops the count when there is
        // no scene whose board it could open.
        auto onOrder = RedDotManager::OnPointNumChange([this](RedDotNode& node) { OnOrderDotChanged(node.DotNum()); });
        dots.Bind(RedDotPaths::ClanOrder, std::move(onOrder), orderRedDot.Get());
    }
    ShowClanInfo();
}

void ClanHallDialog::CreateScene() {
    // An unregistered path gives null instead of an instance, and the dialog goes on without a
    // scene.
    engine::GameObject* made = engine::Template::IsRegistered(mainScenePath) ? engine::Instantiate(std::string_view(mainScenePath)) : nullptr;
    auto* hall = made ? made->GetComponent<ClanHallScene>() : nullptr;
    if (!hall) {
        engine::Log::Warning("clan hall: no hall scene in \"" + mainScenePath + "\"");
        // The object was made but holds no hall component; nothing will refer to it, so it is
        // removed here.
        if (made) engine::DestroyImmediate(made);
        return;
    }
    // Remembers that this dialog made the object. Teardown destroys only what is recorded here; a
    // scene set from outside is merely hidden.
    madeScene_ = engine::Ref<engine::GameObject>(made);
    scene = engine::Ref<ClanHallScene>(hall);
}

void ClanHallDialog::ShowClanInfo() {
    // Absent fields show as empty text, so a clan_ that was never filled still displays without a
    // special case.
    if (auto* face = clanIcon.Get()) face->SetAvatar(clan_.FaceURL.value_or(""));
    if (auto* t = clanIDText.Get()) t->text = "ID: " + clan_.GroupID.value_or("");
    if (auto* t = clanNameText.Get()) t->text = clan_.GroupName.value_or("");
}

void ClanHallDialog::Open(const std::string& dialog) {
    if (auto* s = scene.Get()) s->inputBlocked = true;
    // The callback holds the scene and not the dialog, since the opened dialog may close after the
    // hall has gone.
    engine::Ref<ClanHallScene> sceneRef = scene;
    auto unblock = [sceneRef] {
        if (auto* s = sceneRef.Get()) s->inputBlocked = false;
    };
    // A replacement opener takes over the duty of calling `unblock`; until it does, the buildings
    // stay dead to taps.
    if (openDialog) {
        openDialog(dialog, unblock);
        return;
    }
    auto context = std::make_shared<ClanMainContext>();
    context->onCloseAction = unblock;
    // If the dialog cannot be shown, no close action will ever come, so input is released at once.
    if (!DialogUtil::ShowDialog<DialogBase>(context, DialogShowOption::kStack, dialog)) unblock();
}

void ClanHallDialog::OnClanHallClick() { Open("ClanMainDialog"); }
void ClanHallDialog::OnClanOrderClick() { Open("ClanOrderMainDialog"); }

void ClanHallDialog::OnOrderDotChanged(int32_t count) {
    // The order board stands open as long as its dot counts at least one: 3 opens it, 0 closes it.
    if (auto* s = scene.Get()) s->SetOrderOpen(count > 0);
}

void ClanHallDialog::OnGroupInfoChanged(const std::optional<sk::LocalGroup>& group) {
    // Changes to other groups are ignored; only the clan on display replaces the stored copy.
    if (!group || group->GroupID != clan_.GroupID) return;
    clan_ = *group;
    ShowClanInfo();
}

void ClanHallDialog::OnJoinedGroupDeleted(const std::optional<sk::LocalGroup>&) {
    // Asks whether the player still has a clan instead of looking at the group, so leaving some
    // other group keeps the hall open.
    if (!SocialQueries::IsInClan()) Close();
}

void ClanHallDialog::Teardown() {
    // Each part clears its flag as it goes, so a second run skips it and a later Show can set it
    // up again.
    if (dotsBound_) {
        dotsBound_ = false;
        RedDotService::Instance().Unbind(RedDotPaths::ClanHall);
        RedDotService::Instance().Unbind(RedDotPaths::ClanOrder);
    }
    if (subscribed_) {
        subscribed_ = false;
        if (auto& group = sk::SocialController::Instance().group) {
            group->listener->OnGroupInfoChanged.Remove(infoChanged_);
            group->listener->OnJoinedGroupDeleted.Remove(deleted_);
        }
    }
    // Must come before the scene is destroyed, because SetShown(false) is what turns the game
    // camera back on.
    if (auto* s = scene.Get(); s && s->GetGameObject()->ActiveSelf()) s->SetShown(false);
    if (auto* made = madeScene_.Get()) {
        // Both references are emptied before the destroy, so a new Show makes a fresh scene and
        // does not pick up the dying one.
        scene = engine::Ref<ClanHallScene>();
        madeScene_ = engine::Ref<engine::GameObject>();
        engine::Destroy(made);
    }
}

void ClanHallDialog::Close() {
    // Cleans up before the base class closes, so the camera, dots and events are released without
    // waiting for the destructor.
    Teardown();
    Dialog<ClanHallContext>::Close();
}

// ---- ClanEntry ----

namespace {
Core::Model::Social::SocialClanOrderData* ClanOrderData() {
    // Null until both the guild data and its order part have arrived; callers then leave the
    // reward dot alone.
    auto& user = GameData::User();
    return user.guildData && user.guildData->guildOrder ? user.guildData->guildOrder.get() : nullptr;
}
}  // namespace

ClanEntry::~ClanEntry() {
    // Stopped first, so no pulse runs on a vanishing entry; the rest is the normal disable path,
    // which does nothing if already done.
    if (pulseSequence_) pulseSequence_->Kill();
    OnModuleDisabled();
}

void ClanEntry::UpdateRankRewardDot(int32_t value) {
    // The value is an id-like number, not an amount, so it is reduced to one dot or none: 7 gives
    // 1, and 0 or less gives 0.
    RedDotService::Instance().SetCount(RedDotPaths::ClanOrderClanRankReward, value > 0 ? 1 : 0, false);
}

void ClanEntry::OnModuleEnabled() {
    if (auto* dot = redDot.Get()) dot->Init(RedDotPaths::Clan);
    if (currencyUpdater) currencyUpdater->Bind(kClanToken, 0);
    // The bus and the order data have separate flags, since either can be missing when the module
    // is enabled; a later enable adds just the one still lacking.
    if (!listening_)
        if (EventBus* bus = ActivityEvents::Bus()) {
            bus->Subscribe<DynamicOutputChange>(engine::Delegate<void(const DynamicOutputChange&)>(this, &ClanEntry::OnOutput));
            listening_ = true;
        }
    auto* data = ClanOrderData();
    if (!data || registered_) return;
    // Shows the present value first; the registration after it takes care of changes.
    UpdateRankRewardDot(data->canClaimPid.Value());
    onCanClaim_ = decltype(onCanClaim_)([](int32_t v) { UpdateRankRewardDot(v); });
    data->canClaimPid.ViewRegister(onCanClaim_, this);
    registered_ = true;
}

void ClanEntry::OnModuleDisabled() {
    // The delegate for Unsubscribe is built anew from the same object and method as in
    // OnModuleEnabled, so the two must be changed together.
    if (listening_) {
        listening_ = false;
        if (EventBus* bus = ActivityEvents::Bus())
            bus->Unsubscribe<DynamicOutputChange>(engine::Delegate<void(const DynamicOutputChange&)>(this, &ClanEntry::OnOutput));
    }
    if (!registered_) return;
    registered_ = false;
    if (auto* data = ClanOrderData()) data->canClaimPid.ViewUnRegister(onCanClaim_);
}

void ClanEntry::OnOutput(const DynamicOutputChange& change) { OnDynamicOutput(static_cast<int32_t>(change.ActivityType)); }

void ClanEntry::OnDynamicOutput(int32_t activityType) {
    // The bus reports output of all activity types; the entry reacts to this one alone.
    if (activityType != kSocialOrder) return;
    if (pulseSequence_) pulseSequence_->Kill();
    engine::Transform* t = GetTransform();
    // A killed pulse can stop half-way, say at 1.05. Resetting to 1 makes each pulse start from
    // the same size, grow for 0.3 seconds and shrink for 0.2.
    t->SetLocalScale({1, 1, 1});
    pulseSequence_ = tw::NewSequence();
    pulseSequence_->Append(tw::DOScale(t, {1.1f, 1.1f, 1.1f}, 0.3f));
    pulseSequence_->Append(tw::DOScale(t, {1, 1, 1}, 0.2f));
    pulseSequence_->SetLink(GetGameObject());
    engine::EffectJournal::Add(engine::EffectJournal::Kind::Effect, kOutputEffect, GetGameObject()->Name(), {0, 0, 0}, 1);
}

// False before the first pulse, after a kill and once the sequence has run out.
bool ClanEntry::Pulsing() const { return pulseSequence_ && pulseSequence_->IsActive() && !pulseSequence_->IsComplete(); }

void RegisterClanHomeTypes() {
    // Template data refers to the component and its fields by these strings, so they have to match
    // the data, not just the C++ names.
    engine::TemplateData::RegisterComponent<ClanEntry>("ClanEntry")
        .Ref("redDot", &ClanEntry::redDot)
        .Ptr("currencyUpdater", &ClanEntry::currencyUpdater);
}
