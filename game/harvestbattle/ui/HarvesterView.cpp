/*
 * Shows a harvester on the field: blades, trailers, crop piles, effects and death. RecordStep adds
 * a point to the recorded path, the head's or, during a transfer, that of a ghost moving on, and
 * LayBodies walks back along the path to set the trailers a fixed step apart. New trailers join at
 * the front, while piles are dropped from the rear. Trailers and piles go back to spare lists
 * shared by all harvesters. Most tweens are built once and restarted, so killing one puts its
 * object to rest and keeps the tween. Init must run before a view is used.
 */
#include "game/harvestbattle/ui/HarvesterView.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <map>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/ExplosionForce.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Renderer.h"
#include "engine/tween/RotateBy.h"
#include "engine/tween/Tween.h"
#include "foundation/eventbus/EventBus.h"
#include "foundation/eventbus/EventRecords.h"
#include "game/harvestbattle/HarvestBattleData.h"
#include "game/harvestbattle/HarvestBattleRules.h"
#include "game/harvestbattle/HarvestConstants.h"
#include "game/harvestbattle/ui/HarvestCoreMgr.h"
#include "game/harvestbattle/ui/HarvesterRoster.h"
#include "game/harvestbattle/ui/HarvestLoadedMap.h"
#include "game/kit/AudioController.h"
#include "game/kit/BaseEffect.h"
#include "game/harvestbattle/ui/HarvestMapQueries.h"
#include "game/harvestbattle/ui/HarvestMapView.h"
#include "game/kit/Haptics.h"
#include "game/harvestbattle/ui/HarvesterHeadView.h"
#include "game/harvestbattle/ui/HarvestViewRandom.h"
#include "game/activities/ActivityEvents.h"

using engine::Vector3;

namespace {

// Compared with squared lengths, so it stands for a length of 0.00001.
constexpr float kSquaredZero = 1e-10f;

// The skin materials, one shared instance per name (the asset loader's stand-in).
std::shared_ptr<engine::Material> SkinMaterialOf(const char* name) {
    // Renderers with the same skin hold the same instance, so a change to it shows on all of them;
    // StartBlink therefore calls OwnMaterial before it fades anything. The transparent comparator
    // lets find take a string_view without building a string.
    static std::map<std::string, std::shared_ptr<engine::Material>, std::less<>> loaded;
    auto it = loaded.find(std::string_view(name));
    if (it == loaded.end()) it = loaded.emplace(name, std::make_shared<engine::Material>()).first;
    return it->second;
}

const char* SkinName(int32_t index) {
    const auto& table = HarvestConstants::kHarvesterMaterials;
    return index >= 0 && static_cast<size_t>(index) < table.size() ? table[static_cast<size_t>(index)] : nullptr;
}

void ApplySkin(const std::vector<engine::Ref<engine::Renderer>>& renderers, int32_t index) {
    const char* name = SkinName(index);
    if (!name) {
        engine::Log::Warning("Harvester skin " + std::to_string(index) + " is out of range; the skin is unchanged.");
        return;
    }
    for (const auto& r : renderers)
        if (r) r->material = SkinMaterialOf(name);
}

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    // An object already in the wanted state is left alone, so callers may ask for the same state
    // on each physics step.
    if (object && object->ActiveSelf() != shown) object->SetActive(shown);
}

bool IsLocal(int32_t uid) { return HarvestBattleQueries::IsPlayer(HarvestBattleQueries::BattleData(), uid); }

// Trailers that left their trains and picked piles, switched off under a holder kept across
// scenes: the next trailer added, of any harvester and battle, takes one instead of building it,
// and its pile a spare of its crop.
std::vector<engine::Ref<HarvesterBodyView>>& SpareBodies() {
    static std::vector<engine::Ref<HarvesterBodyView>> spares;
    return spares;
}

std::vector<engine::Ref<HarvestPlantView>>& SparePiles() {
    static std::vector<engine::Ref<HarvestPlantView>> spares;
    return spares;
}

engine::Ref<engine::GameObject>& SpareBodyHolderObject() {
    static engine::Ref<engine::GameObject> holder;
    return holder;
}

engine::Transform* SpareBodyHolder() {
    engine::Ref<engine::GameObject>& holder = SpareBodyHolderObject();
    // Made on first use and again after DropSpares has let it go. It is switched off before
    // anything goes under it, so spares instantiated straight into it start out inactive in the
    // scene.
    if (!holder) {
        engine::GameObject* go = engine::GameObject::Create("HarvestSpares");
        go->SetActive(false);
        engine::DontDestroyOnLoad(go);
        holder = engine::Ref<engine::GameObject>(go);
    }
    return holder->GetTransform();
}

}  // namespace

// --- blades ---------------------------------------------------------------------------------------

void HarvesterGearView::StartSpin() {
    engine::Transform* t = blade ? blade->GetTransform() : GetTransform();
    // The kept spin is bound to one transform, so it is reused only while the blade is the same
    // object.
    if (spin_ && t == spinning_) {
        spin_->Restart();  // a running spin's end stands the blade first
        return;
    }
    // Ending the old spin first stands the previous blade upright before the new one starts to
    // turn.
    StopSpin();
    spinning_ = t;
    spin_ = engine::tween::DOLocalRotateBy(t, {0, 360, 0}, kTurnSeconds);
    // The end handler holds a Ref, not the bare pointer, because the spin may be killed while its
    // objects are being destroyed.
    engine::Ref<engine::Transform> ref(t);
    spin_->SetEase(engine::tween::Ease::Linear).SetLoops(-1).SetLink(GetGameObject()).OnKill([ref] {
        if (ref) ref->SetLocalRotation(engine::Quaternion::identity);
    });
}

void HarvesterGearView::OnTriggerEnter(engine::Collider* other) {
    if (IHarvestLoadedMap::ViewsOnlyFollow()) return;  // the field cuts
    if (!other || !HarvesterHeadView::IsHarvesterLayer(other->GetGameObject()->Layer())) return;
    const HarvesterView* own = GetComponentInParent<HarvesterView>();
    if (!own) return;
    // A head is reported at each contact. Trailers go through touching_ below, which lets one be
    // reported again only after it has left.
    if (const auto* head = other->GetComponent<HarvesterHeadView>()) {
        HarvestBattleRules::GearHitsHead(own->Uid(), head->UID);
        return;
    }
    const auto* body = other->GetComponent<HarvesterBodyView>();
    if (!body || std::find(touching_.begin(), touching_.end(), body) != touching_.end()) return;
    touching_.push_back(body);
    engine::Log::Info(std::to_string(own->Uid()) + " trigger " + std::to_string(body->OwnerUid) + " " + std::to_string(body->Index));
    HarvestBattleRules::GearHitsBody(own->Uid(), body->OwnerUid, body->Index);
}

