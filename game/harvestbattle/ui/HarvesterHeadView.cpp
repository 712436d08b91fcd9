/*
 * Runs the parts of a harvester seen at its front: the head with its contacts and floating marker,
 * the name plate above it, and a pool of explosions. Init must give the head and the plate their
 * UID first, since trigger reports and battle lookups go by it. Contacts flow out to
 * HarvestBattleRules, while the plate polls the battle data once per frame and eases its bar
 * towards what it reads. Explosions belong to neither: they sit under the map's effect root and
 * are reused once they have switched themselves off.
 */
#include "game/harvestbattle/ui/HarvesterHeadView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/kit/CameraKit.h"
#include "game/harvestbattle/HarvestBattleData.h"
#include "game/harvestbattle/HarvestBattleRules.h"
#include "game/harvestbattle/HarvestCameraMgr.h"
#include "game/harvestbattle/HarvestConstants.h"
#include "game/harvestbattle/ui/HarvestLoadedMap.h"

namespace {

engine::Camera* WorldCamera() {
    HarvestCameraMgr* cameras = HarvestCameraMgr::Instance();
    return cameras ? cameras->WorldCamera() : nullptr;
}

}  // namespace

// --- the head -------------------------------------------------------------------------------------

void HarvesterHeadView::Init(int32_t uid) {
    UID = uid;
    if (auto* look = GetComponent<LookAtCamera>()) look->SetupCamera(WorldCamera());
}

// A negative layer never matches, even should a name lookup return the same negative number.
bool HarvesterHeadView::IsHarvesterLayer(int32_t layer) {
    return layer >= 0 && (layer == engine::LayerMask::NameToLayer("Player") || layer == engine::LayerMask::NameToLayer("Harvester"));
}

void HarvesterHeadView::Explode() {
    if (!engine::Template::IsRegistered(kExplodeTemplate)) {
        engine::Log::Warning(std::string("Harvest effect template ") + kExplodeTemplate + " is missing; no explosion shown.");
        return;
    }
    // On the field: it goes with the map.
    const IHarvestLoadedMap* map = IHarvestLoadedMap::Current();
    // Parented to the map rather than to the head, so the effect plays on when the head is
    // switched off or destroyed.
    HarvestExplosion::Play(kExplodeTemplate, map ? map->EffectRoot() : nullptr, GetTransform()->Position());
}

// One list for the whole process, outliving maps. Its refs turn empty when a map takes its effects
// along, so readers must skip or purge those.
std::vector<engine::Ref<HarvestExplosion>>& HarvestExplosion::Pool() {
    static std::vector<engine::Ref<HarvestExplosion>> pool;
    return pool;
}

// Counts playing and idle effects alike, leaving out refs whose object is gone.
size_t HarvestExplosion::Kept() {
    auto& pool = Pool();
    return static_cast<size_t>(std::count_if(pool.begin(), pool.end(), [](const auto& r) { return static_cast<bool>(r); }));
}

void HarvestExplosion::Update() {
    left -= engine::Time::DeltaTime();
    // Switched off, not destroyed: being inactive is what marks an effect as free for Play.
    if (left <= 0) GetGameObject()->SetActive(false);
}

HarvestExplosion* HarvestExplosion::Play(const char* templateName, engine::Transform* parent, const engine::Vector3& position) {
    auto& pool = Pool();
    // Purged first, because the loop below dereferences each ref it visits.
    pool.erase(std::remove_if(pool.begin(), pool.end(), [](const auto& r) { return !r; }), pool.end());
    HarvestExplosion* explosion = nullptr;
    // An idle effect is reused only under the same parent; one left under another root would show
    // in the wrong place or vanish with that root.
    for (const auto& kept : pool)
        if (!kept->GetGameObject()->ActiveSelf() && kept->GetTransform()->Parent() == parent) {
            explosion = kept.Get();
            explosion->GetGameObject()->SetActive(true);
            break;
        }
    if (!explosion) {
        engine::GameObject* effect = engine::Instantiate(templateName, parent);
        if (!effect) return nullptr;
        explosion = effect->AddComponent<HarvestExplosion>();
        pool.emplace_back(explosion);
    }
    const auto* particles = explosion->GetComponent<engine::ParticleSystem>();
    // Set for new and reused effects alike. Without a particle system the time is 0, so the first
    // Update switches the effect off.
    explosion->left = particles ? particles->duration : 0;
    explosion->GetTransform()->SetPosition(position);
    return explosion;
}

