#pragma once
// A stateless action definition shared by every character; per-use state lives on the character
// or the target. Definitions of a resources folder ("Actions") are data: "<folder>/index" lists
// them ({"actions": [{"class": ..., "id": ..., fields}]}), each made by its registered class and
// read from its fields. Definitions registered in code join those of their folder.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

class Character;
class Interactable;
namespace engine {
struct AnimationClip;
}

class ActionBasic {
public:
    std::string id;
    virtual ~ActionBasic() = default;
    virtual void Start(Character*, Interactable*) {}
    virtual void End(Character*, Interactable*) {}
    virtual void Tick(Character*, Interactable*) {}
    virtual void OnAnimEvent(Character*, Interactable*, std::string_view) {}
    virtual bool CanPerform(Character*, Interactable*) { return true; }
    // The definition's own fields of its data entry (absent ones keep their defaults).
    virtual void Read(const nlohmann::json&) {}

    using Factory = std::function<std::shared_ptr<ActionBasic>()>;
    static void RegisterClass(std::string name, Factory factory);
    static void RegisterAsset(std::string folder, std::shared_ptr<ActionBasic> action);
    // The folder's data entries (unknown classes and malformed entries logged and skipped), then
    // its definitions registered in code.
    static void LoadAll(std::string_view folder);
    // The clips of the folder's data entries ("clip": name, length, events), named ones in
    // order, read with its definitions once per process.
    static const std::vector<engine::AnimationClip>& Clips(std::string_view folder);
    static ActionBasic* FindById(std::string_view id);
    template <class T>
    static T* Find() {
        for (auto& a : list)
            if (auto* t = dynamic_cast<T*>(a.get())) return t;
        return nullptr;
    }
    static const std::vector<std::shared_ptr<ActionBasic>>& All() { return list; }

private:
    static inline std::vector<std::shared_ptr<ActionBasic>> list;
};