void HarvesterGearView::OnTriggerExit(engine::Collider* other) {
    if (!other || !HarvesterHeadView::IsHarvesterLayer(other->GetGameObject()->Layer())) return;
    const auto* body = other->GetComponent<HarvesterBodyView>();
    // body is null for a collider that is no trailer, and the erase then removes nothing, since
    // null is never stored in touching_.
    touching_.erase(std::remove(touching_.begin(), touching_.end(), body), touching_.end());
}

void HarvesterGearView::StopSpin() {
    if (spin_) spin_->Kill();
}

void HarvesterScrollView::Widen(float factor, float seconds) {
    if (!axis || !middleFrame || !leftFrame || !rightFrame || !leftPoint || !rightPoint) return;
    const float c = Vector3::Distance(leftFrame->Position(), rightFrame->Position());
    // c is the divisor of k below.
    if (c == 0) return;
    // The end handler of a running widening writes its final scales, so the new one builds on the
    // full size and not on a half-way one. This must come before the scales are read and before
    // the end values are replaced.
    if (widen_) widen_->Kill();
    // Saved at the first widening and not again, so that ResetReel goes back to the size before
    // all of them.
    if (!rest_) {
        rest_ = std::make_unique<Rest>();
        rest_->axis = axis->LocalScale().x;
        rest_->middle = middleFrame->LocalScale().x;
        rest_->width = rectangleWidth;
        if (leftRound) rest_->leftRound = leftRound->LocalPosition();
        if (rightRound) rest_->rightRound = rightRound->LocalPosition();
        rest_->leftFrame = leftFrame->LocalPosition();
        rest_->rightFrame = rightFrame->LocalPosition();
    }
    const float a0 = axis->LocalScale().x, m0 = middleFrame->LocalScale().x;
    const float d = Vector3::Distance(leftPoint->Position(), rightPoint->Position());
    // The axis grows by the factor, while the middle frame grows by the same added length, not the
    // same ratio. With c = 4, d = 2 and factor 1.5 the added length is 1, so k = (4 + 3 - 2) / 4 =
    // 1.25.
    const float k = (c + d * factor - d) / c;
    widenAxisEnd_ = a0 * factor;
    widenMiddleEnd_ = m0 * k;
    engine::Transform* ax = axis.Get();
    engine::Transform* middle = middleFrame.Get();
    // Duration and transforms are built into the tween, so it is reused only when they match. The
    // end values are the one part that can be replaced.
    if (widen_ && seconds == widenSeconds_ && ax == widened_[0] && middle == widened_[1]) {
        widenAxis_->SetEndValue(widenAxisEnd_);
        widenMiddle_->SetEndValue(widenMiddleEnd_);
        widen_->Restart();
        return;
    }
    MakeWiden(ax, middle, seconds);
}

void HarvesterScrollView::MakeWiden(engine::Transform* ax, engine::Transform* middle, float seconds) {
    // Remembered for the comparison in Widen that decides whether this tween can be played again.
    widenSeconds_ = seconds;
    widened_[0] = ax;
    widened_[1] = middle;
    engine::Ref<HarvesterScrollView> self(this);
    auto scaleX = [](engine::Transform* t, float x) {
        Vector3 s = t->LocalScale();
        s.x = x;
        t->SetLocalScale(s);
    };
    using FloatTween = engine::tween::ValueTween<float>;
    // Kept under the concrete type because Widen later calls SetEndValue on it.
    widenAxis_ = std::static_pointer_cast<FloatTween>(
        engine::tween::ToFloat([ax] { return ax->LocalScale().x; }, [ax, scaleX](const float& x) { scaleX(ax, x); }, widenAxisEnd_, seconds));
    widenMiddle_ = std::static_pointer_cast<FloatTween>(engine::tween::ToFloat(
        [middle] { return middle->LocalScale().x; }, [middle, scaleX](const float& x) { scaleX(middle, x); }, widenMiddleEnd_, seconds));
    auto s = engine::tween::NewSequence();
    // Joined, so axis and middle frame grow together over the same time.
    s->Append(widenAxis_).Join(widenMiddle_);
    // Every step: the round ends and frames follow their points, the rectangle the reel's width.
    s->OnUpdate([self] {
        if (!self) return;
        if (self->leftRound) self->leftRound->SetPosition(self->leftPoint->Position());
        if (self->rightRound) self->rightRound->SetPosition(self->rightPoint->Position());
        // Follows the moving points with a fixed margin: points 2 apart give a width of 2.3.
        self->rectangleWidth = Vector3::Distance(self->leftPoint->Position(), self->rightPoint->Position()) + 0.3f;
        if (self->leftFramePoint) self->leftFrame->SetPosition(self->leftFramePoint->Position());
        if (self->rightFramePoint) self->rightFrame->SetPosition(self->rightFramePoint->Position());
    });
    engine::Ref<engine::Transform> axisRef(ax), middleRef(middle);
    // The end scales are read from the view when the tween is killed, not captured here, so a
    // tween that Widen reuses ends on its latest values.
    s->OnKill([self, axisRef, middleRef, scaleX] {
        if (!self) return;
        if (axisRef) scaleX(axisRef.Get(), self->widenAxisEnd_);
        if (middleRef) scaleX(middleRef.Get(), self->widenMiddleEnd_);
    });
    s->SetLink(GetGameObject());
    widen_ = s;
}

void HarvesterScrollView::Pulse() {
    if (pulse_) pulse_->Kill();  // the blade back at its rest scale
    if (!blade) return;
    engine::Transform* t = blade->GetTransform();
    // Read after the kill above; a scale taken in mid-pulse would become the new rest and the
    // blade would grow or shrink from call to call.
    const Vector3 rest = t->LocalScale();
    // The target scales were worked out from the rest scale at build time, so another rest scale
    // needs a new tween.
    if (pulse_ && rest == pulseRest_) {
        pulse_->Restart();
        return;
    }
    MakePulse(t, rest);
}

