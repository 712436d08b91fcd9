/*
 * Runs a character's action requests one at a time and keeps its timed bonuses. A request enters
 * through RequestAction, InterruptWithAction or EnqueueAction, is checked by TryStartRequest,
 * passes through BeginInteraction and becomes current in StartAction. Update then ticks it, aborts
 * it once it can no longer be performed, and starts the next queued one when idle. SetCurrent
 * replaces the current request and updates users_ on the old and new target. Awake builds the
 * parts, Init joins the registry and Release leaves it.
 */
#include "game/survival/Character.h"

#include <algorithm>
#include <limits>

#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMesh.h"
#include "game/kit/CharacterAudioManager.h"
#include "game/survival/CharacterAttributes.h"
#include "game/survival/CharacterVehicle.h"
#include "game/homeland/GridCellNeighbourhood.h"
#include "game/homeland/HomelandContext.h"
#include "game/survival/ICoreGameCanvas.h"
#include "game/survival/ui/HeadTipBubble.h"
#include "game/survival/ActionBasic.h"
#include "game/survival/CharacterAnim.h"
#include "game/survival/CharacterModelBindDict.h"
#include "game/survival/CharacterToolHolder.h"
#include "game/survival/Interactable.h"

namespace {
// Never destroyed: a character that outlives the statics (one held by another static) still
// leaves it at its end.
std::vector<Character*>& Reg() {
    static auto* reg = new std::vector<Character*>;
    return *reg;
}
uint64_t g_order = 0;
}  // namespace

Character::Character()
    : vehicle_(std::make_unique<CharacterVehicle>(this)), modelBindDict_(std::make_unique<CharacterModelBindDict>()) {}

namespace {
void SetBoundObjectActive(CharacterModelBindDict& binds, bool active) {
    engine::Transform* point = nullptr;
    if (binds.TryGetValue(static_cast<int32_t>(CharacterBindPoint::FeetBackPoint), point) && point)
        point->GetGameObject()->SetActive(active);
}
}  // namespace

void Character::HideBoundObject() { SetBoundObjectActive(*modelBindDict_, false); }
void Character::ShowBoundObject() { SetBoundObjectActive(*modelBindDict_, true); }

Character::~Character() {
    // Still set only if Release has not run; the character then leaves its target's users and the
    // registry here, so neither keeps a dead pointer.
    if (initialised_) {
        SetCurrent(nullptr);
        std::erase(Reg(), this);
    }
}

void Character::Awake() {
    // A set data_ marks Awake as done: Init may run it early, and a second call must not replace
    // the parts.
    if (data_) return;
    anim_ = GetComponentInChildren<CharacterAnim>(true);
    tools_ = GetComponentInChildren<CharacterToolHolder>(true);
    detector_ = GetComponentInChildren<::Detector>(true);
    emoji_ = GetComponentInChildren<::HeadTipEmoji>(true);
    if (anim_) {
        anim_->onTrigger.Add(engine::Delegate<void(const std::string&)>(this, &Character::OnAnimTrigger));
        anim_->CalAtkSpeedFunc = [this](float length) { return ActionAnimSpeed(length); };
        anim_->BaseMoveSpeedFunc = [this] { return GetBaseMoveSpeed(); };
        anim_->MoveSpeedFunc = [this] { return GetMoveSpeed(); };
        anim_->CalMoveStateFunc = [this](MoveState s) { return static_cast<MoveState>(ResolveMoveState(static_cast<int32_t>(s))); };
    }
    if (!Audio()) GetGameObject()->AddComponent<CharacterAudioManager>()->Init();
    data_ = std::make_unique<CharacterData>();
    cell_ = std::make_unique<GridCellNeighbourhood>();
    data_->Cell = cell_.get();
    attributes_ = CreateAttributes();
}

std::unique_ptr<CharacterAttributes> Character::CreateAttributes() {
    return std::make_unique<PlainCharacterAttributes>(
        this, data_.get(), engine::Delegate<float(BasicAttr)>([this](BasicAttr a) { return GetBonusValue(a); }));
}

void Character::Init() {
    if (initialised_) return;
    if (!data_) Awake();
    initialised_ = true;
    order_ = ++g_order;
    Reg().push_back(this);
    attributes_->Bind();
    // SetCurrent leaves users_ alone before Init, so a request set earlier joins its target now;
    // this order_ is the highest so far, so the end is the right place.
    if (current_ && current_->Target) current_->Target->users_.push_back(this);
    OnInit();
    vehicle_->Subscribe();
    vehicle_->Refresh();
}

