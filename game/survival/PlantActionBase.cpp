/*
 * Builds the models of a planted crop and plays the looks of sowing, watering and harvesting. Init
 * makes a seeding and a mature model from the resource's model record and ties them to stages 2
 * and 3; ShowStage switches between them, and PlayOperateEffect starts the tweens of an operation.
 * Soil colour goes through SetSoilColor, which remembers the value so that the next tween can
 * start from the colour on show. Models are held by handles because Init can replace them while a
 * tween still refers to them.
 */
#include "game/survival/PlantActionBase.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/tween/Tween.h"
#include "game/app/ConfigTables.h"
#include "game/kit/EffectPool.h"
#include "game/kit/Haptics.h"
#include "game/items/RewardAnimator.h"
#include "game/survival/Character.h"
#include "game/survival/CharacterNPC.h"
#include "game/survival/CharacterPlayer.h"
#include "game/homeland/BackItemManager.h"
#include "model/Resource.h"
#include "protocol/model/ItemKey.h"

namespace tw = engine::tween;

// Sets the starting sizes that watering grows from: fruits vanish and the immature part shrinks,
// for example to 1 with initScale 2 and miniScale 0.5.
void PlantMatureBase::ResetGrowth() {
    for (engine::Transform* f : fruits)
        if (f) f->SetLocalScale(engine::Vector3::zero);
    if (plantImmature) plantImmature->SetLocalScale(engine::Vector3::one * (initScale * miniScale));
}

namespace {
void WriteBaseColor(engine::Renderer* renderer, int materialIndex, const engine::Color& value) {
    if (!renderer) return;
    static const int32_t kBaseColor = engine::Shader::PropertyToID("_BaseColor");
    engine::MaterialPropertyBlock block;
    // The present block is read first so that its other properties survive the write. Colour set
    // through a block affects this renderer alone, not the shared material.
    renderer->GetPropertyBlock(block, materialIndex);
    block.SetColor(kBaseColor, value);
    renderer->SetPropertyBlock(block, materialIndex);
}
}  // namespace

void PlantActionBase::SetSoilColor(const engine::Color& value) {
    // Recorded even when there is no ground or renderer, since TweenSoil reads it as its starting
    // colour.
    soilColor = value;
    WriteBaseColor(ground ? ground->GetGameObject()->GetComponent<engine::Renderer>() : nullptr, 0, value);
}

void PlantMatureBase::GrowFruits() {
    for (engine::Transform* f : fruits) {
        if (!f) continue;
        // With playPunchAnim the fruits take full size at once; otherwise they grow to it over 1.5
        // s.
        if (playPunchAnim) f->SetLocalScale(engine::Vector3::one * initScale);
        else tw::DOScale(f, engine::Vector3::one * initScale, 1.5f)->SetLink(GetGameObject());
    }
}

void PlantMatureBase::SetColor(const engine::Color& value) {
    color = value;
    WriteBaseColor(GetGameObject()->GetComponentInChildren<engine::Renderer>(true), matIndex, value);
}

void PlantMatureBase::FadeToFinalColor() {
    if (!customColor) return;
    SetColor(initColor);
    // The tween drives a weight from 0 to 1 over one second, not the colour itself. InQuad makes
    // it start slowly: after half a second the weight is 0.25.
    tw::ToFloat([] { return 0.0f; },
                [this](const float& t) { SetColor(engine::Color::Lerp(initColor, finalColor, t)); }, 1.0f, 1.0f)
        ->SetEase(tw::Ease::InQuad)
        .SetLink(GetGameObject());
}

void PlantMatureBase::ResetColor() {
    if (customColor) SetColor(initColor);
}

namespace {
// The prefab's model of that look ("<prefab><suffix>"), its name made once and moved into it.
engine::GameObject* MakeModel(const std::string& prefab, std::string_view suffix, engine::Transform* parent, float yaw) {
    std::string name;
    name.reserve(prefab.size() + suffix.size());
    name.append(prefab).append(suffix);
    engine::GameObject* go = nullptr;
    if (engine::Template::IsRegistered(name)) {
        go = engine::Instantiate(name, parent);
        go->SetName(std::move(name));  // not "<name>(Clone)"
    } else {
        // With no template registered, an empty object of that name is made, so the caller still
        // has something to place and switch.
        go = engine::GameObject::Create(std::move(name), parent);
    }
    go->GetTransform()->SetLocalPosition(engine::Vector3::zero);
    go->GetTransform()->SetLocalRotation(engine::Quaternion::Euler(0, yaw, 0));
    return go;
}
}  // namespace