void HarvesterScrollView::MakePulse(engine::Transform* t, const engine::Vector3& rest) {
    pulseRest_ = rest;
    auto s = engine::tween::NewSequence();
    // From a rest scale of 1 the blade goes to 1.2 and then to about 0.83, not back to 1. The end
    // handler below is what restores the rest scale.
    s->Append(engine::tween::DOScale(t, rest * 1.2f, 0.2f)).Append(engine::tween::DOScale(t, rest / 1.2f, 0.2f));
    engine::Ref<engine::Transform> ref(t);
    s->OnKill([ref, rest] {
        if (ref) ref->SetLocalScale(rest);
    });
    s->SetLink(GetGameObject());
    pulse_ = s;
}

void HarvesterScrollView::PrepareEffects() {
    // Building the tweens here spares the first level-up that work. Each is killed at once but
    // kept, ready for Restart.
    if (blade && !pulse_) {
        MakePulse(blade->GetTransform(), blade->GetTransform()->LocalScale());
        pulse_->Kill();  // before its first step: its end puts back the scale it has
    }
    if (!widen_ && axis && middleFrame && leftFrame && rightFrame && leftPoint && rightPoint) {
        widenAxisEnd_ = axis->LocalScale().x;  // the kill below keeps the reel as it stands
        widenMiddleEnd_ = middleFrame->LocalScale().x;
        // Built with the level-up duration, so a Widen call with that duration and the same
        // transforms can reuse it.
        MakeWiden(axis.Get(), middleFrame.Get(), kLevelUpWidenSeconds);
        widen_->Kill();
    }
}

void HarvesterScrollView::ResetReel() {
    // The kills come first because the widening's end handler writes its widened scales, which
    // would otherwise overwrite the rest values set below.
    if (widen_) widen_->Kill();
    if (pulse_) pulse_->Kill();  // the blade's scale as before it
    // Without a widening nothing was saved and the reel still has its own size.
    if (!rest_) return;
    auto scaleX = [](engine::Transform* t, float x) {
        Vector3 s = t->LocalScale();
        s.x = x;
        t->SetLocalScale(s);
    };
    if (axis) scaleX(axis.Get(), rest_->axis);
    if (middleFrame) scaleX(middleFrame.Get(), rest_->middle);
    if (leftRound) leftRound->SetLocalPosition(rest_->leftRound);
    if (rightRound) rightRound->SetLocalPosition(rest_->rightRound);
    if (leftFrame) leftFrame->SetLocalPosition(rest_->leftFrame);
    if (rightFrame) rightFrame->SetLocalPosition(rest_->rightFrame);
    rectangleWidth = rest_->width;
}

// spin_ stays set after StopSpin, so whether it exists says nothing about whether it is running.
bool HarvesterGearView::Spinning() const { return spin_ && spin_->IsActive(); }

// --- trailers and piles ---------------------------------------------------------------------------

void HarvesterBodyView::Init(int32_t uid, int32_t index, int32_t cropType) {
    OwnerUid = uid;
    Index = index;
    // A spare of the same crop is preferred to a new pile. Either way the pile sits under resRoot,
    // or under the trailer itself where there is none.
    if (HarvestPlantView* spare = HarvestPlantView::TakeSpare(cropType, resRoot ? resRoot.Get() : GetTransform())) {
        spare->bodyView = engine::Ref<HarvesterBodyView>(this);
        // A carried pile can't be picked; Drop makes it pickable.
        spare->pickable = false;
        pile = engine::Ref<HarvestPlantView>(spare);
        return;
    }
    const std::string name = kPilePrefix + std::to_string(cropType);
    if (!engine::Template::IsRegistered(name)) {
        engine::Log::Warning("Harvest pile template " + name + " is missing; the trailer carries none.");
        return;
    }
    engine::GameObject* object = engine::Instantiate(name, resRoot ? resRoot.Get() : GetTransform());
    HarvestPlantView* plant = object->GetOrAddComponent<HarvestPlantView>();
    plant->bodyView = engine::Ref<HarvesterBodyView>(this);
    plant->pickable = false;
    // TakeSpare matches spares by this number, so a new pile must have it before it is ever
    // recycled.
    plant->crop = cropType;
    pile = engine::Ref<HarvestPlantView>(plant);
}

void HarvesterBodyView::SetSkin(int32_t index) { ApplySkin(skinMeshList, index); }

void HarvesterBodyView::Pulse() {
    if (pulseSequence_) {
        pulseSequence_->Restart();  // a running one's end sets the scale back to one first
        return;
    }
    engine::Transform* t = GetTransform();
    auto s = engine::tween::NewSequence();
    // Swells to 1.5 in 0.2 s and shrinks back in 0.1 s. The scales are absolute, so a trailer is
    // expected to rest at scale one.
    s->Append(engine::tween::DOScale(t, {1.5f, 1.5f, 1.5f}, 0.2f)).Append(engine::tween::DOScale(t, {1, 1, 1}, 0.1f));
    engine::Ref<engine::Transform> ref(t);
    s->OnKill([ref] {
        if (ref) ref->SetLocalScale({1, 1, 1});
    });
    s->SetLink(GetGameObject());
    pulseSequence_ = s;
}

void HarvesterBodyView::PreparePulse() {
    if (pulseSequence_) return;
    // With no sequence yet, Pulse takes its building branch, so pulseSequence_ is set for the kill
    // that follows.
    Pulse();
    pulseSequence_->Kill();  // before its first step: the scale stays one
}

void HarvesterBodyView::KeepSpares(int32_t count) {
    if (!engine::Template::IsRegistered(HarvesterView::kTrailerTemplate)) return;
    auto& spares = SpareBodies();
    // Dead entries go first so that they don't count as stock: three entries with one dead and a
    // count of 5 leave two, and three are made.
    spares.erase(std::remove_if(spares.begin(), spares.end(), [](const auto& r) { return !r; }), spares.end());
    for (auto i = static_cast<int32_t>(spares.size()); i < count; ++i) {
        engine::GameObject* object = engine::Instantiate(HarvesterView::kTrailerTemplate, SpareBodyHolder());
        HarvesterBodyView* body = object->GetOrAddComponent<HarvesterBodyView>();
        body->PreparePulse();
        // Recycle is what puts the new trailer on the spare list, so that list grows during this
        // loop; i does the counting.
        body->Recycle();
    }
}

