#pragma once
// Components beside an activity rank row that follow the record it shows: the player's clan,
// objects hidden on the podium ranks, and the own row's backgrounds.
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/activities/ui/ActivityRankInfoItem.h"
#include "game/ranks/ui/RankListItem.h"

namespace engine::ui {
class Image;
class Text;
struct Sprite;
}  // namespace engine::ui
class ClanAvatarFrame;

// The clan of the row's player: shown only when the record's clan bytes decode as a clan.
class RankClanInfoWidget : public engine::Behaviour, public IRankRowWidget {
public:
    engine::Ref<engine::GameObject> clanInfo;
    engine::Ref<engine::ui::Text> clanName;
    engine::Ref<ClanAvatarFrame> clanIcon;

    void OnRankItemShown(ActivityRankInfoItem* row, const ActivityRankRecord& record) override;
};

// Objects hidden for ranks 1 to 3 and shown for every other rank (unranked included).
class RankingControlWidget : public engine::Behaviour, public IRankRowWidget {
public:
    std::vector<engine::Ref<engine::GameObject>> hideObjs;

    void OnRankItemShown(ActivityRankInfoItem* row, const ActivityRankRecord& record) override;
};

// The own row's backgrounds; other rows keep theirs.
class SelfRankChangeBgWidget : public engine::Behaviour, public IRankRowWidget {
public:
    engine::Ref<engine::ui::Image> bgImage, scoreBgImage;
    std::shared_ptr<engine::ui::Sprite> bgSprite, scoreBgSprite;

    void OnRankItemShown(ActivityRankInfoItem* row, const ActivityRankRecord& record) override;
};

// A paged rank list's row over the activity rank row beside it on the same object.
class ActivityRankRowItem : public RankListItem<ActivityRankRecord> {
protected:
    void SetData(const ActivityRankRecord& record) override;
};
