/*
 * Adjusts the parts around a rank row to the record it shows. ActivityRankInfoItem::Init calls the
 * OnRankItemShown handlers at its end, so they run again on every refill. ActivityRankRowItem
 * works the other way and passes a paged list's record into the row's Init.
 */
#include "game/activities/ui/ActivityRankWidgets.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/kit/ui/SocialWidgets.h"
#include "proto/social_proto_msg.pb.h"

namespace {
void SetActive(engine::GameObject* go, bool on) {
    if (go && go->ActiveSelf() != on) go->SetActive(on);
}
}  // namespace

void RankClanInfoWidget::OnRankItemShown(ActivityRankInfoItem*, const ActivityRankRecord& record) {
    social_sdk_ws::GroupInfo group;
    // Protobuf can parse empty bytes as a message with default fields, so the emptiness check is
    // what hides the node for such a record.
    const bool shown = !record.ClanInfo.empty() && group.ParseFromString(record.ClanInfo);
    SetActive(clanInfo.Get(), shown);
    if (!shown) return;
    if (auto* name = clanName.Get(); name && name->text != group.groupname()) name->text = group.groupname();
    if (auto* icon = clanIcon.Get()) icon->SetAvatar(group.faceurl());
}

void RankingControlWidget::OnRankItemShown(ActivityRankInfoItem*, const ActivityRankRecord& record) {
    const bool podium = record.Rank >= 1 && record.Rank <= 3;
    for (const auto& obj : hideObjs) SetActive(obj.Get(), !podium);
}

void SelfRankChangeBgWidget::OnRankItemShown(ActivityRankInfoItem* row, const ActivityRankRecord&) {
    // IsSelf is read during Init, so set it before the row is filled.
    if (!row || !row->IsSelf) return;
    if (auto* bg = bgImage.Get()) bg->sprite = bgSprite;
    if (auto* bg = scoreBgImage.Get()) bg->sprite = scoreBgSprite;
}

void ActivityRankRowItem::SetData(const ActivityRankRecord& record) {
    if (auto* row = GetGameObject()->GetComponent<ActivityRankInfoItem>()) row->Init(record, Index);
}