void HarvestPlantView::KeepSpares(int32_t crop, int32_t count) {
    const std::string name = HarvesterBodyView::kPilePrefix + std::to_string(crop);
    if (!engine::Template::IsRegistered(name)) return;
    auto& spares = SparePiles();
    spares.erase(std::remove_if(spares.begin(), spares.end(), [](const auto& r) { return !r; }), spares.end());
    // r->crop is read without a null check, which relies on the erase just above. The count is per
    // crop: with two spares of this crop and a count of 3, one is made however many others are
    // held.
    const auto held = std::count_if(spares.begin(), spares.end(), [crop](const auto& r) { return r->crop == crop; });
    for (auto i = static_cast<int32_t>(held); i < count; ++i) {
        HarvestPlantView* pile = engine::Instantiate(name, SpareBodyHolder())->GetOrAddComponent<HarvestPlantView>();
        pile->crop = crop;
        pile->Recycle();
    }
}

bool HarvesterBodyView::Pulsing() const { return pulseSequence_ && pulseSequence_->IsActive(); }

void HarvesterBodyView::DropPile(const PlantBundle& record, bool exploded) {
    if (pile) pile->Drop(record, exploded);
    // The map is handed the trailer, not the pile, so this has to happen before Recycle clears the
    // trailer's link to its pile.
    if (IHarvestLoadedMap* map = IHarvestLoadedMap::Current()) map->JoinDroppedPile(this);
}

void HarvesterBodyView::EnterTransfer(int32_t count, std::function<void()> onDone) {
    // PlaceBody calls this again on later steps while the trailer is near the entry; the flag
    // keeps the running animation from starting over.
    if (playAnim) return;
    playAnim = true;
    if (transferSequence_) transferSequence_->Kill();
    HarvesterView* view = ownerView.Get();
    // Without an owner the trailer shrinks where it stands.
    const Vector3 target = view ? view->transferPos : GetTransform()->Position();
    engine::Transform* t = GetTransform();
    auto s = engine::tween::NewSequence();
    // The timeline is 0.8 s long: 0 to 0.5 moves to the target, and the interval holds until 0.8.
    // The shrink is inserted at 0.5 and ends at 0.7, inside that interval.
    s->Append(engine::tween::ToVector3([t] { return t->Position(); }, [t](const Vector3& v) { t->SetPosition(v); }, target, 0.5f));
    const Vector3 look = target - t->Position();
    if (look.sqrMagnitude() >= kSquaredZero) t->SetRotation(engine::Quaternion::LookRotation(look));
    s->AppendInterval(0.3f);
    s->Insert(0.5f, engine::tween::DOScale(t, {0, 0, 0}, 0.2f));
    const int32_t index = Index;
    engine::Ref<HarvesterView> owner(view);
    s->OnComplete([count, index, onDone = std::move(onDone), owner] {
        // Each trailer has its own sequence, but only the last of the train reports the end: with
        // a count of 4 that is index 3.
        if (count != index + 1 || !onDone) return;
        onDone();
        // onDone is the caller's code and may have removed the view, so the Ref is tested again
        // before the train is touched.
        if (!owner) return;
        // The train is made ready to follow the path again: no trailer counts as entering, scales
        // are back at one and the animation may run again.
        owner->enterTransferBodyIndex.clear();
        for (HarvesterBodyView* b : owner->bodies) {
            b->GetTransform()->SetLocalScale({1, 1, 1});
            b->playAnim = false;
        }
    });
    s->SetLink(GetGameObject());
    transferSequence_ = s;
}

void HarvesterBodyView::DestroySelf() { engine::Destroy(GetGameObject()); }

void HarvesterBodyView::Recycle() {
    if (pulseSequence_) pulseSequence_->Kill();  // its end sets the scale back to one; kept for the next pulse
    if (transferSequence_) transferSequence_->Kill();
    // Not kept like the pulse, since its target and callback belong to one transfer.
    transferSequence_.reset();
    // This only forgets the pile. A caller that wants it dropped or recycled must do so first, as
    // DropPiles and RecycleTrain do.
    pile = {};
    ownerView = {};
    OwnerUid = 0;
    Index = 0;
    playAnim = false;
    SetShown(mesh, true);
    if (resRoot) SetShown(engine::Ref<engine::GameObject>(resRoot->GetGameObject()), true);
    SetShown(waveEffect, false);
    engine::GameObject* go = GetGameObject();
    go->SetActive(false);
    go->GetTransform()->SetParent(SpareBodyHolder(), false);
    // A transfer shrinks the trailer to zero, so the next user would otherwise get an invisible
    // one.
    go->GetTransform()->SetLocalScale({1, 1, 1});
    SpareBodies().emplace_back(this);
}

void HarvesterBodyView::DropSpares() {
    // Spares under the holder are destroyed with it, so both lists are emptied too. The next call
    // to SpareBodyHolder makes a new holder.
    if (engine::GameObject* holder = SpareBodyHolderObject().Get()) engine::Destroy(holder);
    SpareBodyHolderObject() = {};
    SpareBodies().clear();
    SparePiles().clear();
}

HarvesterBodyView* HarvesterBodyView::TakeSpare(engine::Transform* parent) {
    auto& spares = SpareBodies();
    while (!spares.empty()) {
        HarvesterBodyView* body = spares.back().Get();
        spares.pop_back();
        if (!body) continue;  // went with its scene
        engine::GameObject* go = body->GetGameObject();
        // The world pose isn't kept; AddBody places the trailer itself. It is switched on after it
        // has left the inactive holder.
        go->GetTransform()->SetParent(parent, false);
        go->SetActive(true);
        return body;
    }
    return nullptr;
}

void HarvesterBodyView::OnDestroy() {
    if (pulseSequence_) pulseSequence_->Kill();
    if (transferSequence_) transferSequence_->Kill();
}

void HarvestPlantView::Pick(const std::function<void()>& onPicked) {
    // Under the map, so that it goes with it; none: in the world.
    const Vector3 at = GetTransform()->Position() + Vector3{0, 0.5f, 0};
    HarvestMapView* map = HarvestMapQueries::GetMapView();
    engine::Transform* parent = map ? map->GetTransform() : nullptr;
    // Shown half a unit above the pile. Under the map the position is converted to the map's own
    // space; without a map it stays a world position.
    BaseEffect::Play("Land_VFX_" + std::to_string(model.type), parent ? parent->InverseTransformPoint(at) : at, parent, 1);
    AudioController::Instance().PlayOneShotSfx("Pop1", 1.0f);
    // The pile leaves the battle's records before the caller hears of the pick.
    HarvestMapQueries::RemovePlantEverywhere(this);
    if (onPicked) onPicked();
}

