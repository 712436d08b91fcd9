/*
 * Indexes a character's bones by name and dresses its renderers in a stored look. CollectBones
 * must have filled the dictionary before ApplyGender runs, because each bone of a look is swapped
 * for the character's bone of the same name. The OnCloned methods redirect the stored pointers
 * through the clone context.
 */
#include "game/homeland/CharacterMesh.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/homeland/CharacterPlayerSkin.h"

namespace {

void CollectUnder(engine::Transform* t, BoneDataDict& dict) {
    const std::string& name = t->GetGameObject()->Name();
    // Parents are visited before their children, so of two equal names the one reached first in
    // that order stays.
    if (!dict.ContainsKey(name)) dict[name] = t;
    for (int32_t i = 0; i < t->ChildCount(); ++i) CollectUnder(t->GetChild(i), dict);
}

template <class T>
void MapAll(std::vector<T*>& items, const engine::CloneContext& ctx) {
    for (T*& item : items) item = ctx.Map(item);
}

}  // namespace

void CharacterMesh::CollectBones() {
    meshBoneDict.Clear();
    if (meshRoot) CollectUnder(meshRoot, meshBoneDict);
}

void CharacterMesh::OnCloned(const engine::CloneContext& ctx) {
    meshRoot = ctx.Map(meshRoot);
    MapAll(meshRenderers, ctx);
    BoneDataDict mapped;
    // The names stay as keys and only the bones are mapped, so a clone needs no new CollectBones.
    for (const auto& [name, bone] : meshBoneDict) mapped[name] = ctx.Map(bone);
    meshBoneDict = std::move(mapped);
}

void SkinMeshInfo::OnCloned(const engine::CloneContext& ctx) { MapAll(MeshRenderers, ctx); }

void CharacterPlayerSkin::ApplyGender(int32_t value) {
    gender = value;
    // Counts the request even when no look is found below.
    ++applied;
    SkinMeshInfo* const* entry = genderMeshInfo.Find(static_cast<Gender>(value));
    if (!entry || !*entry || !meshInfo) return;
    const auto& sources = (*entry)->MeshRenderers;
    auto& targets = meshInfo->meshRenderers;
    std::vector<engine::Transform*> bones;
    for (size_t i = 0; i < sources.size(); ++i) {
        const engine::SkinnedMeshRenderer* source = sources[i];
        if (!source) continue;
        engine::SkinnedMeshRenderer* target = i < targets.size() ? targets[i] : nullptr;
        if (!target) {
            engine::Log::Warning("CharacterPlayerSkin: look " + std::to_string(value) + " has renderer " + std::to_string(i) + " but the character has no renderer there");
            continue;
        }
        // The bones are gathered in full before the target is touched, so a missing bone cannot
        // leave a renderer half changed.
        bones.clear();
        const std::string* lacking = nullptr;
        static const std::string kNoBone = "(none)";
        for (const engine::Transform* sourceBone : source->bones) {
            const std::string& name = sourceBone ? sourceBone->GetGameObject()->Name() : kNoBone;
            engine::Transform* const* bone = sourceBone ? meshInfo->meshBoneDict.Find(name) : nullptr;
            if (!bone || !*bone) {
                lacking = &name;
                break;
            }
            // Keeps the source's order, since a skinned mesh refers to its bones by index.
            bones.push_back(*bone);
        }
        if (lacking) {
            engine::Log::Warning("CharacterPlayerSkin: look " + std::to_string(value) + " renderer " + std::to_string(i) + " needs bone \"" + *lacking + "\" the character lacks");
            continue;
        }
        target->sharedMesh = source->sharedMesh;
        target->sharedMaterials = source->sharedMaterials;
        target->bones = bones;
    }
}

void CharacterPlayerSkin::OnCloned(const engine::CloneContext& ctx) {
    meshInfo = ctx.Map(meshInfo);
    CharacterGenderMesh mapped;
    for (const auto& [key, info] : genderMeshInfo) mapped[key] = ctx.Map(info);
    genderMeshInfo = std::move(mapped);
}
