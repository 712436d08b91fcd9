/*
 * Builds game objects and an animator controller from two JSON texts. RegisterTemplates turns each
 * named entry into a builder that runs later, when the template is instantiated;
 * CharacterController merges the action clips with the listed ones into one controller. Both
 * remember the text they last read in function statics, and do the work again when it changes.
 */
#include "game/survival/SurvivalAssets.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/ui/RectTransform.h"
#include "engine/ui/Graphic.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/io/Resources.h"
#include "engine/physics/Physics.h"
#include "engine/render/LineRenderer.h"
#include "game/fishing/FishRodController.h"
#include "game/survival/ActionBasic.h"
#include "game/survival/ui/HeadTipBubble.h"
#include "game/survival/VehicleInteract.h"
#include "game/survival/SummonedBaseEntity.h"

namespace {
// The rod's markers: the tip and the water point in the bobber's parent space, the hook, the line
// ends and the wake.
// The emoji and the face it shows, switched off until an emoji pops up.
void AddEmoji(engine::GameObject& root) {
    auto* emoji = root.AddComponent<HeadTipEmoji>();
    auto* face = engine::GameObject::Create("Emoji", root.GetTransform());
    face->AddComponent<engine::ui::RectTransform>();
    // The image sits on a child, so the face can be switched off while the component on the root
    // stays active.
    emoji->showEmoji = engine::Ref<engine::ui::Image>(face->AddComponent<engine::ui::Image>());
    face->SetActive(false);
}

void AddFishRod(engine::GameObject& root) {
    auto* rod = root.AddComponent<FishRodController>();
    auto child = [&root](const char* name, engine::Vector3 at) {
        engine::GameObject* go = engine::GameObject::Create(name, root.GetTransform());
        go->GetTransform()->SetLocalPosition(at);
        return go;
    };
    rod->startPoint = child("StartPoint", {0, 1.5f, 0.5f})->GetTransform();
    rod->endPoint = child("EndPoint", {0, 0, 3})->GetTransform();
    // The bobber starts at the same place as StartPoint and WireStart, so the line has no length
    // at first.
    rod->bobber = child("Bobber", {0, 1.5f, 0.5f});
    // The hook is a child of the bobber, and the wire's end below is the bobber's own transform,
    // so both move with it without further code.
    rod->hookPoint = engine::GameObject::Create("HookPoint", rod->bobber->GetTransform())->GetTransform();
    rod->fishWireStartTransform = child("WireStart", {0, 1.5f, 0.5f})->GetTransform();
    rod->fishWireEndTransform = rod->bobber->GetTransform();
    rod->fishWire = child("Wire", {})->AddComponent<engine::LineRenderer>();
    rod->tailParticle = child("Tail", {});
}
// The ridden board: its trigger finds what it bumps into.
void AddBoard(engine::GameObject& root) {
    auto* body = root.AddComponent<engine::BoxCollider>();
    body->isTrigger = true;
    body->size = {0.6f, 0.5f, 1.2f};
    // Half the height of 0.5, so the box stands on the board's origin and reaches from 0 to 0.5.
    body->center = {0, 0.25f, 0};
    root.AddComponent<VehicleInteract>();
}
}  // namespace

