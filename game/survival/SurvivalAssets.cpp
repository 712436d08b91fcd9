#include "game/survival/SurvivalAssets.h"

#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/io/Resources.h"
#include "game/survival/HeadTipBubble.h"

int SurvivalAssets::RegisterTemplates() {
    auto text = engine::Resources::LoadText("Survival/templates");
    if (!text) return 0;
    const auto doc = nlohmann::json::parse(*text, nullptr, false);
    if (!doc.is_object() || !doc.contains("templates") || !doc["templates"].is_array()) {
        engine::Log::Warning("survival assets: \"Survival/templates\" has no template list");
        return 0;
    }
    int n = 0;
    for (const auto& t : doc["templates"]) {
        if (!t.is_object() || !t.contains("name") || !t["name"].is_string()) continue;
        ++n;
        const std::string name = t["name"].get<std::string>();
        if (engine::Template::IsRegistered(name)) continue;
        std::vector<std::string> children, components;
        for (const char* key : {"children", "components"})
            if (t.contains(key) && t[key].is_array())
                for (const auto& c : t[key])
                    if (c.is_string()) (key[1] == 'h' ? children : components).push_back(c.get<std::string>());
        engine::Template::Register(name, [children, components](engine::GameObject& root) {
            for (const std::string& c : components) {
                if (c == "HeadTipBubble") root.AddComponent<HeadTipBubble>();
                else if (c == "HeadTipEmoji") root.AddComponent<HeadTipEmoji>();
            }
            for (const std::string& c : children) engine::GameObject::Create(c, root.GetTransform());
        });
    }
    return n;
}

std::shared_ptr<engine::AnimatorController> SurvivalAssets::CharacterController() {
    auto c = std::make_shared<engine::AnimatorController>();
    using T = engine::AnimatorControllerParameterType;
    c->parameters = {{"MoveState", T::Int}, {"MoveSpeed", T::Float}};
    c->layers = {"Base Layer", "FarmlandAction", "VehicleLayer"};
    auto text = engine::Resources::LoadText("Actions/index");
    const auto doc = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
    if (!doc.is_object() || !doc.contains("actions") || !doc["actions"].is_array()) return c;
    for (const auto& a : doc["actions"]) {
        if (!a.is_object() || !a.contains("clip") || !a["clip"].is_object()) continue;
        const auto& clip = a["clip"];
        engine::AnimationClip ac;
        ac.name = clip.value("name", std::string());
        ac.length = clip.value("length", 1.0f);
        if (ac.name.empty() || c->ClipFor(ac.name)) continue;
        if (clip.contains("events") && clip["events"].is_array())
            for (const auto& e : clip["events"])
                if (e.is_array() && e.size() == 2 && e[0].is_number() && e[1].is_string())
                    ac.events.push_back({e[0].get<float>(), e[1].get<std::string>()});
        c->parameters.push_back({ac.name, T::Bool});
        c->actionClips.push_back({ac.name, ac});
    }
    return c;
}
