#include "game/survival/CharacterToolHolder.h"

#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "game/classes2/AssetShortcuts.h"

void CharacterToolHolder::ShowTool(int32_t itemKey) {
    HideAllTools();
    auto it = tools_.find(itemKey);
    engine::GameObject* tool = it != tools_.end() ? it->second.Get() : nullptr;
    if (!tool) {
        const std::string name = AssetShortcuts::ToolTemplate(itemKey);
        if (!engine::Template::IsRegistered(name)) {
            if (missing_.insert(itemKey).second) engine::Log::Warning("tool holder: no template \"" + name + "\"");
            return;
        }
        tool = engine::Instantiate(name, handLeft ? handLeft : GetTransform());
        tool->SetName(name);
        tools_[itemKey] = engine::Ref<engine::GameObject>(tool);
    }
    tool->SetActive(true);
    current_ = itemKey;
}

void CharacterToolHolder::HideAllTools() {
    for (auto& [key, ref] : tools_)
        if (engine::GameObject* t = ref.Get()) t->SetActive(false);
    current_ = 0;
}

engine::GameObject* CharacterToolHolder::CurrentToolObject() const {
    auto it = tools_.find(current_);
    return it == tools_.end() ? nullptr : it->second.Get();
}