void PlantActionBase::Init(int32_t resId) {
    // Asking for the same resource again keeps the current models and their random turns.
    if (model_ && model_->id == resId) return;
    std::optional<AssetsModel> record = ModelAssets::GetModel(resId);
    if (!record) {
        engine::Log::Warning("plant: no model record for resource " + std::to_string(resId) + "; no models");
        // A failed look-up leaves earlier models and stage bindings as they were.
        return;
    }
    engine::Transform* parent = ground ? ground : GetTransform();
    if (engine::GameObject* old = seeding_.Get()) engine::Destroy(old);
    if (PlantMatureBase* old = mature_.Get()) engine::Destroy(old->GetGameObject());
    engine::GameObject* seeding = MakeModel(record->modelPrefab, "_seeding", parent,
                                            static_cast<float>(engine::Random::Range(-180, 180)));
    engine::GameObject* matureObject = MakeModel(record->modelPrefab, "_mature", parent, 0);
    auto* mature = matureObject->GetComponent<PlantMatureBase>();
    // A model without the component gets a default one, so growth and colour calls have something
    // to work on.
    if (!mature) mature = matureObject->AddComponent<PlantMatureBase>();
    // The turn is set only now because its settings sit on the component, which is known after the
    // model is made. An angleBase of 90 with an angleRandom of 10 gives 80 to 100 degrees.
    matureObject->GetTransform()->SetLocalRotation(
        engine::Quaternion::Euler(0, mature->angleBase + engine::Random::Range(-mature->angleRandom, mature->angleRandom), 0));
    mature->Init();
    seeding_ = engine::Ref<engine::GameObject>(seeding);
    mature_ = engine::Ref<PlantMatureBase>(mature);
    // The record is moved away here, so its prefab name has to be used before this line.
    model_ = std::move(record);
    // Init only binds models to stages; which of them is active is decided by ShowStage, so call
    // that afterwards.
    stages_[0] = StageView{2, seeding_, {}};
    stages_[1] = StageView{3, engine::Ref<engine::GameObject>(matureObject), [this] { SetSoilColor(kWateredColor); }};
}

// Any stage other than 2 or 3 hides both models. With applyLook false the soil colour is left
// alone, so a soil tween in progress is not cut across.
void PlantActionBase::ShowStage(int32_t stage, bool applyLook) {
    shownStage_ = stage;
    for (auto& view : stages_) {
        engine::GameObject* m = view.model.Get();
        if (!m) continue;
        const bool on = view.stage == stage;
        m->SetActive(on);
        if (on && applyLook && view.look) view.look();
    }
}

void PlantActionBase::PlayOperateEffect(int32_t operateType, Character* character) {
    switch (operateType) {
        case 1: PlaySow(); break;
        case 2: PlayWater(character); break;
        case 3: PlayHarvest(character); break;
        default: break;
    }
}

void PlantActionBase::PlaySow() {
    engine::GameObject* s = seeding_.Get();
    if (!s) return;
    s->GetTransform()->SetLocalScale(engine::Vector3::zero);
    // Linked to the seeding model itself, so the tween ends with it if Init replaces the model
    // midway.
    tw::DOScale(s->GetTransform(), engine::Vector3::one, 1.0f)->SetLink(s);
}

void PlantActionBase::TweenSoil(engine::Color to, float delay, float duration) {
    // Killed without completing: the soil stays at the colour it had reached instead of jumping to
    // the old target.
    if (colorSeq_) colorSeq_->Kill(false);
    colorSeq_ = tw::NewSequence();
    if (delay > 0) colorSeq_->AppendInterval(delay);
    // The starting colour is read when the delay is over, not when the sequence is built, so a
    // change made during the wait is respected. The callback and the tween share this one value.
    auto from = std::make_shared<engine::Color>();
    colorSeq_->AppendCallback([this, from] { *from = soilColor; });
    colorSeq_->Append(tw::ToFloat([] { return 0.0f; },
                                  [this, from, to](const float& t) { SetSoilColor(engine::Color::Lerp(*from, to, t)); }, 1.0f,
                                  duration)
                          ->SetEase(tw::Ease::Linear)
                          .shared_from_this());
    colorSeq_->SetLink(GetGameObject());
}