void HarvesterHeadView::DestroySelf() { engine::Destroy(GetGameObject()); }

void HarvesterHeadView::Update() {
    if (!_Harvest_1) return;
    engine::Transform* marker = _Harvest_1->GetTransform();
    engine::Vector3 p = marker->LocalPosition();
    // PingPong climbs from 0 to the range and back, so the height swings between the two limits,
    // one full swing taking twice their distance in game time. X and z stay as they were.
    p.y = kMarkerLow + engine::Mathf::PingPong(static_cast<float>(engine::Time::GameTime()), kMarkerHigh - kMarkerLow);
    marker->SetLocalPosition(p);
}

void HarvesterHeadView::OnTriggerEnter(engine::Collider* other) {
    if (IHarvestLoadedMap::ViewsOnlyFollow()) return;  // the field's contacts count
    if (!other || !IsHarvesterLayer(other->GetGameObject()->Layer())) return;
    // Heads are tested before trailers and return at once, so one contact makes at most one
    // report.
    if (const auto* head = other->GetComponent<HarvesterHeadView>()) {
        HarvestBattleRules::HeadOn(UID, head->UID);
        return;
    }
    if (const auto* body = other->GetComponent<IHarvesterTrailer>())
        HarvestBattleRules::HeadHitsBody(UID, body->TrailerOwner(), body->TrailerIndex());
}

// --- the name plate -------------------------------------------------------------------------------

void HarvesterUIView::Init(int32_t uid) {
    UID = uid;
    if (lv) lv->fillAmount = 0;
    if (auto* look = GetComponent<LookAtCamera>()) look->SetupCamera(WorldCamera());
    PrepareLevelUp();
}

void HarvesterUIView::SetSkin(int32_t index) {
    const auto& sprites = HarvestConstants::kBarSprites;
    if (index < 0 || static_cast<size_t>(index) >= sprites.size()) {
        engine::Log::Warning("Harvester skin " + std::to_string(index) + " is out of range; the level bar is unchanged.");
        return;
    }
    levelBarSprite = sprites[static_cast<size_t>(index)];
    if (lv) {
        // A sprite held elsewhere too (use count above 1) is replaced by one of the bar's own;
        // renaming the shared one would change the other holders' bars as well.
        if (!lv->sprite || lv->sprite.use_count() > 1) lv->sprite = std::make_shared<engine::ui::Sprite>();
        lv->sprite->name = levelBarSprite;
    }
    // The font list may be shorter than the sprite list; the name then keeps its present font.
    if (static_cast<size_t>(index) < fontMaterial.size()) nameFont = fontMaterial[static_cast<size_t>(index)];
}

void HarvesterUIView::SetPlayerName(int32_t nameId) {
    if (playerName) playerName->text = "Player " + std::to_string(nameId);
}

void HarvesterUIView::TweenFill(float value) {
    engine::ui::Image* bar = lv.Get();
    if (!bar) return;
    // The tween is reused while the bar is the same image; a replaced bar needs a new one, since
    // the tween's closures hold the old image.
    if (fill_ && fillBar_ == bar) {
        fill_->SetEndValue(value);
        fill_->Restart();
        return;
    }
    if (fill_) fill_->Kill();
    engine::Ref<engine::ui::Image> ref(bar);
    fillBar_ = bar;
    fill_ = std::static_pointer_cast<engine::tween::ValueTween<float>>(engine::tween::ToFloat(
        [ref] { return ref ? ref->fillAmount : 0.0f; },
        [ref](const float& v) {
            if (ref) ref->fillAmount = v;
        },
        value, 0.1f));
    fill_->SetLink(GetGameObject());
}