void Character::RefreshVehicle() { vehicle_->Refresh(); }

void Character::Release() {
    if (!initialised_) return;
    // Must run while initialised_ is still set, or SetCurrent would return before taking the
    // character off its target's users.
    ClearActions();
    if (attributes_) attributes_->Unbind();
    std::erase(Reg(), this);
    initialised_ = false;
    vehicle_->Unsubscribe();
    DestroyHeadTipBubble();
    OnRelease();
}

void Character::OnAnimTrigger(const std::string& id) {
    if (vehicle_) vehicle_->OnAnimTrigger(id);
    OnActionAnimEvent(id);
}

engine::Transform* Character::HeadPoint() {
    engine::Transform* point = nullptr;
    if (modelBindDict_->TryGetValue(int32_t(CharacterBindPoint::HeadPoint), point) && point) return point;
    return emoji_ ? emoji_->GetTransform() : GetTransform();
}

::HeadTipBubble* Character::GetHeadTipBubble() {
    if (::HeadTipBubble* b = bubble_.Get()) return b;
    if (!engine::Template::IsRegistered("HeadTipBubble")) return nullptr;
    engine::Transform* parent = GetTransform();
    if (auto* canvas = dynamic_cast<ICoreGameCanvas*>(HomelandContext::Canvas)) parent = canvas->HeadPointRoot();
    engine::GameObject* go = engine::Instantiate("HeadTipBubble", parent);
    auto* bubble = go->GetComponent<::HeadTipBubble>();
    if (!bubble) bubble = go->AddComponent<::HeadTipBubble>();
    bubble->Init(emoji_ ? emoji_->GetTransform() : GetTransform());
    bubble_ = engine::Ref<::HeadTipBubble>(bubble);
    return bubble;
}

void Character::DestroyHeadTipBubble() {
    ::HeadTipBubble* b = bubble_.Get();
    bubble_ = {};
    if (!b) return;
    b->Release();
    engine::Destroy(b->GetGameObject());
}

const std::vector<Character*>& Character::Registry() { return Reg(); }

Character* Character::Find(int32_t id) {
    for (Character* c : Reg())
        if (c->Id() == id) return c;
    return nullptr;
}

void Character::SetCurrent(const InteractionTask* request) {
    // Read through targetRef_, which is null for a destroyed target, so the users_ of a dead
    // object is not touched.
    Interactable* before = current_ ? targetRef_.Get() : nullptr;
    Interactable* after = request ? request->Target : nullptr;
    if (request) current_ = *request;
    else current_.reset();
    targetRef_ = engine::Ref<Interactable>(after);
    if (!initialised_ || before == after) return;
    if (before) std::erase(before->users_, this);
    if (after) {
        auto& u = after->users_;
        // Keeps users sorted by registration, not arrival: with orders 1 and 4 in the list, order
        // 3 goes between them.
        auto at = std::find_if(u.begin(), u.end(), [this](Character* c) { return c->order_ > order_; });
        u.insert(at, this);
    }
}

// ---- the users of an interactable, which characters keep ----

bool Interactable::IsFull() const { return Character::CountUsers(this) >= use_max; }

// Characters still navigating do not count: with use_max 2, one standing and one walking user,
// IsFull is true and this is false.
bool Interactable::IsFullSettled() const { return Character::CountSettledUsers(this) >= use_max; }

// Picks the free slot nearest to the character that has navigable ground close by. Ties keep the
// lower number, and with no such slot the answer is 0, so the result does not tell whether one was
// free.
int32_t Interactable::ChooseSlot(Character* character, int32_t layerMask) const {
    const float near = std::max(use_range * 0.5f, 0.1f);
    const engine::Vector3 from = character ? character->GetTransform()->Position() : GetTransform()->Position();
    int32_t best = -1;
    float bestD = std::numeric_limits<float>::infinity();
    for (int32_t slot = 0; slot < use_max; ++slot) {
        bool taken = false;
        // The character's own slot counts as free, so asking again can return it.
        for (Character* u : users_)
            if (u != character && u->standSlot == slot) taken = true;
        if (taken) continue;
        const engine::Vector3 p = GetSlotPosition(layerMask, slot);
        if (!engine::NavMesh::SamplePosition(p, nullptr, near, engine::NavMesh::kAllAreas)) continue;
        const float d = (p - from).sqrMagnitude();
        if (d < bestD) best = slot, bestD = d;
    }
    return best < 0 ? 0 : best;
}

