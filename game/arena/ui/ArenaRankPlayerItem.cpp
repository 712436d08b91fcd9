/*
 * Binds a rank record to a list row that may be bound many times. The first ShowData looks up
 * labels and the stage badge by child name where none were set, and notes whether the row has
 * optional parts; later binds skip that search. A bind with a record writes rank, name and score,
 * then goes on to head, clan, stage and row style if there are such parts. OnClick uses the user
 * id kept from the last such bind.
 */
#include "game/arena/ui/ArenaRankPlayerItem.h"

#include <algorithm>
#include <charconv>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/l10n/Localization.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/kit/ui/StageDisplay.h"
#include "game/arena/ArenaBattleReport.h"
#include "game/arena/ui/ArenaStageItem.h"
#include "game/kit/ui/PlayerHeadItem.h"
#include "game/kit/ui/SocialWidgets.h"
#include "game/social/ui/PlayerInfoPanel.h"
#include "game/social/ui/PlayerView.h"
#include "proto/social_proto_msg.pb.h"
#include "ui/dialogs/DialogUtil.h"

namespace {
// The number's digits into the label's own storage.
void WriteNumber(std::string& out, int64_t value) {
    // The longest int64_t takes 20 characters with its sign, so the conversion always fits.
    // to_chars writes no terminator, hence the end pointer.
    char buf[24];
    auto end = std::to_chars(buf, buf + sizeof buf, value).ptr;
    out.assign(buf, end);
}

template <class T>
const T* Pick(const std::vector<T>& list, size_t k) {
    // The empty test must come first, as size() - 1 would wrap around. With one entry, k = 1 is
    // clamped to entry 0; with two it picks entry 1.
    return list.empty() ? nullptr : &list[std::min(k, list.size() - 1)];
}
}  // namespace

// Both are defined here because unique_ptr needs the full ArenaStageItem, which the header only
// forward-declares.
ArenaRankPlayerItem::ArenaRankPlayerItem() = default;
ArenaRankPlayerItem::~ArenaRankPlayerItem() = default;

// If several children share a name, the last one found is kept.
void ArenaRankPlayerItem::CollectLabels() {
    for (auto* text : GetComponentsInChildren<engine::ui::Text>(true)) {
        if (text->Name() == "rankText") rankText = engine::Ref<engine::ui::Text>(text);
        else if (text->Name() == "playerName") playerName = engine::Ref<engine::ui::Text>(text);
        else if (text->Name() == "scoreText") scoreText = engine::Ref<engine::ui::Text>(text);
    }
    for (auto* image : GetComponentsInChildren<engine::ui::Image>(true))
        if (image->Name() == "rankIcon") rankIcon = engine::Ref<engine::ui::Image>(image);
}

void ArenaRankPlayerItem::CollectStage() {
    engine::Transform* stage = GetTransform()->Find("Stage");
    if (!stage) return;
    stageRoot_ = engine::Ref<engine::GameObject>(stage->GetGameObject());
    // Made even when "Icon" or "Score" is absent; that reference then stays unset.
    stageItem = std::make_unique<ArenaStageItem>();
    if (auto* icon = stage->Find("Icon")) stageItem->stageIcon = engine::Ref<engine::ui::Image>(icon->GetGameObject()->GetComponent<engine::ui::Image>());
    if (auto* score = stage->Find("Score")) stageItem->scoreLabel = engine::Ref<engine::ui::Text>(score->GetGameObject()->GetComponent<engine::ui::Text>());
}