std::string HarvesterUIView::ShareText(float share) {
    // In single precision, as the share is kept: 0.005 shows 0.5.
    const auto tenths = static_cast<int64_t>(share * 100.0f * 10.0f);
    return std::to_string(tenths / 10) + "." + std::to_string(std::abs(tenths % 10));
}

void HarvesterUIView::Update() {
    const HarvestBattleData* data = HarvestBattleQueries::BattleData();
    const HarvesterEntity* entity = HarvestBattleQueries::GetEntity(data, UID);
    if (!entity) return;
    const float progress = entity->LevelProgress();
    // A running tween is left to finish, and a later frame picks up what remains. If progress goes
    // from 0.5 to 0.6 while the bar is on its way to 0.5, it reaches 0.5 first and then starts for
    // 0.6.
    if (lv && (!fill_ || !fill_->IsActive()) && lv->fillAmount != progress) TweenFill(progress);
    if (percentText) {
        std::string text = ShareText(HarvestBattleQueries::Percent(data, UID));
        if (percentText->text != text) percentText->text = std::move(text);
    }
}

void HarvesterUIView::PlayLevelUpEffect() {
    engine::ui::Text* label = lvUpEffect.Get();
    if (!label) return;
    // Played again, also while playing (from where the text stands): its end puts the text back
    // at the rest it had when first played.
    if (levelUp_ && levelUpLabel_ == label) {
        // After PrepareLevelUp this sequence has been killed but is still held, so playing it
        // relies on Restart reviving a killed tween.
        levelUp_->Restart();
        return;
    }
    MakeLevelUp(label);
}

// Builds the sequence ahead of its first use, capturing the label's place and colour as they stand
// now.
void HarvesterUIView::PrepareLevelUp() {
    engine::ui::Text* label = lvUpEffect.Get();
    if (!label || (levelUp_ && levelUpLabel_ == label)) return;
    MakeLevelUp(label);
    levelUp_->Kill();  // before its first step: the text stays as it stands
}

void HarvesterUIView::MakeLevelUp(engine::ui::Text* label) {
    levelUpLabel_ = label;
    engine::Transform* t = label->GetTransform();
    const engine::Vector3 restPosition = t->LocalPosition();
    const engine::Color restColour = label->color;
    // The target's local position is used as the label's own, which fits only when both share a
    // parent.
    const engine::Vector3 target = effectTarget ? effectTarget->GetTransform()->LocalPosition() : restPosition;
    auto s = engine::tween::NewSequence();
    s->Append(engine::tween::DOScale(t, {1.5f, 1.5f, 1.5f}, 1.5f));
    s->Join(engine::tween::ToVector3([t] { return t->LocalPosition(); }, [t](const engine::Vector3& v) { t->SetLocalPosition(v); },
                                     target, 1.5f));
    // All three run together, but the fade lasts longest: growth and movement end at 1.5 seconds,
    // and the text fades on at the target until 2.5.
    s->Join(engine::tween::DOFade(label, 0.0f, 2.5f));
    engine::Ref<engine::ui::Text> ref(label);
    s->OnComplete([ref, restPosition, restColour] {
        if (!ref) return;
        ref->GetTransform()->SetLocalPosition(restPosition);
        // Scale zero keeps the text hidden between plays, as its colour is made visible again for
        // the next one.
        ref->GetTransform()->SetLocalScale({0, 0, 0});
        ref->color = restColour;
    });
    s->SetLink(GetGameObject());
    levelUp_ = s;
}

void HarvesterUIView::ResetPlate() {
    if (levelUp_) levelUp_->Kill(true);  // its end puts the text back at rest
    // Stopped before the bar is emptied, or a running tween would write its own value over the
    // zero. The next Update that finds the entity fills the bar and text anew.
    if (fill_) fill_->Kill();
    if (lv) lv->fillAmount = 0;
    if (percentText) percentText->text.clear();
}
