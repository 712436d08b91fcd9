/*
 * Shows how much of a crop is left and lets characters take units of it. The entity works out its
 * counts from the element's stage data whenever they are needed and hands them to its animation,
 * which either switches between broken stages or drops fruits. Harvest only sends the operation;
 * the look follows when OnOperateResp receives the answer and tells the animation which character
 * took the units. For a player the reward then flies off, and for an NPC an item goes on its back.
 */
#include "game/survival/CropResProgressEntity.h"

#include <algorithm>

#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenShapes.h"
#include "game/homeland/ElementDataExtensions.h"
#include "game/homeland/ElementProductLogic.h"
#include "game/homeland/ModelAliases.h"
#include "game/kit/Haptics.h"
#include "game/homeland/BackItemManager.h"
#include "game/homeland/ModelAssets.h"
#include "game/items/RewardAnimator.h"
#include "game/homeland/AutoHarvester.h"
#include "game/survival/CharacterNPC.h"
#include "game/survival/CharacterPlayer.h"
#include "game/survival/Interactable.h"
#include "proto/game/request.pb.h"
#include "proto/game/response.pb.h"
#include "protocol/model/ItemKey.h"

using namespace homeland_model;
namespace tw = engine::tween;

namespace {
std::shared_ptr<ProductStageData> StageOf(int32_t id) {
    std::shared_ptr<ProductStageData> d;
    ElementDataExtensions::TryGetProductStage(id, d);
    return d;
}
}  // namespace

// --- broken look --------------------------------------------------------------------------------

void CropResProgressAnimBroken::ShowState(int32_t left, int32_t all) {
    remaining = left;
    total = all;
    if (emptyRoot) emptyRoot->GetGameObject()->SetActive(left == 0 && showEmptyRoot);
    // An emptied crop no longer blocks the way: its collider becomes a trigger, and turns solid
    // again when units are back.
    if (obsCollider) obsCollider->isTrigger = left == 0;
    const int32_t last = static_cast<int32_t>(produceStates.size()) - 1;
    // State i stands for i + 1 units left, and higher counts share the last state. With three
    // states, 5 left shows index 2, 1 left shows index 0, and 0 left gives -1, which shows none.
    const int32_t shown = std::min(left - 1, last);
    for (int32_t i = 0; i <= last; ++i)
        if (produceStates[static_cast<size_t>(i)]) produceStates[static_cast<size_t>(i)]->GetGameObject()->SetActive(i == shown);
}

void CropResProgressAnimBroken::ChangeCount(int32_t newRemaining, Character* character) {
    if (newRemaining == total) return;
    // Worked out before ShowState overwrites remaining. Going from 5 to 2 gives 3; a difference of
    // zero or less is raised to 1, so a taker sees at least one unit fly.
    int32_t taken = remaining - newRemaining;
    if (taken < 2) taken = 1;
    ShowState(newRemaining, total);
    if (!character) return;
    flownCounts.push_back(taken);
    const public_::Item item = protocol::ItemFromKey(ResKey(), taken);
    const engine::Vector3 from = (shakeRoot ? shakeRoot : GetTransform())->Position();
    RewardAnimator* r = RewardAnimator::Instance();
    if (dynamic_cast<CharacterPlayer*>(character)) {
        if (r) r->FlyFromWorld(from, item, true, {});
    } else if (auto* npc = dynamic_cast<CharacterNPC*>(character)) {
        if (r) {
            RewardFlyRequest req;
            req.Position = from;
            req.Item = item;
            req.Target = npc->GetTransform();
            req.TargetKind = DropTarget::CharacterNpc;
            r->DropRewards(req);
        }
        // Outside the check for the animator: without one the flight is left out, but the NPC
        // still gets its item.
        if (BackItemManager* back = npc->BackItems()) back->AddItem(ResKey());
    }
}

namespace {
void Shake(std::shared_ptr<engine::tween::Tween>& tween, engine::Transform* root, engine::GameObject* owner) {
    // Completing the old shake brings the root back to its resting rotation. Otherwise a quick
    // second hit would start from a tilted pose and end there.
    if (tween) tween->Kill(true);
    tween.reset();
    if (!root) return;
    tween = tw::DOShakeRotation(root, 0.3f, 15, 50, 90, true);
    tween->SetLink(owner);
}
}  // namespace

void CropResProgressAnimBroken::PlayHit() {
    ++hits;
    Shake(shakeTween, shakeRoot, GetGameObject());
}

void CropResProgressAnimDrop::PlayHit() {
    ++hits;
    Shake(shakeTween, treeRoot, GetGameObject());
}

// --- drop look ----------------------------------------------------------------------------------

void CropResProgressAnimDrop::Init(ResourceKind kind) {
    // The base stores the resource kind first, because SpawnFruits finds its template through
    // ResKey.
    CropProgressAnimBase::Init(kind);
    SpawnFruits();
}

