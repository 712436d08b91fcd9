/*
 * Builds the player's skin objects from a JSON description. Build creates the character's skeleton
 * and renderers first, then one stored look per gender for CharacterPlayerSkin to copy from. It
 * applies no gender itself, so the caller does that afterwards. PackagedPlayer supplies the
 * description from the packaged scene file.
 */
#include "game/homeland/CharacterSkinBuilder.h"

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/io/File.h"
#include "engine/io/Paths.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/homeland/CharacterMesh.h"
#include "game/homeland/CharacterPlayerSkin.h"

namespace {

using Json = nlohmann::json;

engine::GameObject* Child(engine::GameObject& parent, const char* name, bool active = true) {
    engine::GameObject* go = engine::GameObject::Create(name, parent.GetTransform());
    go->SetActive(active);
    return go;
}

// The entry under `key`, read in place; an empty array when there is none.
const Json& Items(const Json& j, const char* key) {
    // Static because the result is a reference that must outlive the call. A null description, as
    // PackagedPlayer returns on failure, ends here as well, so Build still makes a skin, with no
    // bones or renderers.
    static const Json none = Json::array();
    const auto it = j.find(key);
    return it != j.end() ? *it : none;
}

// get_ref throws when the value is not a string, so callers test is_string first.
const std::string& Text(const Json& j) { return j.get_ref<const std::string&>(); }

}  // namespace

CharacterPlayerSkin* CharacterSkinBuilder::Build(engine::GameObject& root, const Json& desc, const char* context) {
    engine::GameObject* skinObject = Child(root, "Skin");
    auto* mesh = skinObject->AddComponent<CharacterMesh>();
    engine::Transform* bone = Child(*skinObject, "Armature")->GetTransform();
    mesh->meshRoot = bone;
    // Each bone becomes the parent of the next: "A", "B" gives Armature/A/B. Entries that are not
    // strings are passed over without breaking the chain.
    for (const auto& b : Items(desc, "bones"))
        if (b.is_string()) bone = Child(*bone->GetGameObject(), Text(b).c_str())->GetTransform();
    // Has to follow the loop, as it records only the bones that exist by now.
    mesh->CollectBones();
    for (const auto& r : Items(desc, "renderers"))
        if (r.is_string()) mesh->meshRenderers.push_back(Child(*skinObject, Text(r).c_str())->AddComponent<engine::SkinnedMeshRenderer>());
    auto* skin = skinObject->AddComponent<CharacterPlayerSkin>();
    skin->meshInfo = mesh;
    // Inactive because the looks are only sources for ApplyGender.
    engine::GameObject* looks = Child(*skinObject, "Looks", false);
    for (const auto& look : Items(desc, "looks")) {
        const int gender = look.is_object() ? look.value("gender", -1) : -1;
        if (gender != static_cast<int>(Gender::Female) && gender != static_cast<int>(Gender::Male)) {
            engine::Log::Warning(std::string(context) + ": a player look without a known gender is skipped");
            continue;
        }
        engine::GameObject* lookObject = Child(*looks, ("Look_" + std::to_string(gender)).c_str());
        auto* info = lookObject->AddComponent<SkinMeshInfo>();
        engine::GameObject* skeleton = Child(*lookObject, "Armature");
        for (const auto& r : Items(look, "renderers")) {
            if (!r.is_object()) {
                info->MeshRenderers.push_back(nullptr);  // keeps that renderer of the character as it is
                continue;
            }
            const std::string meshName = r.value("mesh", std::string());
            auto* source = Child(*lookObject, r.contains("mesh") ? meshName.c_str() : "Mesh")->AddComponent<engine::SkinnedMeshRenderer>();
            source->sharedMesh = std::make_shared<engine::Mesh>();
            source->sharedMesh->name = meshName;
            for (const auto& m : Items(r, "materials")) {  // each a colour, r g b [a]
                if (!m.is_array() || m.size() < 3) continue;
                auto material = std::make_shared<engine::Material>();
                // Three components get an alpha of 1: [1, 0, 0] becomes 1, 0, 0, 1.
                material->color = {m[0].get<float>(), m[1].get<float>(), m[2].get<float>(), m.size() > 3 ? m[3].get<float>() : 1.0f};
                source->sharedMaterials.push_back(std::move(material));
            }
            for (const auto& b : Items(r, "bones")) {
                if (!b.is_string()) continue;
                const std::string& name = Text(b);
                source->sharedMesh->boneNames.push_back(name);
                // Renderers of one look share bones: the first use of a name creates it and later
                // ones find it. They hang flat under this Armature and not in a chain, which is
                // enough because ApplyGender matches them by name.
                engine::Transform* t = skeleton->GetTransform()->Find(name);
                source->bones.push_back(t ? t : Child(*skeleton, name.c_str())->GetTransform());
            }
            info->MeshRenderers.push_back(source);
        }
        // When a gender is listed twice, the later look replaces the earlier one.
        skin->genderMeshInfo[static_cast<Gender>(gender)] = info;
    }
    return skin;
}

Json CharacterSkinBuilder::PackagedPlayer() {
    const std::string path = engine::Paths::ResolveUnder(engine::Paths::ResourcesPath(), "CoreScene_Homeland.json");
    try {
        // With exceptions off, malformed text gives a discarded value that is no object, so it
        // ends at the warning below; the catch handles what is thrown, such as by reading.
        const Json doc = Json::parse(engine::File::ReadAllText(path), nullptr, false);
        // The check comes first because indexing a const object needs the key to exist.
        if (doc.is_object() && doc.value("player", Json()).is_object()) return doc["player"];
    } catch (const std::exception& e) {
        engine::Log::Warning(std::string("player skin: ") + e.what());
        return Json();
    }
    engine::Log::Warning("player skin: " + path + " has no \"player\" entry");
    return Json();
}
