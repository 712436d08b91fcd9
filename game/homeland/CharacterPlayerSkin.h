#pragma once
// The skin of the player's character: applying a gender copies the stored look's meshes and
// materials onto the character's renderers and binds them to the character's own bones.
#include <cstdint>

#include "engine/core/GameObject.h"
#include "game/kit/EngineSerializedDictionary.h"
#include "game/kit/Gender.h"

class CharacterMesh;
class SkinMeshInfo;

class CharacterGenderMesh : public EngineSerializedDictionary<Gender, SkinMeshInfo*> {};

class CharacterPlayerSkin : public engine::Clonable<CharacterPlayerSkin> {
public:
    CharacterMesh* meshInfo = nullptr;
    CharacterGenderMesh genderMeshInfo;
    int32_t gender = -1;  // the gender last asked for (0 female, 1 male), -1 none
    int32_t applied = 0;  // how often a gender was asked for

    // A gender without a stored look changes nothing. A source renderer past the character's
    // renderers, or one with a bone the character lacks, leaves its target as it was (warned).
    void ApplyGender(int32_t value);
    void SetGender(bool male) { ApplyGender(male ? 1 : 0); }

    void OnCloned(const engine::CloneContext& ctx) override;
};