void CropResProgressAnimDrop::SpawnFruits() {
    if (!fruitsRoot) return;
    const std::string path = ModelAssets::TemplatePath(ResKey());
    const bool registered = engine::Template::IsRegistered(path);
    fruits.reserve(fruits.size() + static_cast<size_t>(fruitsRoot->ChildCount()));
    for (int i = 0; i < fruitsRoot->ChildCount(); ++i) {
        engine::Transform* slot = fruitsRoot->GetChild(i);
        // Each slot gets one object in child order, with or without a registered template, so that
        // an index in fruits keeps matching a unit of the crop.
        engine::GameObject* f = registered ? engine::Instantiate(path, slot) : engine::GameObject::Create(path, slot);
        f->GetTransform()->SetLocalPosition(engine::Vector3::zero);
        fruits.push_back(f);
    }
}

void CropResProgressAnimDrop::ShowState(int32_t left, int32_t all) {
    remaining = left;
    total = all;
    for (size_t i = 0; i < fruits.size(); ++i) {
        const auto n = static_cast<int32_t>(i);
        // Units go from the front of the list. With 5 in all and 3 left, fruits 2, 3 and 4 are
        // shown; fruits beyond the total stay hidden.
        fruits[i]->SetActive(n >= all - left && n < all);
    }
}

void CropResProgressAnimDrop::DropFruits(int32_t newRemaining, Character* character) {
    // The first fruit still hanging. With a total of 5, going from 3 left to 1, this is 2 and the
    // loop drops fruits 2 and 3. When the count has not gone down nothing drops, and only
    // remaining is updated.
    int32_t index = total - remaining;
    if (index < total - newRemaining) {
        for (int32_t k = 0; k < remaining - newRemaining; ++k, ++index) {
            // A unit without a spawned fruit drops nothing.
            if (index < 0 || static_cast<size_t>(index) >= fruits.size()) continue;
            engine::GameObject* fruit = fruits[static_cast<size_t>(index)];
            const engine::Vector3 p = fruit->GetTransform()->Position();
            const engine::Vector3 r = fruitDropRoot ? fruitDropRoot->Position() : GetTransform()->Position();
            const float e = engine::Vector3::Distance(r, p);
            // A fruit right at the root has no direction. The zero vector avoids a division by
            // zero and puts both landing points at the root.
            const engine::Vector3 d = e <= 0.00001f ? engine::Vector3{} : (p - r) / e;
            // The landing points lie 1 and 2 units further out than the fruit, on the line from
            // the root. With the root at the origin and the fruit at (3, 0, 4), e is 5, t1 becomes
            // (3.6, 0.45, 4.8) and t2 (4.2, 0.45, 5.6).
            engine::Vector3 t1 = r + d * (e + 1), t2 = r + d * (e + 2);
            t1.y = t2.y = 0.45f;
            // A separate object does the falling. The fruit itself is only hidden and keeps its
            // place, so ShowState can show it again.
            engine::GameObject* clone = engine::GameObject::Create(fruit->Name() + "(Drop)");
            clone->GetTransform()->SetPosition(p);
            fruit->SetActive(false);
            clones.push_back(clone);
            engine::Transform* ct = clone->GetTransform();
            auto seq = tw::NewSequence();
            // Height has its own setter, and the tween inserted at 0 writes only x and z, so the
            // two can run side by side without overwriting each other.
            auto setY = [ct](const float& y) { ct->SetPosition({ct->Position().x, y, ct->Position().z}); };
            auto getY = [ct] { return ct->Position().y; };
            // A fruit above the root is first carried on outward for 0.2 s and then falls for 0.3
            // s; others fall for 0.5 s. With r.y at 1, e at 2 and d.y at 0.5, a fruit at height 2
            // rises to 2.5 first. Both ways take 0.5 s, the length of the sideways move.
            if (p.y > r.y) {
                seq->Append(tw::ToFloat(getY, setY, r.y + (e + 1) * d.y, 0.2f));
                seq->Append(tw::ToFloat(getY, setY, 0.45f, 0.3f)->SetEase(tw::Ease::InQuad).shared_from_this());
            } else {
                seq->Append(tw::ToFloat(getY, setY, 0.45f, 0.5f)->SetEase(tw::Ease::InQuad).shared_from_this());
            }
            seq->Insert(0, tw::ToVector3([ct] { return ct->Position(); },
                                         [ct](const engine::Vector3& v) { ct->SetPosition({v.x, ct->Position().y, v.z}); },
                                         t1, 0.5f)
                               ->SetEase(tw::Ease::Linear)
                               .shared_from_this());
            // The callback runs after the jump, about 0.9 s from now, and the character may be
            // gone by then, hence the Ref.
            engine::Ref<Character> who(character);
            seq->Insert(0.5f, tw::DOJump(ct, t2, 1, 1, 0.4f));
            seq->AppendCallback([this, clone, who] {
                Character* c = who.Get();
                if (!c) return;
                if (auto* player = dynamic_cast<CharacterPlayer*>(c)) {
                    player->PlaySound("GroundStompMuffled", false, 0.5f);
                    if (RewardAnimator* r = RewardAnimator::Instance())
                        r->FlySingleFromWorld(clone->GetTransform()->Position(), ResKey(), {}, {});
                } else if (auto* npc = dynamic_cast<CharacterNPC*>(c)) {
                    if (BackItemManager* back = npc->BackItems()) back->AddItem(ResKey());
                }
                // Taken out of the list before it is destroyed, so clones keeps no pointer to it.
                std::erase(clones, clone);
                engine::Destroy(clone);
            });
            seq->SetLink(clone);
        }
    }
    remaining = newRemaining;
}

