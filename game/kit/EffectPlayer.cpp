/*
 * Spawns pooled effects by name, places and plays them, and takes them back afterwards.
 * EffectPlayer asks EffectPool for an instance, sets its scale and place and calls Play; the pool
 * prefers a returned instance to a new copy of the template. Spawn also installs the recycle
 * action, which later parks the effect under one of two stocker objects and returns it under its
 * name. When no instance can be had, the play calls return nullptr.
 */
#include "game/kit/EffectPlayer.h"

#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "game/kit/NamedTemplatePool.h"
#include "game/kit/BaseEffect.h"
#include "game/kit/EffectPool.h"

namespace {
// Makes the stocker whenever Instance() has none, so no scene has to contain one.
template <class Stocker>
engine::Transform* StockerRoot(const char* name, bool keptAcrossScenes) {
    Stocker* s = Stocker::Instance();
    if (!s) {
        auto* go = engine::GameObject::Create(name);
        if (keptAcrossScenes) engine::DontDestroyOnLoad(go);
        s = go->AddComponent<Stocker>();
    }
    return s->GetTransform();
}
}  // namespace

engine::Transform* GlobalEffectStocker::Root() { return StockerRoot<GlobalEffectStocker>("GlobalEffectStocker", true); }
engine::Transform* NormalEffectStocker::Root() { return StockerRoot<NormalEffectStocker>("NormalEffectStocker", false); }

EffectPool& EffectPool::Instance() {
    static EffectPool pool;
    return pool;
}

BaseEffect* EffectPool::Spawn(const std::string& name) {
    BaseEffect* effect = NamedTemplatePool<BaseEffect>::Get(name);
    // An unregistered name ends in nullptr without a warning.
    if (!effect && engine::Template::IsRegistered(name)) {
        engine::GameObject* go = engine::Instantiate(name);
        effect = go->GetComponent<BaseEffect>();
        if (!effect) {
            engine::Log::Warning("effect template " + name + " has no effect");
            // The copy already exists in the scene, so it is removed; otherwise each failed spawn
            // would leave one behind.
            engine::Destroy(go);
            return nullptr;
        }
    }
    if (!effect) return nullptr;
    // PlayAt sets no parent, so without this a reused effect would play as a child of the stocker.
    if (effect->GetTransform()->Parent()) effect->GetTransform()->SetParent(nullptr, true);  // off its stocker
    effect->effectName = name;
    // The lambda keeps its own copy of the name, so the effect returns to the right pool even if
    // effectName changes later.
    effect->onRecycle = [this, name](BaseEffect* e) { Recycle(name, e); };
    return effect;
}

void EffectPool::Recycle(const std::string& name, BaseEffect* effect) {
    if (!effect) {
        engine::Log::Error("回收失败， 待回收的资源空， 名字为 " + name);
        return;
    }
    engine::Transform* stocker = effect->global ? GlobalEffectStocker::Root() : NormalEffectStocker::Root();
    effect->GetTransform()->SetParent(stocker, true);
    // From here the next Spawn of this name may hand out the same instance, so a pointer kept by
    // an earlier caller no longer stands for its own effect.
    NamedTemplatePool<BaseEffect>::Return(name, effect);
}

EffectPlayer& EffectPlayer::Instance() {
    static EffectPlayer player;
    return player;
}

BaseEffect* EffectPlayer::PlayAt(const std::string& name, const engine::Vector3& position, float scale,
                                 const engine::Quaternion& rotation) {
    BaseEffect* effect = EffectPool::Instance().Spawn(name);
    if (!effect) return nullptr;
    // The factor applies to the scale the effect was made with, so reuse does not pile up scales:
    // 2 and then 3 gives 3 times, not 6.
    effect->SetScale(scale);
    effect->GetTransform()->SetPosition(position);
    effect->GetTransform()->SetRotation(rotation);
    // Played last, so that it does not start at the place and size of its previous use.
    effect->Play();
    return effect;
}

BaseEffect* EffectPlayer::PlayAttached(const std::string& name, const engine::Vector3& position,
                                       engine::Transform* parent, float scale) {
    BaseEffect* effect = EffectPool::Instance().Spawn(name);
    if (!effect) return nullptr;
    engine::Transform* t = effect->GetTransform();
    effect->SetScale(scale);
    if (parent) {
        // Passing false keeps the local scale just set, so the parent's own scale multiplies it.
        t->SetParent(parent, false);
        t->SetLocalPosition(position);
        t->SetRotation(parent->Rotation());
    } else {
        t->SetPosition(position);
    }
    effect->Play();
    return effect;
}

namespace {
BaseEffect* Water(const char* name, const engine::Vector3& at) {
    return EffectPlayer::Instance().PlayAt(name, at, 1, engine::Quaternion::identity);
}
}  // namespace

// The string is the effect's lookup name, so renaming one of these methods must leave it
// unchanged.
BaseEffect* WaterEffects::WaterRipples_StationairyDeep(const engine::Vector3& at) { return Water("WaterRipples_StationairyDeep", at); }
BaseEffect* WaterEffects::WaterSplash_Out(const engine::Vector3& at) { return Water("WaterSplash_Out", at); }
BaseEffect* WaterEffects::WaterRipples_Stationairy(const engine::Vector3& at) { return Water("WaterRipples_Stationairy", at); }
BaseEffect* WaterEffects::WaterSplash_Ring(const engine::Vector3& at) { return Water("WaterSplash_Ring", at); }
BaseEffect* WaterEffects::BigSplash(const engine::Vector3& at) { return Water("BigSplash", at); }
