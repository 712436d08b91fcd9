#pragma once
// A character's skeleton and skinned renderers, and the stored looks its renderers take from.
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "game/kit/EngineSerializedDictionary.h"

namespace engine {
class SkinnedMeshRenderer;
class Transform;
}  // namespace engine

// Bone name to the character's bone.
class BoneDataDict : public EngineSerializedDictionary<std::string, engine::Transform*> {};

class CharacterMesh : public engine::Clonable<CharacterMesh> {
public:
    engine::Transform* meshRoot = nullptr;
    BoneDataDict meshBoneDict;
    std::vector<engine::SkinnedMeshRenderer*> meshRenderers;

    engine::Transform* MeshRoot() const { return meshRoot; }
    BoneDataDict& BoneDict() { return meshBoneDict; }
    const std::vector<engine::SkinnedMeshRenderer*>& Renderers() const { return meshRenderers; }

    // Fills the bone dictionary with every transform under the mesh root, by name (the first of
    // a repeated name is kept).
    void CollectBones();

    void OnCloned(const engine::CloneContext& ctx) override;
};

// One stored look: its renderers, matched to the character's by index.
class SkinMeshInfo : public engine::Clonable<SkinMeshInfo> {
public:
    std::vector<engine::SkinnedMeshRenderer*> MeshRenderers;

    void OnCloned(const engine::CloneContext& ctx) override;
};
