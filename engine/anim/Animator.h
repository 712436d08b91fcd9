#pragma once
// An animation state machine as recorded state: parameters (float, int, bool, trigger) by name and
// by hash. Triggers stay set until consumed (ResetTrigger, or a transition of the content).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>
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

class Animator : public Clonable<Animator> {
public:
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
    void SetInteger(std::string_view name, int32_t v) {
        if (auto* p = Find(StringToHash(name))) p->intValue = v;
    }

private:
    AnimatorControllerParameter* Find(int32_t hash) {
        for (auto& p : parameters_)
            if (p.nameHash == hash) return &p;
        return nullptr;
    }
    void Set(int32_t hash, bool v) {
        if (auto* p = Find(hash)) p->boolValue = v;
    }
    std::vector<AnimatorControllerParameter> parameters_;
};

}  // namespace engine
