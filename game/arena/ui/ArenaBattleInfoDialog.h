#pragma once
// One battle's comparison: both sides' totals on a shared bar (own / both, 0.01 when only the
// opponent scored, 0.5 when nobody did) and one row per animal with its rarity, stars, icon and
// score; every animal's bar is its score over the own side's best, 0 when that best is 0, and
// always within [0, 1].
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "game/arena/ui/ArenaBattleMainUI.h"
#include "proto/game/response.pb.h"
#include "ui/dialogs/Dialog.h"

namespace engine::ui {
class Image;
struct Sprite;
class Text;
}  // namespace engine::ui
class RewardDisplayItem;
class ResCardRarity;
class ResStars;
class WrappedSlider;
template <class T>
class UiItemPool;

class ArenaBattleInfoContext : public DialogContext {
public:
    response::ArenaFinishResp Result;
};

class BattleInfoItem : public engine::Behaviour {
public:
    engine::Ref<RewardDisplayItem> rewardDisplayItem;
    engine::Ref<ResCardRarity> resCardRarity;
    engine::Ref<ResStars> resStars;
    engine::Ref<WrappedSlider> slider;
    engine::Ref<engine::ui::Text> scoreText;
    engine::Ref<engine::ui::Image> sliderImage;
    std::vector<std::shared_ptr<engine::ui::Sprite>> sliderSprite;  // 0: own side, 1: opponent

    void SetData(const public_::AnimalStatistics& statistics, int32_t top, bool own);
    float SliderValue() const { return value_; }

private:
    float value_ = 0;
};

class ArenaBattleInfoDialog : public Dialog<ArenaBattleInfoContext> {
public:
    static constexpr const char* kTemplate = "Dialog/ArenaBattleInfoDialog";
    static constexpr const char* kRowTemplate = "Arena/BattleInfoItem";

    ArenaPlayerScoreInfo selfInfo, OtherInfo;
    engine::Ref<WrappedSlider> scoreSlider;
    engine::Ref<engine::Transform> myAnimalRoot, otherAnimalRoot;
    engine::Template infoTemplate;  // BattleInfoItem

    ArenaBattleInfoDialog();
    ~ArenaBattleInfoDialog() override;
    static void Build(engine::GameObject& root);
    float ScoreBar() const { return bar_; }
    std::vector<BattleInfoItem*> Rows(bool own) const;

protected:
    void Show() override;

private:
    void ShowTotals();
    void ShowAnimals();
    void FillColumn(engine::Transform* root, bool own, const response::BattleInfo& side,
                    std::unique_ptr<UiItemPool<BattleInfoItem>>& pool, int32_t top);
    std::unique_ptr<UiItemPool<BattleInfoItem>> ownPool, otherPool;  // each made on first use
    float bar_ = 0.5f;
};