void HarvestPlantView::Recycle() {
    if (settle_) settle_->Kill();
    // Removed at once and not at the end of the frame, because a trailer may take this pile again
    // in the same frame and physics must not move a carried pile. Drop adds a new body when
    // needed.
    if (auto* body = GetComponent<engine::RigidBody>()) engine::DestroyImmediate(body);
    bodyView = {};
    pickable = true;
    // crop is deliberately untouched by this reset: TakeSpare finds the pile by it.
    model = {};
    dropped = exploded = false;
    SetShown(outline, false);
    SetShown(explosionObj, false);
    engine::GameObject* go = GetGameObject();
    go->SetActive(false);
    go->GetTransform()->SetParent(SpareBodyHolder(), false);
    SparePiles().emplace_back(this);
}

HarvestPlantView* HarvestPlantView::TakeSpare(int32_t crop, engine::Transform* parent) {
    auto& spares = SparePiles();
    // Runs from the back, so erasing an entry doesn't shift those still to be looked at.
    for (size_t i = spares.size(); i-- > 0;) {
        HarvestPlantView* pile = spares[i].Get();
        // A dead entry passes this test so that it is erased below; a live one of another crop
        // stays in the list.
        if (pile && pile->crop != crop) continue;
        spares.erase(spares.begin() + static_cast<std::ptrdiff_t>(i));
        if (!pile) continue;  // went with its scene
        engine::Transform* t = pile->GetTransform();
        t->SetParent(parent, false);
        // A dropped pile was left somewhere on the field, so its local pose is set to sit exactly
        // on the new parent.
        t->SetLocalPosition({0, 0, 0});
        t->SetLocalRotation(engine::Quaternion::identity);
        t->SetLocalScale({1, 1, 1});
        pile->GetGameObject()->SetActive(true);
        return pile;
    }
    return nullptr;
}

void HarvestPlantView::Drop(const PlantBundle& record, bool blown) {
    model = record;
    pickable = true;
    dropped = true;
    exploded = blown;
    engine::Transform* t = GetTransform();
    // Detached with its world pose kept, so it stays where it was when the trailer is recycled and
    // moved away.
    t->SetParent(nullptr, true);
    SetShown(outline, true);
    if (blown) {
        SetShown(explosionObj, true);
        auto* body = GetGameObject()->GetOrAddComponent<engine::RigidBody>();
        // Maps a random 0..1 to the range from -kBlastOffset to +kBlastOffset: 0.25 gives minus
        // half of it. The blast centre is thus off to one side and the pile is thrown a different
        // way each time.
        const auto side = [] { return (HarvestViewRandom::Value() * 2 - 1) * kBlastOffset; };
        const float dx = side(), dz = side();
        engine::AddExplosionForce(*body, kBlastForce, t->Position() + Vector3{dx, 0, dz}, kBlastRadius, kBlastUpwards,
                                  engine::ForceMode::Impulse);
    } else if (settle_) {
        settle_->Restart();
    } else {
        // An unblown pile only sinks or rises to kDropHeight. x and z are read afresh at each
        // step, so the tween doesn't hold the pile in place sideways.
        settle_ = engine::tween::ToFloat([t] { return t->Position().y; },
                                         [t](const float& y) {
                                             Vector3 p = t->Position();
                                             p.y = y;
                                             t->SetPosition(p);
                                         },
                                         kDropHeight, 0.3f);
        settle_->SetLink(GetGameObject());
    }
}

// --- the view -------------------------------------------------------------------------------------

void HarvesterView::Init(int32_t uid) {
    uid_ = uid;
    // A whole battle's path (one point per physics step) and train without growing in a frame.
    trail.Points.reserve(kReservedPathPoints);
    trail.Targets.reserve(HarvestConstants::kReservedTrailers);
    bodies.reserve(HarvestConstants::kReservedTrailers);
    if (headView) headView->Init(uid);
    if (harvesterUIView) harvesterUIView->Init(uid);
    if (scrollView) scrollView->PrepareEffects();
    if (!pulseWave_) {
        // The wave is made while the view is set up, so the first trailer added doesn't have to
        // build it.
        MakePulseWave();
        pulseWave_->Kill();  // before its first step: a level-up restarts it
    }
    static constexpr std::string_view kRootPrefix = "HarvesterBodyRoot_";
    // The longest int32_t, -2147483648, has 11 characters, so 12 bytes after the prefix are enough
    // and to_chars can't run out of room.
    char name[kRootPrefix.size() + 12];
    kRootPrefix.copy(name, kRootPrefix.size());
    const char* end = std::to_chars(name + kRootPrefix.size(), name + sizeof name, uid).ptr;
    const std::string_view rootName(name, static_cast<size_t>(end - name));
    // A view kept through its death still has its root, switched off by Die; it is renamed for the
    // new id and switched on.
    if (bodyRoot) {
        bodyRoot->GetGameObject()->SetName(rootName);  // into the kept name's room
        bodyRoot->GetGameObject()->SetActive(true);
    } else {
        // The root is made without a parent, not under the view: trailers must not move with the
        // harvester, since LayBodies places them in the world.
        bodyRoot = engine::Ref<engine::Transform>(engine::GameObject::Create(std::string(rootName))->GetTransform());
    }
}

void HarvesterView::SetSkin(int32_t index) {
    // Kept for trailers added later, which AddBody colours by it.
    skinIndex = index;
    if (const char* name = SkinName(index)) skinMaterial_ = name;
    ApplySkin(skinMeshList, index);
    if (harvesterUIView) harvesterUIView->SetSkin(index);
}

void HarvesterView::SetNameId(int32_t id) {
    nameId = id;
    if (harvesterUIView) harvesterUIView->SetPlayerName(id);
}

