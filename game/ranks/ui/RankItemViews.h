#pragma once
// Small views of the mini-games' rankings: a podium place, the player's own weekly row and the
// dialog's skin of a game type.
#include <array>
#include <cstdint>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"

namespace engine::ui {
class Button;
class Image;
class Text;
}  // namespace engine::ui
class PlayerHeadItem;
struct WorldRankRowData;

// One line of the weekly board.
struct WeeklyRankEntry {
    int32_t Rank = 0;
    std::string FaceUrl;
    std::string Name;
    std::string Unused1, Unused2;
    int32_t Points = 0;
};

// A place on the podium: the avatar, the name cut to 8 characters, the score in points.
class Top3ViewItem : public engine::Behaviour {
public:
    static constexpr int32_t kNameLength = 8;
    engine::Ref<PlayerHeadItem> _playerHeadItem;
    engine::Ref<engine::ui::Text> _name, _score;

    void Show(const WorldRankRowData& entry);
};

// The player's own row of the weekly board: the badge of ranks 1 to 3 or the number badge, the
// name whole, the points.
class SelfWeeklyRankItemView : public engine::Behaviour {
public:
    // [0]..[2]: the labels of the badges of ranks 1 to 3, [3]: of the number badge; each badge is
    // its label's parent.
    std::array<engine::Ref<engine::ui::Text>, 4> rankTexts;
    engine::Ref<engine::ui::Text> nameText, clubText;
    engine::Ref<engine::ui::Image> clubImage;
    engine::Color normalColor{1, 1, 1, 1};
    engine::Ref<engine::ui::Button> _button;
    engine::Ref<PlayerHeadItem> playerHeadItem;

    void Init(const WeeklyRankEntry& entry, int32_t index = 0);
    // An empty entry, unless one was shown before the first frame.
    void Start() override;

private:
    bool shown_ = false;
};

// The ranking dialog's skin: the collect game's banner, title background and title, or the
// race's for any other game type.
class UIAdapter : public engine::Behaviour {
public:
    static constexpr int32_t kCollect = 2;
    engine::Ref<engine::ui::Image> banner, tieleBg;
    engine::Ref<engine::ui::Text> titleText_Colect, titleText_Race;
    engine::Ref<engine::ui::Image> collectBanner, raceBanner, colleccTitleBg, raceTitleBg;

    void Init(int32_t gameType);
};
