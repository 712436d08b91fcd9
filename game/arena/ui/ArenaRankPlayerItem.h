#pragma once
// The row of the arena's player rank lists: the rank badge (medal for 1 to 3, else the number or
// the unranked label), the name with its markup escaped (peers' names go into rich text), the
// clan part only when socialGroupInfo decodes to a clan, the stage badge on the world list, the
// score and the row's look by kind (1 the player's own row, 0 any other). Binding writes into
// the labels' own storage.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "game/ranks/ui/RankListItem.h"
#include "proto/game/response.pb.h"

namespace engine::ui {
class Text;
class Image;
struct Sprite;
}  // namespace engine::ui
class ArenaStageItem;
class ClanAvatarFrame;
class PlayerHeadItem;

class ArenaRankPlayerItem : public RankListItem<response::RankUserInfo> {
public:
    static constexpr int32_t kMedals = 3;

    ArenaRankPlayerItem();
    ~ArenaRankPlayerItem() override;

    engine::Ref<engine::ui::Text> rankText, playerName, scoreText, clanName;
    engine::Ref<PlayerHeadItem> playerIcon;
    engine::Ref<ClanAvatarFrame> clanIcon;
    engine::Ref<engine::GameObject> clanInfo;
    std::unique_ptr<ArenaStageItem> stageItem;  // optional
    std::array<std::shared_ptr<engine::ui::Sprite>, kMedals> rankSprites;
    engine::Ref<engine::ui::Image> rankIcon, bg, sourceBgIcon;
    // By row kind; one entry serves both kinds, an empty list changes nothing.
    std::vector<std::shared_ptr<engine::ui::Sprite>> bgSprite;
    std::vector<engine::Color> sourceColor, sourceBgColor;
    bool isGlobalRank = false;
    bool stageShown = false;  // the stage badge: on the world list only
    int32_t medal = -1;  // the medal sprite shown, -1 none
    std::string userId;

    bool IsSelf() const { return isSelf_; }
    void SetIsSelf(bool self) { isSelf_ = self; }
    // The labels under the row's root, by name ("rankText", "playerName", "scoreText").
    void CollectLabels();
    // The stage badge of a row that holds one: "Stage" with its "Icon" and "Score".
    void CollectStage();
    void ShowData(const response::RankUserInfo* record);
    // The player's information, as a toast.
    void OnClick();

protected:
    void SetData(const response::RankUserInfo& info) override { ShowData(&info); }

private:
    void ShowRank(int32_t rank) {
        medal = rank >= 1 && rank <= kMedals ? rank - 1 : -1;
        ShowRankBadge(rank);
    }
    void ShowRankBadge(int32_t rank);
    void ShowClan(const response::RankUserInfo& info);
    void ApplyRowStyle();
    bool collected_ = false;
    bool extras_ = false;
    bool isSelf_ = false;
    engine::Ref<engine::GameObject> stageRoot_;
};
