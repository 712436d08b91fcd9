#pragma once
// One choice of the gender list: its frame and gender mark, and the mark of the current choice.
#include <optional>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/account/ui/PersonalizationDialog.h"
#include "game/kit/ui/PlayerHeadItem.h"
#include "ui/lists/RankAdapters.h"

namespace engine::ui {
class Image;
}

// A gender choice as list data.
struct GenderOptionData : IRankData {
    GenderItemData Option;
};

class GenderSelectItem : public engine::Behaviour, public IOSARankItem {
public:
    engine::Ref<engine::ui::Image> frameImage;
    GenderSprite frameSprites;
    engine::Ref<PlayerGenderMark> genderMark;
    engine::Ref<engine::GameObject> selectMark;
    std::optional<GenderItemData> option;

    void InitSelf(IRankData* data, int index = 0) override;
    void OnItemClick();
};
