/*
 * Keeps one model per item key in tools_ and switches it on or off instead of making it again.
 * Showing a tool also makes it the current one, and that is the tool to which animation events are
 * sent. Every switch passes through SetToolActive, which keeps the detector point in step.
 */
#include "game/survival/CharacterToolHolder.h"

#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/render/TrailRenderer.h"
#include "game/kit/AssetShortcuts.h"
#include "game/kit/BaseEffect.h"
#include "game/survival/CharacterPlayer.h"
#include "game/survival/CharacterToolControllerBase.h"

namespace {
constexpr int32_t kSickle = 503, kPlantPack = 803, kCharacterWaterBottle = 903, kAnimalWaterBottle = 1003;
}  // namespace

bool CharacterToolHolder::ShowsDetector(int32_t itemKey) {
    return itemKey == kSickle || itemKey == kCharacterWaterBottle || itemKey == kAnimalWaterBottle || itemKey == kPlantPack;
}

Character* CharacterToolHolder::Owner() {
    // Looked up on first need when Init gave no owner; the search includes inactive parents and a
    // found owner is kept.
    if (!owner_) owner_ = GetGameObject()->GetComponentInParent<Character>(true);
    return owner_;
}

engine::Transform* CharacterToolHolder::ParentFor(int32_t itemKey) {
    // The seed pack prefers the left hand and all other keys the right. With only handRight set,
    // key 803 still lands in the right hand.
    engine::Transform* first = itemKey == kPlantPack ? handLeft : handRight;
    engine::Transform* second = itemKey == kPlantPack ? handRight : handLeft;
    return first ? first : second ? second : GetTransform();
}

void CharacterToolHolder::ShowTool(int32_t itemKey) {
    // Key 0 means no tool: nothing is shown, and nothing already shown is hidden.
    if (itemKey == 0) return;
    auto it = tools_.find(itemKey);
    engine::GameObject* tool = it != tools_.end() ? it->second.Get() : nullptr;
    // Also true when the stored reference no longer resolves to an object, in which case the tool
    // is made again and its entry replaced.
    if (!tool) {
        const std::string name = AssetShortcuts::ToolTemplate(itemKey);
        if (!engine::Template::IsRegistered(name)) {
            // The insert succeeds only the first time a key is seen, which limits the warning to
            // one per key even if the tool is requested every frame.
            if (missing_.insert(itemKey).second) engine::Log::Warning("tool holder: no template \"" + name + "\"");
            return;
        }
        tool = engine::Instantiate(name, ParentFor(itemKey));
        tool->SetName(name);
        tools_[itemKey] = engine::Ref<engine::GameObject>(tool);
    }
    SetToolActive(tool, true, itemKey);
}

void CharacterToolHolder::HideTool(int32_t itemKey) {
    auto it = tools_.find(itemKey);
    // Passes key 0 because hiding needs no key: the detector test already fails on the inactive
    // flag, and current_ is not written.
    if (it != tools_.end())
        if (engine::GameObject* t = it->second.Get()) SetToolActive(t, false, 0);
}

void CharacterToolHolder::HideAllTools() {
    for (auto& [key, ref] : tools_)
        if (engine::GameObject* t = ref.Get()) SetToolActive(t, false, 0);
}

void CharacterToolHolder::SetToolActive(engine::GameObject* tool, bool active, int32_t itemKey) {
    // Compared first so that an unchanged state causes no activation call; the detector point
    // below is treated the same way.
    if (tool->ActiveSelf() != active) tool->SetActive(active);
    if (detectorPoint) {
        const bool shown = active && ShowsDetector(itemKey);
        if (detectorPoint->ActiveSelf() != shown) detectorPoint->SetActive(shown);
    }
    if (active) current_ = itemKey;
}

// Can return a hidden tool, as hiding leaves current_ alone; null before any tool was shown or
// once the object is gone.
engine::GameObject* CharacterToolHolder::CurrentToolObject() const {
    auto it = tools_.find(current_);
    return it == tools_.end() ? nullptr : it->second.Get();
}

BaseEffect* CharacterToolHolder::PlayToolEffect(int32_t itemKey, const std::string& effectName, bool attach) {
    auto it = tools_.find(itemKey);
    engine::GameObject* tool = it != tools_.end() ? it->second.Get() : nullptr;
    if (!tool) return nullptr;
    engine::Transform* t = tool->GetTransform();
    BaseEffect* effect = attach ? BaseEffect::Play(effectName, {0, 0, 0}, t, 1) : BaseEffect::Play(effectName, t->Position(), nullptr, 1);
    // The rotation is set in world space after parenting, so the effect lines up with the tool
    // whatever rotation it started with.
    if (effect && attach) effect->GetTransform()->SetRotation(t->Rotation());
    return effect;
}

void CharacterToolHolder::OnAnimationEvent(const std::string& name) {
    engine::GameObject* tool = CurrentToolObject();
    if (!tool) return;
    const bool start = name == "beforeattack";
    // Other animation events pass through here too and must leave the trail as it is.
    if (!start && name != "afterattack") return;
    auto* player = dynamic_cast<CharacterPlayer*>(Owner());
    // Only a player owner reaches the controller, while the trail below switches for any owner: on
    // at "beforeattack", off at "afterattack".
    if (player)
        if (auto* controller = tool->GetComponent<CharacterToolControllerBase>())
            start ? controller->OnAttackStart(player) : controller->OnAttackEnd(player);
    if (auto* trail = tool->GetComponentInChildren<engine::TrailRenderer>(true)) trail->emitting = start;
}
