/*
 * Fills three independent ranking views from plain values: a podium place, the player's own weekly
 * row and the dialog's skin. The helpers at the top accept null targets, so a view with unset
 * references simply draws less.
 */
#include "game/ranks/ui/RankItemViews.h"

#include "engine/base/Format.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/race/RaceUtils.h"
#include "game/kit/ui/PlayerHeadItem.h"
#include "game/ranks/ui/WorldRankItemAdapterView.h"

namespace {
void SetText(engine::ui::Text* text, const std::string& s) {
    if (text && text->text != s) text->text = s;
}
void SetActive(engine::GameObject* go, bool on) {
    if (go && go->ActiveSelf() != on) go->SetActive(on);
}
// The badge is the label's parent object, so switching it off hides the label too.
engine::GameObject* BadgeOf(engine::ui::Text* label) {
    if (!label) return nullptr;
    engine::Transform* parent = label->GetTransform()->Parent();
    return parent ? parent->GetGameObject() : nullptr;
}
void ShowSprite(engine::ui::Image* target, engine::ui::Image* source) {
    if (target && source) target->sprite = source->sprite;
}
}  // namespace

void Top3ViewItem::Show(const WorldRankRowData& entry) {
    if (auto* head = _playerHeadItem.Get()) head->SetHeadUrl(entry.FaceUrl);
    SetText(_name.Get(), RaceUtils::Truncate(entry.Nickname.empty() ? "Player" : entry.Nickname, kNameLength));
    SetText(_score.Get(), engine::Format("{0}pt", entry.Score));
}

void SelfWeeklyRankItemView::Start() {
    // Init may run before the first frame; shown_ keeps this empty entry from overwriting its
    // data.
    if (!shown_) Init(WeeklyRankEntry{});
}

void SelfWeeklyRankItemView::Init(const WeeklyRankEntry& entry, int32_t) {
    shown_ = true;
    // All four badges go off first, so a change from rank 2 to rank 40 leaves only the number
    // badge on.
    for (const auto& label : rankTexts) SetActive(BadgeOf(label.Get()), false);
    if (entry.Rank >= 1 && entry.Rank <= 3) {
        SetActive(BadgeOf(rankTexts[static_cast<size_t>(entry.Rank - 1)].Get()), true);
    } else if (auto* number = rankTexts[3].Get()) {
        // Takes every rank outside 1 to 3, so the empty entry from Start shows "0".
        SetActive(BadgeOf(number), true);
        SetText(number, std::to_string(entry.Rank));
        number->color = normalColor;
    }
    SetText(nameText.Get(), entry.Name);
    SetText(clubText.Get(), engine::Format("{0}pt", entry.Points));
    if (auto* head = playerHeadItem.Get()) head->SetHeadUrl(entry.FaceUrl);
}

void UIAdapter::Init(int32_t gameType) {
    const bool collect = gameType == kCollect;
    // The source images only lend their sprites; the two title texts are switched on and off
    // instead.
    ShowSprite(banner.Get(), collect ? collectBanner.Get() : raceBanner.Get());
    ShowSprite(tieleBg.Get(), collect ? colleccTitleBg.Get() : raceTitleBg.Get());
    if (auto* t = titleText_Colect.Get()) SetActive(t->GetGameObject(), collect);
    if (auto* t = titleText_Race.Get()) SetActive(t->GetGameObject(), !collect);
}
