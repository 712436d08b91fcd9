/*
 * Presents the two sides of one finished arena battle next to each other. Showing the dialog reads
 * the battle reply from its context, writes both totals and the shared bar, then lays out a column
 * of animal rows per side. Rows are built from a template registered once under a fixed name, and
 * a pool per column hands them out, so showing the dialog again goes through the same pools. Both
 * columns are scaled by one top score taken from the own side, which makes bars comparable across
 * them.
 */
#include "game/arena/ui/ArenaBattleInfoDialog.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/components/WrappedSlider.h"
#include "game/items/ItemAssets.h"
#include "game/app/UiItemPool.h"
#include "game/items/ui/ResStars.h"
#include "game/kit/ui/ResCardRarity.h"
#include "game/arena/ArenaBattleReport.h"
#include "game/kit/ui/RewardDisplayItem.h"
#include "protocol/model/ItemKey.h"
#include "ui/widgets/ButtonNode.h"

namespace {
engine::GameObject* Child(engine::GameObject& parent, const char* name) {
    auto* go = engine::GameObject::Create(name, parent.GetTransform());
    engine::ui::RectTransform::Of(go);
    return go;
}

// The template name is global, so a second Build finds it registered and returns early. The lambda
// creates a row's children and stores references to them; BattleInfoItem::SetData tests each
// reference before using it.
void RegisterRow() {
    if (engine::Template::IsRegistered(ArenaBattleInfoDialog::kRowTemplate)) return;
    engine::Template::Register(ArenaBattleInfoDialog::kRowTemplate, [](engine::GameObject& row) {
        engine::ui::RectTransform::Of(&row);
        auto* item = row.AddComponent<BattleInfoItem>();
        auto* display = Child(row, "Icon")->AddComponent<RewardDisplayItem>();
        display->icon = display->GetGameObject()->AddComponent<engine::ui::Image>();
        display->countText = Child(*display->GetGameObject(), "Count")->AddComponent<engine::ui::Text>();
        item->rewardDisplayItem = engine::Ref<RewardDisplayItem>(display);
        auto* rarity = Child(row, "Rarity");
        rarity->AddComponent<engine::ui::Image>();
        item->resCardRarity = engine::Ref<ResCardRarity>(rarity->AddComponent<ResCardRarity>());
        item->resStars = engine::Ref<ResStars>(Child(row, "Stars")->AddComponent<ResStars>());
        auto* slider = Child(row, "Slider");
        item->sliderImage = engine::Ref<engine::ui::Image>(slider->AddComponent<engine::ui::Image>());
        item->slider = engine::Ref<WrappedSlider>(slider->AddComponent<WrappedSlider>());
        item->scoreText = engine::Ref<engine::ui::Text>(Child(row, "Score")->AddComponent<engine::ui::Text>());
    });
}
}  // namespace

// ---- BattleInfoItem ----

void BattleInfoItem::SetData(const public_::AnimalStatistics& statistics, int32_t top, bool own) {
    // The model id doubles as the item key: the rarity and the displayed item, with a count of 1,
    // both come from it.
    const int32_t key = statistics.modelid();
    if (auto* rarity = resCardRarity.Get()) rarity->SetRarity(ItemAssets::Rarity(key));
    if (auto* stars = resStars.Get()) stars->SetStarCount(statistics.star());
    if (auto* display = rewardDisplayItem.Get()) display->SetItem(protocol::ItemFromKey(key, 1));
    if (auto* text = scoreText.Get()) text->text = std::to_string(statistics.score());
    // Stored before the slider is looked up, so SliderValue reports the bar even for a row without
    // a slider. A score of 30 against a top of 120 gives 0.25; an opponent's 150 is held at 1.
    value_ = ArenaBattleReport::AnimalBar(statistics.score(), top);
    if (auto* bar = slider.Get()) bar->SetValue(value_);
    if (auto* image = sliderImage.Get()) {
        const size_t at = own ? 0 : 1;
        // The index is clamped to the last sprite, so with a single sprite both sides share it.
        // The empty test has to come first, because size() - 1 on an empty vector wraps around to
        // a huge number and the clamp would let any index through.
        image->sprite = sliderSprite.empty() ? nullptr : sliderSprite[std::min(at, sliderSprite.size() - 1)];
    }
}

