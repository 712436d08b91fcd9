/*
 * Declares stateless static helpers for animators, curves and particle effects, along with one
 * component that does hold state. That component maps string keys to callbacks: code registers an
 * action under a key, and a later InvokeEvent with the same key runs it.
 */
#pragma once
// Animation helpers: one pending trigger at a time, Bézier curves and 5-point paths, named
// callbacks fired by animation clips, and safe restart and stop of particle effects.
#include <array>
#include <functional>
#include <string>
#include <string_view>
#include "engine/anim/Animator.h"
#include "engine/base/Dictionary.h"
#include "engine/core/GameObject.h"
#include "engine/math/Vector3.h"
#include "engine/render/ParticleSystem.h"

class AnimationKit {
public:
    static void ResetAllActiveTriggers(engine::Animator* animator);
    static void SmartSetTrigger(engine::Animator* animator, std::string_view trigger);
    // The string form hashes its name and calls this one, so both clear pending triggers alike.
    static void SmartSetTrigger(engine::Animator* animator, int32_t triggerId);
    static engine::Vector3 Bezier2(engine::Vector3 startPos, engine::Vector3 controlPos, engine::Vector3 endPos, float t);
    static engine::Vector3 Bezier3(engine::Vector3 startPos, engine::Vector3 controlPos1, engine::Vector3 controlPos2,
                                   engine::Vector3 endPos, float t);
    // The curve at t = 0.2, 0.4, 0.6, 0.8 and 1.0.
    static std::array<engine::Vector3, 5> Bezier2Path(engine::Vector3 startPos, engine::Vector3 controlPos, engine::Vector3 endPos);
    // Uses the same five values of t as Bezier2Path, so startPos itself is not among the points.
    static std::array<engine::Vector3, 5> Bezier3Path(engine::Vector3 startPos, engine::Vector3 controlPos1,
                                                      engine::Vector3 controlPos2, engine::Vector3 endPos);
};

class AnimEventHelper : public engine::Behaviour {
public:
    // Holds one action per key. Whatever an action captures by reference must live until it is
    // unregistered or cleared.
    engine::Dictionary<std::string, std::function<void()>> actionDict;
    void RegisterEvent(const std::string& key, std::function<void()> action) { actionDict.Set(key, std::move(action)); }
    void UnregisterEvent(const std::string& key) { actionDict.Remove(key); }
    void ClearEvent() { actionDict.Clear(); }
    void InvokeEvent(const std::string& key) {
        // An unknown key and an empty function are both ignored; calling an empty std::function
        // would throw bad_function_call.
        if (auto* a = actionDict.Find(key); a && *a) (*a)();
    }
};

class ParticleSystemKit {
public:
    static void SafeStop(engine::ParticleSystem* effect);
    static void SafePlay(engine::ParticleSystem* effect);
};
