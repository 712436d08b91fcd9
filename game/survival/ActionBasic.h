#pragma once
// A stateless action definition shared by every character; per-use state lives on the character
// or the target. Definitions are registered by folder and loaded into the registry by LoadAll.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class Character;
class Interactable;

class ActionBasic {
public:
    std::string id;
    virtual ~ActionBasic() = default;
    virtual void Start(Character*, Interactable*) {}
    virtual void End(Character*, Interactable*) {}
    virtual void Tick(Character*, Interactable*) {}
    virtual void OnAnimEvent(Character*, Interactable*, std::string_view) {}
    virtual bool CanPerform(Character*, Interactable*) { return true; }

    // The built-in definitions of a resources folder ("Actions").
    static void RegisterAsset(std::string folder, std::shared_ptr<ActionBasic> action);
    static void LoadAll(std::string_view folder);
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