// ---- ArenaBattleInfoDialog ----

ArenaBattleInfoDialog::ArenaBattleInfoDialog() = default;
// Defined here and not in the header, where UiItemPool is only declared: destroying the unique_ptr
// members needs the complete type.
ArenaBattleInfoDialog::~ArenaBattleInfoDialog() = default;

void ArenaBattleInfoDialog::Build(engine::GameObject& root) {
    engine::ui::RectTransform::Of(&root);
    // The row template has to be registered before infoTemplate is fetched by the same name below.
    RegisterRow();
    auto* dialog = root.AddComponent<ArenaBattleInfoDialog>();
    dialog->scoreSlider = engine::Ref<WrappedSlider>(Child(root, "ScoreSlider")->AddComponent<WrappedSlider>());
    dialog->myAnimalRoot = engine::Ref<engine::Transform>(Child(root, "MyAnimals")->GetTransform());
    dialog->otherAnimalRoot = engine::Ref<engine::Transform>(Child(root, "OtherAnimals")->GetTransform());
    dialog->infoTemplate = engine::Template::Get(kRowTemplate);
    ui::AddButton(root, "Close", dialog, &ArenaBattleInfoDialog::Close);
}

void ArenaBattleInfoDialog::Show() {
    ShowTotals();
    ShowAnimals();
}

void ArenaBattleInfoDialog::ShowTotals() {
    // Without a context the empty default message stands in: both totals are 0 and there are no
    // animals, so the bar rests at 0.5.
    const auto& reply = dialogContext ? dialogContext->Result : response::ArenaFinishResp::default_instance();
    selfInfo.SetBattleInfo(reply.self());
    OtherInfo.SetBattleInfo(reply.other());
    bar_ = ArenaBattleReport::TotalsBar(reply.self().totalscore(), reply.other().totalscore());
    if (auto* slider = scoreSlider.Get()) slider->SetValue(bar_);
}

void ArenaBattleInfoDialog::ShowAnimals() {
    const auto& reply = dialogContext ? dialogContext->Result : response::ArenaFinishResp::default_instance();
    // The opponent's rows are measured against the own best too. If no own animal scored, the top
    // is 0 and the bars in both columns are 0.
    const int32_t top = ArenaBattleReport::TopOwnScore(reply.self());
    FillColumn(myAnimalRoot.Get(), true, reply.self(), ownPool, top);
    FillColumn(otherAnimalRoot.Get(), false, reply.other(), otherPool, top);
}

void ArenaBattleInfoDialog::FillColumn(engine::Transform* root, bool own, const response::BattleInfo& side,
                                       std::unique_ptr<UiItemPool<BattleInfoItem>>& pool, int32_t top) {
    if (!root) return;
    if (!pool) {
        // Returning before the pool is made leaves it null, so the next show tries again.
        if (!infoTemplate.IsValid()) {
            engine::Log::Warning("arena battle info: no row template");
            return;
        }
        pool = std::make_unique<UiItemPool<BattleInfoItem>>(infoTemplate);
    }
    // Rows and animals are matched by index, and a null row is skipped without shifting the
    // others.
    const auto rows = pool->TakeMany(size_t(side.animal_size()), root);
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i]) rows[i]->SetData(side.animal(int(i)), top, own);
}

// A column that was never filled has no pool yet and yields an empty list.
std::vector<BattleInfoItem*> ArenaBattleInfoDialog::Rows(bool own) const {
    const auto& pool = own ? ownPool : otherPool;
    return pool ? pool->Taken() : std::vector<BattleInfoItem*>{};
}