int Character::CountUsers(const Interactable* target) {
    return target ? static_cast<int>(target->users_.size()) : 0;
}

int Character::CountSettledUsers(const Interactable* target) {
    if (!target) return 0;
    int n = 0;
    for (Character* c : target->users_)
        if (!c->IsNavigating()) ++n;
    return n;
}

// Returns a copy, so the caller can start or stop actions while looping over it.
std::vector<Character*> Character::ListUsers(const Interactable* target) {
    return target ? target->users_ : std::vector<Character*>{};
}

InteractionTask Character::MakeRequest(ActionBasic* action, Interactable* target, bool resumed) {
    InteractionTask r;
    r.Action = action;
    r.Target = target;
    r.Position = target ? GetStandPosition(target) : GetTransform()->Position();
    r.Resumed = resumed;
    return r;
}

engine::Vector3 Character::GetStandPosition(Interactable* target) {
    return target->GetInteractPosition();
}

// The order of the target's actions is their priority: the first one that can be performed wins.
ActionBasic* Character::FindActionFor(Interactable* target) {
    if (!target) return nullptr;
    for (ActionBasic* a : target->actions)
        if (a && a->CanPerform(this, target)) return a;
    return nullptr;
}

void Character::InteractWith(Interactable* target) {
    RequestAction(FindActionFor(target), target, false);
    // The target is told even when no action was found or started.
    if (target) target->NotifyTargeted(this);
}

void Character::RequestAction(ActionBasic* action, Interactable* target, bool resumed) {
    // The old work is dropped first and stays dropped if the new request is refused.
    ClearActions();
    TryStartRequest(MakeRequest(action, target, resumed));
}

void Character::InterruptWithAction(ActionBasic* action, Interactable* target, bool resumed) {
    // Both pushes go to the front, so the queue becomes new, interrupted, rest; the current
    // request is copied before StopCurrentAction clears it.
    if (current_) queue_.push_front(*current_);
    queue_.push_front(MakeRequest(action, target, resumed));
    StopCurrentAction();
    StartNextAction();
}

void Character::EnqueueAction(ActionBasic* action, Interactable* target, bool resumed) {
    queue_.push_back(MakeRequest(action, target, resumed));
    if (IsIdle()) StartNextAction();
}

void Character::StartAction(ActionBasic* action, Interactable* target, bool resumed) {
    if (!action || !action->CanPerform(this, target)) return;
    const InteractionTask r = MakeRequest(action, target, resumed);
    SetCurrent(&r);
    pendingAction_ = nullptr;
    action->Start(this, target);
}

void Character::BeginInteraction(Interactable* target, bool resumed) {
    if (target) target->NotifyInteract(this);
    // With nothing pending this call only chooses an action, and a second call starts it;
    // TryStartRequest sets the pending action first and so gets to StartAction at once.
    if (!pendingAction_) pendingAction_ = FindActionFor(target);
    else StartAction(pendingAction_, target, resumed);
}

// True means the request was handed on, not that the action runs: StartAction asks CanPerform
// again after the target was notified.
bool Character::TryStartRequest(const InteractionTask& request) {
    if (!request.Action || !request.Action->CanPerform(this, request.Target)) return false;
    pendingAction_ = request.Action;
    BeginInteraction(request.Target, request.Resumed);
    return true;
}

void Character::StartNextAction() {
    if (queue_.empty()) return;
    // Copied and removed before starting, so a refused request is lost and Update tries the next
    // one in a later frame.
    const InteractionTask r = queue_.front();
    queue_.pop_front();
    TryStartRequest(r);
}

void Character::StopCurrentAction() {
    if (current_ && current_->Action) {
        ActionBasic* a = current_->Action;
        Interactable* t = targetRef_.Get();
        // End runs while the request is still current, so the action can still read it; t is null
        // if the target is gone.
        a->End(this, t);
        if (t) t->NotifyInteract(nullptr);
    }
    SetCurrent(nullptr);
    pendingAction_ = nullptr;
}

void Character::AbortCurrentAction() { StopCurrentAction(); }

void Character::ClearActions() {
    queue_.clear();
    StopCurrentAction();
}

void Character::OnActionAnimEvent(const std::string& id) {
    if (tools_) tools_->OnAnimationEvent(id);
    if (HasCurrentAction()) current_->Action->OnAnimEvent(this, current_->Target, id);
}