// --- the node -----------------------------------------------------------------------------------

Interactable* CropResProgressEntity::GetInteractable() const { return GetGameObject()->GetComponent<Interactable>(); }

int32_t CropResProgressEntity::Total() const {
    auto d = StageOf(id);
    int32_t n = 0;
    if (d)
        for (const auto& [k, p] : d->productInfoMap)
            if (p) n += p->allProductCnt.Value();
    return n;
}

// productCnt counts the units already taken, not those left. Two products of 3 and 2 with 1 and 0
// taken leave 4. A crop that cannot be harvested reads as 0, whatever its counts say.
int32_t CropResProgressEntity::Remaining() const {
    if (!CanHarvest()) return 0;
    auto d = StageOf(id);
    int32_t taken = 0;
    for (const auto& [k, p] : d->productInfoMap)
        if (p) taken += p->productCnt.Value();
    return Total() - taken;
}

// Offers a single unit of the first product, in map order, that still has some. Once all are used
// up the list is empty, which Harvest takes as nothing to do.
std::vector<std::pair<int32_t, int32_t>> CropResProgressEntity::NextYield() const {
    if (auto d = StageOf(id))
        for (const auto& [k, p] : d->productInfoMap)
            if (p && p->productCnt.Value() < p->allProductCnt.Value()) return {{k, 1}};
    return {};
}

bool CropResProgressEntity::CanHarvest() const {
    std::shared_ptr<ElementInfoProfile> p;
    ElementDataExtensions::TryGetProfile(id, p);
    return ElementProductLogic::CanHarvest(StageOf(id).get(), p.get());
}

void CropResProgressEntity::OnInit() {
    if (!anim) return;
    // Init has to come before ShowState: the drop look spawns its fruits there, and ShowState can
    // only switch fruits that exist.
    anim->Init(static_cast<ResourceKind>(Seed()));
    anim->ShowState(Remaining(), Total());
}

void CropResProgressEntity::RefreshProgress() {
    if (anim) anim->ShowState(Remaining(), Total());
}

void CropResProgressEntity::PlayHitEffect() {
    if (anim) anim->PlayHit();
}

void CropResProgressEntity::Harvest(Character* character, const std::vector<std::pair<int32_t, int32_t>>& yield) {
    if (!character || yield.empty()) return;
    request::OperateElementInfo info;
    info.set_eleid(id);
    // Assignment, not addition: if a key stands in the yield twice, the last amount is sent.
    for (const auto& [k, n] : yield) (*info.mutable_influencemap())[k] = n;
    info.set_state(Stage());
    ElementDataExtensions::SendOperate(public_::ElementOperateCropUpdate, character->ElementId(), info, false);
    // Only the player's own harvest vibrates, while the sound is played for whichever character
    // does it.
    if (dynamic_cast<CharacterPlayer*>(character)) Haptics::Vibrate(10, Haptics::Style::Soft);
    character->PlaySound(harvestSound, false, 1);
}

void CropResProgressEntity::OnOperateResp(const response::ElementOperateResp& resp, const response::OperateDetailResp&) {
    if (resp.behavior() != public_::ElementOperateCropUpdate || !anim) return;
    // Remaining is read from the stage data at this point, so that data must already hold the
    // result of the operation. If the character is not found, the look is refreshed without a
    // reward.
    if (Character* c = Character::Find(resp.operatefromid())) anim->ChangeCount(Remaining(), c);
    else RefreshProgress();
}

void CropResProgressEntity::OnActorEnter(Character* actor) {
    // Only players are reported to the auto harvester; other characters, and a node without an
    // Interactable, are passed over.
    if (auto* p = dynamic_cast<CharacterPlayer*>(actor))
        if (Interactable* i = GetInteractable()) p->AutoInteract().OnCropEnter(i, this);
}

void CropResProgressEntity::OnActorExit(Character* actor) {
    if (auto* p = dynamic_cast<CharacterPlayer*>(actor))
        if (Interactable* i = GetInteractable()) p->AutoInteract().OnCropExit(i);
}

void CropResProgressEntity::PlayUnlock() {
    GetGameObject()->SetActive(false);
    auto show = tw::DelayedCall(0.3f, [this] { GetGameObject()->SetActive(true); });
    // The link ties the delayed call to this node, so it is dropped if the node is destroyed
    // within the 0.3 s and does not reach a dead object.
    show->SetLink(GetTransform());
}