void HarvesterView::AddBody(int32_t cropType) {
    if (IsLocal(uid_)) Haptics::Vibrate(10, Haptics::Style::Soft);
    if (!engine::Template::IsRegistered(kTrailerTemplate)) {
        engine::Log::Warning(std::string("Harvester trailer template ") + kTrailerTemplate + " is missing; no trailer added.");
        return;
    }
    engine::Transform* parent = bodyRoot ? bodyRoot.Get() : nullptr;
    HarvesterBodyView* body = HarvesterBodyView::TakeSpare(parent);
    engine::GameObject* object = body ? body->GetGameObject() : engine::Instantiate(kTrailerTemplate, parent);
    if (!body) body = object->GetOrAddComponent<HarvesterBodyView>();
    body->ownerView = engine::Ref<HarvesterView>(this);
    body->SetSkin(skinIndex);
    engine::Transform* t = object->GetTransform();
    // The new trailer starts exactly where the front one stands, which then moves back to make
    // room. The first of a train starts 2 units behind the harvester.
    if (HarvesterBodyView* first = FirstBody()) {
        t->SetPositionAndRotation(first->GetTransform()->Position(), first->GetTransform()->Rotation());
    } else {
        engine::Transform* root = GetTransform();
        t->SetPositionAndRotation(root->Position() - root->Forward() * 2.0f, root->Rotation());
    }
    body->Init(uid_, 0, cropType);
    // Must run before the insert, or the new trailer would be moved and renumbered too. With A at
    // index 0 and B at 1, A takes B's place and becomes 1, B becomes 2, and the new one keeps 0.
    ShiftBodiesBack();
    bodies.insert(bodies.begin(), body);
    // After the insert, so the new trailer is counted and pulses first.
    UpgradeBodyEffect();
}

// Each trailer takes the place of the one behind it; every index moves up by one.
void HarvesterView::ShiftBodiesBack() {
    // Front to back matters: the place of the next trailer is read before that one is moved. The
    // other way round, the whole train would end up in the last place.
    for (size_t i = 0; i + 1 < bodies.size(); ++i) {
        engine::Transform* next = bodies[i + 1]->GetTransform();
        bodies[i]->GetTransform()->SetPositionAndRotation(next->Position(), next->Rotation());
        ++bodies[i]->Index;
    }
    // The last trailer has no place to take; it stays put until LayBodies finds it one further
    // back.
    if (!bodies.empty()) ++bodies.back()->Index;
}

// The pulses run from the head backwards, 150 ms apart, over at most the first five trailers (as
// many as the train had at the call). One wave serves every call.
void HarvesterView::UpgradeBodyEffect() {
    pulsed_ = std::min<size_t>(bodies.size(), kPulsedTrailers);
    if (pulseWave_) {
        pulseWave_->Restart();
        return;
    }
    MakePulseWave();
}

void HarvesterView::MakePulseWave() {
    auto s = engine::tween::NewSequence();
    for (size_t j = 0; j < static_cast<size_t>(kPulsedTrailers); ++j) {
        // The wave has a step for each of the kPulsedTrailers places, whatever the train's length.
        // Steps from pulsed_ on do nothing, which lets one sequence serve trains of any size.
        if (j > 0) s->AppendInterval(kPulseGap);
        s->AppendCallback([this, j] {
            if (j >= pulsed_) return;
            // The train may have got shorter since the wave began: started with five and cut to
            // two, the step for place 2 lands in the else branch and ends the wave.
            if (j < bodies.size()) {
                bodies[j]->Pulse();
            } else {
                engine::Log::Error("bodyList.Count < index");
                if (pulseWave_) pulseWave_->Kill();
            }
        });
    }
    // The steps capture the bare view pointer, so the wave must not outlive the view; OnDestroy
    // kills it as well.
    s->SetLink(GetGameObject());
    pulseWave_ = s;
}

void HarvesterView::DropPiles(const std::vector<PlantBundle>& piles, bool exploded) {
    // More piles than trailers: the trailers there are drop the last of them.
    const size_t c = bodies.size();
    const size_t n = std::min(piles.size(), c);
    const size_t skip = piles.size() - n;
    for (size_t k = 0; k < n; ++k) {
        HarvesterBodyView* b = bodies[c - n + k];
        // Dropping comes first, because it needs the pile link that Recycle clears.
        b->DropPile(piles[skip + k], exploded);
        b->Recycle();
    }
    bodies.resize(c - n);
}

void HarvesterView::Die(const std::vector<PlantBundle>& piles, bool keep) {
    if (IsLocal(uid_)) Haptics::Vibrate(10, Haptics::Style::Soft);
    static const std::string kCrushSfx = "sfx_crush_наш трактор";  // longer than a string holds in place
    AudioController::Instance().PlayOneShotSfx(kCrushSfx, 1.0f);
    // Given back once: a view of a followed battle took its colour and name from the field, not
    // from the roster's free lists.
    if (HarvesterRoster* registry = HarvesterRoster::Current()) {
        auto giveBack = [](std::vector<int32_t>& free, int32_t value) {
            if (std::find(free.begin(), free.end(), value) == free.end()) free.push_back(value);
        };
        giveBack(registry->FreeSkins, skinIndex);
        giveBack(registry->FreeNames, nameId);
    }
    // The field has published the death already when it keeps the map.
    if (EventBus* bus = ActivityEvents::Bus(); bus && !IHarvestLoadedMap::FieldKeepsMap()) bus->Publish(EventHarvestViewDie{uid_});
    if (headView) {
        headView->Explode();
        if (!keep) headView->DestroySelf();
    }
    // Comes before the root is destroyed or switched off: the trailers that drop a pile are moved
    // to the spare holder here and so survive it.
    DropPiles(piles, true);
    if (keep) {
        for (HarvesterBodyView* b : bodies) b->DestroySelf();  // more trailers than piles
        bodies.clear();
        ResetAsBuilt();
        // Revive switches the view's object on again and Init the root, so a kept view needs both
        // calls before its next life.
        if (bodyRoot) bodyRoot->GetGameObject()->SetActive(false);
        GetGameObject()->SetActive(false);
        return;
    }
    // The root is no child of the view, so it has to be destroyed on its own; trailers still under
    // it go with it.
    if (bodyRoot) engine::Destroy(bodyRoot->GetGameObject());
    engine::Destroy(GetGameObject());
}

void HarvesterView::Revive() { GetGameObject()->SetActive(true); }

void HarvesterView::RecycleTrain() {
    for (HarvesterBodyView* b : bodies) {
        // The pile goes first: it is a child of the trailer, and the trailer's own Recycle forgets
        // it.
        if (HarvestPlantView* pile = b->Pile()) pile->Recycle();
        b->Recycle();
    }
    bodies.clear();
}