void Character::AddBonusEffect(BasicAttr attribute, float value, float duration) {
    const int32_t k = static_cast<int32_t>(attribute);
    auto it = bonusEffects_.find(k);
    // A bonus is replaced whole if the new one is stronger or lasts longer than the time left: 5
    // with 10 seconds left gives way to 3 for 20 seconds, but not to 5 for 8.
    const bool keep = it != bonusEffects_.end() && !(it->second.value < value) && !(duration > it->second.duration);
    if (!keep) bonusEffects_[k] = BonusEffectData(attribute, value, duration);
    if (attributes_) attributes_->ApplyFactor(attribute);
}

void Character::RemoveBonusEffect(BasicAttr attribute) {
    bonusEffects_.erase(static_cast<int32_t>(attribute));
    if (attributes_) attributes_->ApplyFactor(attribute);
}

float Character::GetBonusValue(BasicAttr attribute) const {
    auto it = bonusEffects_.find(static_cast<int32_t>(attribute));
    return it == bonusEffects_.end() ? 0.0f : it->second.value;
}

void Character::TickBonuses(float dt) {
    expiredEffects_.clear();
    for (auto& [k, b] : bonusEffects_) {
        // Tested before the time is taken off: 0.5 seconds at dt 0.3 goes to 0.2, then -0.1, and
        // is removed on the third tick. Erasing waits until the loop is over, as it would
        // invalidate the iterator.
        if (b.duration <= 0) expiredEffects_.push_back(k);
        b.duration -= dt;
    }
    // Expiry recomputes the attribute, so the final value drops with the bonus.
    for (int32_t k : expiredEffects_) RemoveBonusEffect(static_cast<BasicAttr>(k));
}

void Character::Update() {
    const float dt = engine::Time::DeltaTime();
    if (current_ && current_->Target && !targetRef_.Get()) current_->Target = nullptr;  // the target is gone
    if (HasCurrentAction()) {
        ActionBasic* a = current_->Action;
        a->Tick(this, current_->Target);
        // Tick may have ended or replaced the action, so the current one is read again here
        // instead of using a.
        if (HasCurrentAction() && !current_->Action->CanPerform(this, current_->Target)) AbortCurrentAction();
    }
    TickBonuses(dt);
    // Comes after the abort, so a freed character takes up the next request in the same frame.
    if (IsIdle()) StartNextAction();
    slowTickTimer_ += dt;
    // Starting again from 0 drops the excess: at a steady dt of 0.2, SlowUpdate runs every 0.6
    // seconds.
    if (slowTickTimer_ > kSlowTick) {
        slowTickTimer_ = 0;
        SlowUpdate();
    }
}

float Character::GetBaseMoveSpeed() const {
    auto it = data_->BaseAttributes.find(static_cast<int32_t>(BasicAttr::MoveSpeed));
    return it == data_->BaseAttributes.end() ? 0.0f : it->second;
}

float Character::GetMoveSpeed() const { return attributes_ ? attributes_->FinalValue(BasicAttr::MoveSpeed) : 0.0f; }

float Character::ActionAnimSpeed(float clipLength) const {
    const float atk = attributes_ ? attributes_->FinalValue(BasicAttr::AttackSpeed) : 0.0f;
    if (!(atk > 0)) return 1.0f;
    // A 2 second clip at attack speed 1.5 plays at 3, so it lasts 2/3 of a second.
    return clipLength / (1.0f / atk);
}

int32_t Character::ResolveMoveState(int32_t requested) const {
    // These must match the MoveState enum, since Awake casts the result back to it. Riding wins
    // over moving, and the requested state is used only when neither holds.
    constexpr int32_t kMove = 0, kSkateUp = 9;  // MoveState values
    if (data_->IsRiding && data_->VehicleEnabled) return kSkateUp;
    if (IsMoving()) return kMove;
    return requested;
}

void Character::PlaySound(const std::string& name, bool loop, float volume) {
    if (name.empty()) return;
    // Keeps the last 64 names, dropping the oldest; a name is recorded even if there is no audio
    // component.
    if (soundsPlayed.size() >= 64) soundsPlayed.erase(soundsPlayed.begin());
    soundsPlayed.push_back(name);
    if (CharacterAudioManager* audio = Audio()) audio->Play(name, loop, volume);
}

CharacterAudioManager* Character::Audio() const { return GetGameObject()->GetComponent<CharacterAudioManager>(); }