void PlantActionBase::PlayWater(Character* character) {
    if (character) character->PlaySound(growClip);
    const engine::Vector3 centre = (root ? root : GetTransform())->Position();
    const float d = character ? engine::Vector3::Distance(character->GetTransform()->Position(), centre) : 0.0f;
    // The wait grows with distance: 1 unit beyond kWateredDistance gives 0.3 s, 2 units or more
    // give the full 0.6 s, and nearer gives none.
    const float delay = std::clamp((d - kWateredDistance) * 0.3f, 0.0f, 0.6f);
    lastWaterDelay = delay;
    if (PlantMatureBase* m = mature_.Get()) {
        m->ResetGrowth();
        if (growSeq_) growSeq_->Kill(false);
        growSeq_ = tw::NewSequence();
        if (delay > 0) growSeq_->AppendInterval(delay);
        // The mature model may go before the sequence ends (a harvest swaps it): held by handle.
        const engine::Ref<PlantMatureBase> held = mature_;
        growSeq_->AppendCallback([held] {
            if (PlantMatureBase* alive = held.Get()) alive->FadeToFinalColor();
        });
        if (m->plantImmature) growSeq_->Append(tw::DOScale(m->plantImmature, engine::Vector3::one * m->initScale, 1.5f));
        // Insert counts from the start of the sequence, so the delay is added by hand. With a
        // delay of 0.3 s the plant grows from 0.3 to 1.8 s and the fruits start at 1.1 s, while it
        // is still growing.
        growSeq_->Insert(delay + 0.8f, tw::DelayedCall(0, [held] {
            if (PlantMatureBase* alive = held.Get()) alive->GrowFruits();
        }));
        growSeq_->SetLink(GetGameObject());
        // Applied at once, so the plant shows its initial colour during the delay, before the fade
        // begins.
        m->ResetColor();
    }
    // Uses the same delay as the growth, and runs even when there is no mature model.
    TweenSoil(kWateredColor, delay, 3.0f);
}

void PlantActionBase::PlayHarvest(Character* character) {
    if (character) character->PlaySound(plantPlopClip);
    // The soil returns to its first colour even when no model was ever set up; the effect and the
    // reward below need the model record.
    TweenSoil(firstColor_, 0, 3.0f);
    if (!model_) return;
    const bool gigantic = std::find(model_->tags.begin(), model_->tags.end(), "gigantic") != model_->tags.end();
    const engine::Vector3 at = GetTransform()->Position() + engine::Vector3{0, 0.5f, 0};
    EffectPool::Play("Land_VFX_" + std::to_string(model_->id), at, nullptr, gigantic ? 2.0f : 1.0f);
    // One piece of the crop's own resource by default; an entry in the conversion table replaces
    // it with the converted item.
    public_::Item item = protocol::ItemFromKey(model_->id, 1);
    if (const auto& res = ConfigTables::Res) {
        const auto* conv = res->productConvert.Find(model_->id);
        if (conv && *conv) item = (*conv)->tranItem;
    }
    if (auto* player = dynamic_cast<CharacterPlayer*>(character)) {
        if (gigantic) {
            auto pulses = tw::NewSequence();
            for (int i = 0; i < 10; ++i) {
                pulses->AppendCallback([player, clip = plantPlopClip] {
                    player->PlaySound(clip);
                    Haptics::Vibrate(20, Haptics::Style::Soft);
                });
                // No pause after the last pulse: ten pulses 0.1 s apart, the last at 0.9 s.
                if (i < 9) pulses->AppendInterval(0.1f);
            }
            pulses->SetLink(GetGameObject());
        }
        // For the player this only shows the item flying; nothing is added to an inventory here.
        if (RewardAnimator* r = RewardAnimator::Instance()) r->FlyFromWorld(at, item, false, {});
    } else if (auto* npc = dynamic_cast<CharacterNPC*>(character)) {
        if (RewardAnimator* r = RewardAnimator::Instance()) {
            RewardFlyRequest req;
            req.Position = at;
            req.Item = item;
            req.Target = npc->GetTransform();
            req.TargetKind = DropTarget::CharacterNpc;
            r->DropRewards(req);
        }
        // Separate from the flight, so the worker carries the item even when there is no
        // RewardAnimator.
        if (BackItemManager* back = npc->BackItems()) back->AddItem(protocol::ItemKeyOf(item));
    }
}