// Tweens killed (their ends run), switches and the recorded path as a new view has them.
void HarvesterView::ResetAsBuilt() {
    StopBlink();
    if (pulseWave_) pulseWave_->Kill();
    UseScrollBlade();
    if (scrollView) scrollView->ResetReel();
    if (gearView) {
        // UseScrollBlade stops the spin only if the gear blade was showing, so it is stopped here
        // in any case.
        gearView->StopSpin();
        gearView->ForgetTouching();
    }
    if (harvesterUIView) harvesterUIView->ResetPlate();
    for (const auto* effect : {&waveEffect, &shieldEffect, &speedUpEffect}) SetShown(*effect, false);
    // Clearing a vector keeps its capacity, so the room reserved in Init is still there for the
    // next battle.
    trail.Points.clear();
    trail.Targets.clear();
    enterTransfer = false;
    transferPos = currentVelocity = enterHeadPos = lastLogicPosition = {0, 0, 0};
    onTransferDone = nullptr;
    enterTransferBodyIndex.clear();
    transferStartTime = 0;
    if (auto* body = GetComponent<engine::Rigidbody>()) body->velocity = {0, 0, 0};
    // Effects played on the view (a level-up's) go back to their pool.
    GetComponentsInChildren<BaseEffect>(false, playedEffects_);
    for (BaseEffect* effect : playedEffects_)
        if (effect->GetGameObject() != GetGameObject()) effect->Recycle();
    playedEffects_.clear();
}

void HarvesterView::StartTransfer(const Vector3& exitPosition, std::function<void()> onDone) {
    enterTransfer = true;
    GetTransform()->SetLocalScale({0, 0, 0});
    transferPos = exitPosition;
    onTransferDone = std::move(onDone);
    const auto* body = GetComponent<engine::Rigidbody>();
    // Taken before StopMovement below, because AdvanceGhost carries the path on at this speed once
    // the head stands still.
    currentVelocity = body ? body->velocity : Vector3{0, 0, 0};
    enterHeadPos = GetTransform()->Position();
    transferStartTime = HarvestBattleQueries::Now();
    HarvestBattleQueries::StopMovement(HarvestBattleQueries::BattleData(), uid_);
    // The callback is normally run by the last trailer's animation; without trailers nobody else
    // would call it.
    if (bodies.empty() && onTransferDone) onTransferDone();
}

float HarvesterView::DistanceTo(const Vector3& position) const {
    // The nearest part of the train counts, so a long harvester is near a point its head has long
    // passed.
    float best = Vector3::Distance(GetTransform()->Position(), position);
    for (const HarvesterBodyView* b : bodies) best = std::min(best, Vector3::Distance(b->GetTransform()->Position(), position));
    return best;
}

void HarvesterView::ShowWave() { SetShown(waveEffect, true); }
void HarvesterView::HideWave() {
    SetShown(waveEffect, false);
    for (HarvesterBodyView* b : bodies) SetShown(b->waveEffect, false);
}
void HarvesterView::ShowSpeedUp() { SetShown(speedUpEffect, true); }
void HarvesterView::HideSpeedUp() { SetShown(speedUpEffect, false); }
void HarvesterView::ShowShield() { SetShown(shieldEffect, true); }
void HarvesterView::HideShield() { SetShown(shieldEffect, false); }

void HarvesterView::StartBlink() {
    // Ending the old blink restores full opacity, so the new fade starts from 1.
    if (blinkSequence_) blinkSequence_->Kill();
    // The last blink plays again while the skin's materials are the ones it fades.
    size_t n = 0;
    bool same = blinkSequence_ != nullptr;
    for (const auto& r : skinMeshList)
        if (r) {
            // Called before the comparison and before the materials are collected, so that the
            // fade doesn't reach other renderers through a shared skin material.
            r->OwnMaterial();
            same = same && n < blinkMaterials_.size() && blinkMaterials_[n] == r->material;
            ++n;
        }
    // The sizes are compared too: with fewer renderers than before, the loop alone would still
    // find them all equal.
    if (same && n == blinkMaterials_.size()) {
        blinkSequence_->Restart();
        return;
    }
    blinkMaterials_.clear();
    for (const auto& r : skinMeshList)
        if (r) blinkMaterials_.push_back(r->material);
    auto s = engine::tween::NewSequence();
    // All materials fade together. Each tween holds its material by shared pointer, so a skin
    // changed during the blink leaves nothing dangling.
    for (const auto& m : blinkMaterials_)
        s->Join(engine::tween::ToFloat([m] { return m->Alpha(); }, [m](const float& a) { m->SetAlpha(a); }, 0.5f, 0.25f));
    // Back and forth without end: 0.25 s down to 0.5 and 0.25 s up again, until the sequence is
    // killed.
    s->SetLoops(-1, engine::tween::LoopType::Yoyo);
    engine::Ref<HarvesterView> self(this);
    s->OnKill([self] {
        if (HarvesterView* view = self.Get()) view->RestoreOpacity();
    });
    s->SetLink(GetGameObject());
    blinkSequence_ = s;
}

void HarvesterView::RestoreOpacity() {
    // Works on the materials the renderers hold now, which after a change of skin may not be the
    // ones that were fading.
    for (const auto& r : skinMeshList)
        if (r && r->material) r->material->SetAlpha(1);
}

void HarvesterView::StopBlink() {
    if (blinkSequence_) blinkSequence_->Kill();  // kept for the next blink
}

bool HarvesterView::Blinking() const { return blinkSequence_ && blinkSequence_->IsActive(); }

void HarvesterView::UseGearBlade() {
    // Missing parts are logged and then passed over; the blade that is there is still switched.
    if (!scrollView) engine::Log::Error("scrollView is null");
    else if (!scrollView->blade) engine::Log::Error("scrollView.Blade is null");
    if (!gearView) engine::Log::Error("gearView is null");
    else if (!gearView->blade) engine::Log::Error("gearView.Blade is null");
    if (scrollView) SetShown(scrollView->blade, false);
    if (gearView) {
        SetShown(gearView->blade, true);
        gearView->StartSpin();
    }
}

void HarvesterView::UseScrollBlade() {
    if (gearView && gearView->blade && gearView->blade->ActiveSelf()) {
        gearView->StopSpin();
        SetShown(gearView->blade, false);
    }
    if (scrollView) SetShown(scrollView->blade, true);
}

// --- the path and the train -----------------------------------------------------------------------

void HarvesterView::FixedUpdate() {
    if (IHarvestLoadedMap::ViewsOnlyFollow()) return;  // the field lays the trailers
    RecordStep(engine::Time::FixedDeltaTime());
}