void ArenaRankPlayerItem::ShowData(const response::RankUserInfo* record) {
    if (!collected_) {
        collected_ = true;
        // The search runs only if all three labels are unset, so a row with even one label
        // assigned keeps its own set, and rankIcon is not searched for either.
        if (!rankText && !playerName && !scoreText) CollectLabels();
        if (!stageItem) CollectStage();
        // The optional parts are set before the first bind; rows without them skip their steps.
        extras_ = playerIcon || clanInfo || clanName || clanIcon || stageItem || bg || sourceBgIcon ||
                  !sourceColor.empty();
    }
    // Comes before the null test so that a null record still shows the unranked label, through
    // rank 0. The other labels and userId keep their values.
    ShowRank(record ? record->rank() : 0);
    if (!record) return;
    const auto& info = *record;
    userId.assign(info.userid());
    if (auto* name = playerName.Get()) ArenaBattleReport::EscapeMarkupInto(name->text, info.nickname());
    if (auto* score = scoreText.Get()) WriteNumber(score->text, info.score());
    if (!extras_) return;
    if (auto* head = playerIcon.Get()) head->SetHeadUrl(info.faceurl());
    ShowClan(info);
    stageShown = stageItem && isGlobalRank;
    // Toggles the object only when its state differs, which spares rebinding needless activation
    // work.
    if (auto* go = stageRoot_.Get(); go && go->ActiveSelf() != stageShown) go->SetActive(stageShown);
    if (stageShown) stageItem->ShowScore(info.score());
    ApplyRowStyle();
}

// Relies on medal, which ShowRank sets just before, and shows either icon or text. Rank 2 gives
// medal 1 and rankSprites[1]; rank 7 gives medal -1 and the text "7"; rank 0 gives the unranked
// label.
void ArenaRankPlayerItem::ShowRankBadge(int32_t rank) {
    if (auto* icon = rankIcon.Get()) {
        icon->SetEnabled(medal >= 0);
        if (medal >= 0 && rankSprites[size_t(medal)]) icon->sprite = rankSprites[size_t(medal)];
    }
    if (auto* text = rankText.Get()) {
        text->SetEnabled(medal < 0);
        if (medal < 0) {
            if (rank < 1) text->text.assign(engine::Localization::Get(RankBadge::kUnranked));
            else WriteNumber(text->text, rank);
        }
    }
}

void ArenaRankPlayerItem::ShowClan(const response::RankUserInfo& info) {
    // Without any clan widget the message is not parsed at all.
    if (!clanInfo && !clanName && !clanIcon) return;
    // Starts as hidden, so a row rebound from a clan member to a player without a clan, or with
    // undecodable data, drops the old clan part.
    bool shown = false;
    if (!info.socialgroupinfo().empty()) {
        social_sdk_ws::GroupInfo group;
        if (group.ParseFromString(info.socialgroupinfo())) {
            shown = true;
            if (auto* t = clanName.Get()) ArenaBattleReport::EscapeMarkupInto(t->text, group.groupname());
            if (auto* icon = clanIcon.Get()) icon->SetAvatar(group.faceurl());
        } else {
            engine::Log::Warning("arena rank: a row's clan information does not decode");
        }
    }
    if (auto* go = clanInfo.Get())
        if (go->ActiveSelf() != shown) go->SetActive(shown);
}

// Runs only as part of a bind, and SetIsSelf merely stores the flag, so the flag has to be set
// before ShowData to affect that bind.
void ArenaRankPlayerItem::ApplyRowStyle() {
    const size_t k = isSelf_ ? 1 : 0;
    // The list must not be empty here, because Pick would return null and its result is
    // dereferenced at once.
    if (auto* image = bg.Get(); image && !bgSprite.empty()) image->sprite = *Pick(bgSprite, k);
    if (auto* t = scoreText.Get())
        if (const auto* c = Pick(sourceColor, k)) t->color = *c;
    if (auto* image = sourceBgIcon.Get())
        if (const auto* c = Pick(sourceBgColor, k)) image->color = *c;
}

void ArenaRankPlayerItem::OnClick() {
    auto context = std::make_shared<PlayerInfoContext>();
    context->UserId = userId;
    DialogUtil::ShowDialog<DialogBase>(context, DialogShowOption::kToast, PlayerView::kInfoDialog);
}
