#pragma once
// An animation state machine as recorded state: parameters (float, int, bool, trigger) by name and
// by hash. Triggers stay set until consumed (ResetTrigger, or a transition of the content).
// With a controller asset, the clip of each set action bool plays at delta x speed and raises its
// named events at their times, every loop, through the event sink.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>
#include <algorithm>

#include "engine/base/Delegate.h"
#include "engine/core/GameObject.h"

namespace engine {

enum class AnimatorControllerParameterType { Float = 1, Int = 3, Bool = 4, Trigger = 9 };

struct AnimatorControllerParameter {
    std::string name;
    int32_t nameHash = 0;
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
    float floatValue = 0;
    int32_t intValue = 0;
    bool boolValue = false;
};

struct AnimationEvent {
    float time = 0;  // seconds into the clip
    std::string name;
};

struct AnimationClip {
    std::string name;
    float length = 1;  // seconds
    std::vector<AnimationEvent> events;  // in time order
};

// The controller asset: its parameters, layers, and a clip per action bool.
struct AnimatorController {
    std::vector<std::pair<std::string, AnimatorControllerParameterType>> parameters;
    std::vector<std::string> layers;  // "Base Layer" first
    std::vector<std::pair<std::string, AnimationClip>> actionClips;  // bool name -> clip
    const AnimationClip* ClipFor(std::string_view boolName) const {
        for (auto& [n, c] : actionClips)
            if (n == boolName) return &c;
        return nullptr;
    }
};

class Animator : public Clonable<Animator> {
public:
    float speed = 1;
    bool keepAnimatorStateOnDisable = false;
    // Receives each clip event as it is passed.
    Delegate<void(const std::string&)> eventSink;

    void SetController(std::shared_ptr<const AnimatorController> c) {
        controller_ = std::move(c);
        parameters_.clear();
        layerWeights_.clear();
        if (!controller_) return;
        for (auto& [n, t] : controller_->parameters) AddParameter(n, t);
        layerWeights_.assign(controller_->layers.size(), 0.0f);
        if (!layerWeights_.empty()) layerWeights_[0] = 1;
    }
    const AnimatorController* controller() const { return controller_.get(); }
    int GetLayerIndex(std::string_view name) const {
        if (!controller_) return -1;
        for (size_t i = 0; i < controller_->layers.size(); ++i)
            if (controller_->layers[i] == name) return static_cast<int>(i);
        return -1;
    }
    void SetLayerWeight(int layer, float w) {
        if (layer >= 0 && layer < static_cast<int>(layerWeights_.size())) layerWeights_[layer] = w;
    }
    float GetLayerWeight(int layer) const {
        return layer >= 0 && layer < static_cast<int>(layerWeights_.size()) ? layerWeights_[layer] : 0.0f;
    }
    // Plays a state by name from its start (recorded).
    void Play(std::string_view state) {
        playedState_ = std::string(state);
        clipTime_ = 0;
    }
    const std::string& playedState() const { return playedState_; }
    int32_t GetInteger(std::string_view name) const {
        for (const auto& p : parameters_)
            if (p.nameHash == StringToHash(name)) return p.intValue;
        return 0;
    }
    float GetFloat(std::string_view name) const {
        for (const auto& p : parameters_)
            if (p.nameHash == StringToHash(name)) return p.floatValue;
        return 0;
    }
    // The clip of the first set action bool, or null.
    const AnimationClip* CurrentClip() const {
        if (!controller_) return nullptr;
        for (auto& [n, c] : controller_->actionClips)
            if (GetBool(n)) return &c;
        return nullptr;
    }
    float clipTime() const { return clipTime_; }
    // Advances the playing clip by dt x speed, raising the events passed (every loop).
    void Advance(float dt) {
        const AnimationClip* clip = CurrentClip();
        if (clip != lastClip_) {
            lastClip_ = clip;
            clipTime_ = 0;
        }
        if (!clip || !(clip->length > 0) || !(dt > 0) || !(speed > 0)) return;
        float from = clipTime_;
        float left = dt * speed;
        // Bounded: a huge step plays at most a few loops' events.
        for (int loops = 0; left > 0 && loops < 64; ++loops) {
            const float to = std::min(clip->length, from + left);
            for (const auto& e : clip->events)
                if (e.time >= from && e.time < to)
                    Raise(e.name);
            left -= to - from;
            from = to >= clip->length ? 0 : to;
        }
        clipTime_ = from;
    }

    // The hash of a parameter name (FNV-1a, 32-bit).
    static int32_t StringToHash(std::string_view name) {
        uint32_t h = 2166136261u;
        for (unsigned char c : name) h = (h ^ c) * 16777619u;
        return static_cast<int32_t>(h);
    }
    void AddParameter(std::string name, AnimatorControllerParameterType type) {
        AnimatorControllerParameter p;
        p.nameHash = StringToHash(name);
        p.name = std::move(name);
        p.type = type;
        parameters_.push_back(std::move(p));
    }
    const std::vector<AnimatorControllerParameter>& parameters() const { return parameters_; }

    void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }
    void SetTrigger(int32_t hash) { Set(hash, true); }
    void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }
    void ResetTrigger(int32_t hash) { Set(hash, false); }
    bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }
    bool GetBool(int32_t hash) const {
        for (const auto& p : parameters_)
            if (p.nameHash == hash) return p.boolValue;
        return false;
    }
    void SetBool(std::string_view name, bool v) { Set(StringToHash(name), v); }
    void SetFloat(std::string_view name, float v) {
        if (auto* p = Find(StringToHash(name))) p->floatValue = v;
    }
    void SetInteger(std::string_view name, int32_t v) { SetInteger(StringToHash(name), v); }
    void SetInteger(int32_t hash, int32_t v) {
        if (auto* p = Find(hash)) p->intValue = v;
    }
    // Evaluates the machine now: Update(0) applies parameter changes within the frame.
    using Behaviour::Update;
    void Update(float dt) {
        ++updates_;
        Advance(dt);
    }
    int updates() const { return updates_; }

private:
    void Raise(const std::string& name) {
        if (eventSink) eventSink(name);
    }
    std::shared_ptr<const AnimatorController> controller_;
    std::vector<float> layerWeights_;
    std::string playedState_;
    const AnimationClip* lastClip_ = nullptr;
    float clipTime_ = 0;
    AnimatorControllerParameter* Find(int32_t hash) {
        for (auto& p : parameters_)
            if (p.nameHash == hash) return &p;
        return nullptr;
    }
    void Set(int32_t hash, bool v) {
        if (auto* p = Find(hash)) p->boolValue = v;
    }
    std::vector<AnimatorControllerParameter> parameters_;
    int updates_ = 0;
};

}  // namespace engine