void HarvesterView::RecordStep(float dt) {
    if (!enterTransfer) {
        engine::Transform* head = headView ? headView->GetTransform() : GetTransform();
        // The path takes x and z from the head's parent and the height from the head's local y
        // plus 1: a parent at (3, 0, 5) and a local y of 0.2 record (3, 1.2, 5).
        engine::Transform* parent = head->Parent() ? head->Parent() : head;
        const Vector3 p = parent->Position();
        trail.Points.push_back({p.x, head->LocalPosition().y + 1.0f, p.z});
    } else {
        AdvanceGhost(dt);
    }
    // After the new point, so the trailers follow the position of this very step.
    LayBodies(dt);
}

void HarvesterView::AdvanceGhost(float dt) {
    // A position of about zero means that the ghost hasn't started; it then goes on from the
    // newest recorded point, without a gap in the path.
    if (lastLogicPosition.sqrMagnitude() < kSquaredZero && !trail.Points.empty()) lastLogicPosition = trail.Points.back();
    Vector3 stepBy = currentVelocity * dt;
    const float elapsed = HarvestBattleQueries::Now() - transferStartTime;
    // The ghost speeds up after 0.8 s to draw the train in: at 1 s its step is three times as
    // long, at 2 s six times.
    if (elapsed > 0.8f) stepBy = stepBy * (3.0f * elapsed);
    lastLogicPosition = lastLogicPosition + stepBy;
    trail.Points.push_back(lastLogicPosition);
}

// Walks back along the path from point `segment` (the newer end) until `remaining` drops to 0 or
// below; false when the oldest point is reached first.
bool HarvesterView::WalkBack(size_t& segment, float& remaining) const {
    while (remaining > 0) {
        if (segment == 0) return false;
        // remaining usually ends below zero, and PlaceBody uses the overshoot. With points 0.4
        // apart and 1 to go, it runs 0.6, 0.2, -0.2 and stops three points back.
        remaining -= Vector3::Distance(trail.Points[segment], trail.Points[segment - 1]);
        --segment;
    }
    return true;
}

void HarvesterView::LayBodies(float dt) {
    if (bodies.empty() || trail.Points.empty()) return;
    size_t segment = trail.Points.size() - 1;
    float remaining = step;
    // The path is still shorter than one step, as just after a spawn; the train stays where it is.
    if (!WalkBack(segment, remaining)) return;
    if (trail.Targets.empty()) trail.Targets.emplace_back();
    PlaceBody(0, segment, remaining, dt);
    for (size_t i = 1; i < bodies.size(); ++i) {
        // Goes on from the last trailer's place and overshoot, so the path is walked once for the
        // whole train. An overshoot of -0.2 with a step of 1 leaves 0.8 to go.
        remaining += step;
        if (!WalkBack(segment, remaining)) {
            // The path is too short for this trailer. It is hidden until MoveBodyToTarget has a
            // place for it and shows it again.
            ShowBody(*bodies[i], false);
            return;
        }
        if (trail.Targets.size() <= i) trail.Targets.resize(i + 1);
        PlaceBody(i, segment, remaining, dt);
    }
}

void HarvesterView::PlaceBody(size_t i, size_t segment, float remaining, float dt) {
    HarvesterBodyView* b = bodies[i];
    // During a transfer, a trailer closer than one step to where the head went in leaves the path
    // and plays its own entry animation.
    if (enterTransfer && Vector3::Distance(b->GetTransform()->Position(), enterHeadPos) < step) {
        const int32_t index = static_cast<int32_t>(i);
        // Recorded once, though this branch runs again on later steps. MoveBodyToTarget skips the
        // indices listed here, so path and animation don't both move the trailer.
        if (std::find(enterTransferBodyIndex.begin(), enterTransferBodyIndex.end(), index) == enterTransferBodyIndex.end())
            enterTransferBodyIndex.push_back(index);
        b->EnterTransfer(static_cast<int32_t>(bodies.size()), onTransferDone);
        return;
    }
    const Vector3& a = trail.Points[segment];
    // In range because the first walk, with a step above zero, goes back at least one point from
    // the newest.
    const Vector3& newer = trail.Points[segment + 1];
    const Vector3 d = (a - newer).normalized();
    TrailTarget& target = trail.Targets[i];
    // d points to the older end and remaining is zero or less, so this moves back towards the
    // newer point by the overshoot. With -0.2 the trailer sits 0.2 on the newer side of a, exactly
    // one step behind.
    target.Position = a + d * remaining;
    target.Direction = newer - target.Position;
    MoveBodyToTarget(i, dt);
}

void HarvesterView::MoveBodyToTarget(size_t i, float dt) {
    const int32_t index = static_cast<int32_t>(i);
    if (std::find(enterTransferBodyIndex.begin(), enterTransferBodyIndex.end(), index) != enterTransferBodyIndex.end()) return;
    if (i >= bodies.size() || i >= trail.Targets.size()) return;
    HarvesterBodyView& b = *bodies[i];
    ShowBody(b, true);
    engine::Transform* t = b.GetTransform();
    const TrailTarget& target = trail.Targets[i];
    const Vector3 from = t->Position();
    const float distance = Vector3::Distance(from, target.Position);
    // Limits the move to kMaxTrailerSpeed: 2 units away with 0.5 allowed in this step gives 0.25,
    // a move of 0.5. At distance 0 the division gives no number, and the isfinite test below then
    // leaves the position alone.
    const float fraction = std::clamp(std::min(distance, kMaxTrailerSpeed * dt) / distance, 0.0f, 1.0f);
    const Vector3 to = from + (target.Position - from) * fraction;
    if (std::isfinite(to.x) && std::isfinite(to.y) && std::isfinite(to.z)) t->SetPosition(to);
    // A direction of no length has no rotation, so the trailer keeps the one it has.
    if (target.Direction.sqrMagnitude() >= kSquaredZero) t->SetRotation(engine::Quaternion::LookRotation(target.Direction));
}

void HarvesterView::ShowBody(HarvesterBodyView& b, bool shown) {
    // Only the mesh and the pile's root are switched; the trailer's own object stays on, so it can
    // still be moved and shown again.
    SetShown(b.mesh, shown);
    if (b.resRoot) SetShown(engine::Ref<engine::GameObject>(b.resRoot->GetGameObject()), shown);
}

void HarvesterView::OnDestroy() {
    // The kept tweens are ended with the view, since their steps and end handlers work on it.
    StopBlink();
    if (pulseWave_) pulseWave_->Kill();
}