// Returns the number of named entries in the data, not of new registrations; 0 when the text is
// missing or has no list. It may be called repeatedly, as the summoned manager does when its
// template is missing.
int SurvivalAssets::RegisterTemplates() {
    auto text = engine::Resources::LoadText("Survival/templates");
    if (!text) return 0;
    // The data read last and the names it gave: read again only when it changed or one of them
    // is no longer registered.
    static std::string lastText;
    static std::vector<std::string> lastNames;
    if (*text == lastText &&
        std::all_of(lastNames.begin(), lastNames.end(), [](const std::string& name) { return engine::Template::IsRegistered(name); }))
        return static_cast<int>(lastNames.size());
    // Emptied before parsing, so that a text that turns out to be malformed is not remembered as
    // read.
    lastText.clear();
    lastNames.clear();
    // With exceptions off, a syntax error gives a discarded value, which is not an object and so
    // ends in the warning.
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
        // Recorded before the check below, so names registered earlier count too and the cached
        // answer equals n.
        lastNames.push_back(name);
        // The first registration of a name stays; a later entry with the same name does not
        // replace its builder.
        if (engine::Template::IsRegistered(name)) continue;
        std::vector<std::string> children, components;
        // The second letter tells the two keys apart: h in children, o in components. Entries that
        // are not strings are left out.
        for (const char* key : {"children", "components"})
            if (t.contains(key) && t[key].is_array())
                for (const auto& c : t[key])
                    if (c.is_string()) (key[1] == 'h' ? children : components).push_back(c.get<std::string>());
        // The lists are captured by value, because the builder runs after this loop's variables
        // are gone. Components are built first, so the objects they create come before the plain
        // named children. A component name without a branch here adds nothing.
        engine::Template::Register(name, [children, components](engine::GameObject& root) {
            for (const std::string& c : components) {
                if (c == "HeadTipBubble") HeadTipBubble::Build(root);
                else if (c == "HeadTipEmoji") AddEmoji(root);
                else if (c == "FishRodController") AddFishRod(root);
                else if (c == "VehicleInteract") AddBoard(root);
                else if (c == "SummonedStormyEntity") SummonedStormyEntity::BuildUnit(root);
            }
            for (const std::string& c : children) engine::GameObject::Create(c, root.GetTransform());
        });
    }
    // Stored last, once every entry has been handled.
    lastText = std::move(*text);
    return n;
}

std::shared_ptr<const engine::AnimatorController> SurvivalAssets::CharacterController() {
    auto clips = engine::Resources::LoadText("Survival/clips");
    static std::optional<std::string> lastClips;
    static std::shared_ptr<const engine::AnimatorController> last;
    // A missing text equals a missing earlier text, so that result is reused too; testing last
    // keeps the very first call from returning null.
    if (last && clips == lastClips) return last;
    auto c = std::make_shared<engine::AnimatorController>();
    using T = engine::AnimatorControllerParameterType;
    c->parameters = {{"MoveState", T::Int}, {"MoveSpeed", T::Float}};
    c->layers = {"Base Layer", "FarmlandAction", "VehicleLayer"};
    // The action clips (read with the "Actions" definitions) and the board's clips
    // ("Survival/clips"), each played while its bool is set; the actions' come first.
    auto add = [&c](const engine::AnimationClip& clip) {
        // The first clip of a name wins, so an action clip takes precedence over a listed clip
        // with the same name. Nameless clips are dropped, as the name is also the bool parameter
        // that plays them.
        if (clip.name.empty() || c->ClipFor(clip.name)) return;
        c->parameters.push_back({clip.name, T::Bool});
        c->actionClips.push_back({clip.name, clip});
    };
    const auto& actionClips = ActionBasic::Clips("Actions");
    // Without the text this is a JSON null, listed is false, and the controller holds the action
    // clips alone.
    const auto doc = clips ? nlohmann::json::parse(*clips, nullptr, false) : nlohmann::json();
    const bool listed = doc.is_object() && doc.contains("clips") && doc["clips"].is_array();
    // An upper bound: duplicate and nameless clips are counted here but not added.
    const size_t most = actionClips.size() + (listed ? doc["clips"].size() : 0);
    c->parameters.reserve(c->parameters.size() + most);
    c->actionClips.reserve(most);
    for (const engine::AnimationClip& clip : actionClips) add(clip);
    if (listed)
        for (const auto& clip : doc["clips"]) {
            if (!clip.is_object()) continue;
            engine::AnimationClip ac;
            // A clip without a name gets an empty one, which add rejects; one without a length
            // gets 1.
            ac.name = clip.value("name", std::string());
            ac.length = clip.value("length", 1.0f);
            // Each event is a pair of time and name, such as [0.4, "Step"]. A pair of another
            // shape is skipped and the rest of the clip is kept.
            if (clip.contains("events") && clip["events"].is_array())
                for (const auto& e : clip["events"])
                    if (e.is_array() && e.size() == 2 && e[0].is_number() && e[1].is_string())
                        ac.events.push_back({e[0].get<float>(), e[1].get<std::string>()});
            add(ac);
        }
    lastClips = std::move(clips);
    // Callers share this one controller. A rebuild makes a new object, so those who hold the
    // earlier one keep it unchanged.
    last = std::move(c);
    return last;
}
