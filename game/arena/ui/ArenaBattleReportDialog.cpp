/*
 * Lists past arena battles in a recycled scroll view. Refresh takes the logs from the shared arena
 * state, switches the empty marker and either hands the entries to the existing list or creates
 * the list on first use; the list then binds entries to row clones, which turn them into texts,
 * sprites and colours. While the dialog is open, two message subscriptions trigger the same
 * redraw. Their callbacks hold the dialog's pointer, so both closing and destruction drop them.
 */
#include "game/arena/ui/ArenaBattleReportDialog.h"

#include <algorithm>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/l10n/Localization.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "social/framework/ChatViewExt.h"
#include "game/app/GameMessageRouter.h"
#include "game/app/ServerClock.h"
#include "game/arena/ArenaState.h"
#include "game/arena/ArenaBattleReport.h"
#include "model/DrawArena.h"
#include "ui/widgets/ButtonNode.h"

namespace {
// Stands in for plain indexing so that a row whose sprite or colour lists are short or unset gets
// a null sprite or a default colour and does not read past the end.
template <class T>
T At(const std::vector<T>& values, size_t i) {
    return i < values.size() ? values[i] : T{};
}

constexpr engine::Vector2 kViewport{1000, 1400};
constexpr engine::Vector2 kRow{1000, 180};
}  // namespace

// ---- ReportOneItem ----

void ReportOneItem::SetData(const response::BattleLogInfo& log) {
    // The age is measured against ServerClock; Describe also settles the opponent, the direction
    // and the result, and the rest of this method only formats them.
    const ArenaReportRow row = ArenaBattleReport::Describe(log, ServerClock::Now());
    playerName = row.OpponentName;
    headUrl = log.otherinfo().profile();
    isAttackIcon = At(typeSprite, row.IsAttack ? 0 : 1);
    scoreChange = row.ScoreChangeText;
    stageItem.ShowScore(row.OpponentScore);
    // A battle stamped ahead of the clock reads as just now.
    const int64_t age = std::clamp<int64_t>(row.AgeSeconds, 0, std::numeric_limits<int32_t>::max());
    // The upper bound of the clamp keeps this narrowing cast in range: an age of 3000000000
    // seconds is passed on as 2147483647.
    timeText = ChatViewExt::GetIntervalByStamp(int32_t(age));
    // Victory picks index 0 in both the colour and the background list, so the two have to be
    // filled in the same order.
    const size_t k = row.Victory ? 0 : 1;
    victoryText = engine::Localization::Get(row.ResultKey);
    victoryColor = At(victoryColors, k);
    victoryBg = At(victorySprite, k);
}

// ---- ArenaBattleReportDialog ----

ArenaBattleReportDialog::ArenaBattleReportDialog() = default;
ArenaBattleReportDialog::~ArenaBattleReportDialog() = default;

void ArenaBattleReportDialog::Build(engine::GameObject& root) {
    engine::ui::RectTransform::Of(&root);
    auto* dialog = root.AddComponent<ArenaBattleReportDialog>();

    auto* scrollObject = engine::GameObject::Create("Scroll View", root.GetTransform());
    engine::ui::RectTransform::Of(scrollObject);
    auto* scroll = scrollObject->AddComponent<engine::ui::ScrollRect>();
    scroll->horizontal = false;
    auto* viewport = engine::GameObject::Create("Viewport", scrollObject->GetTransform());
    scroll->viewport = engine::ui::RectTransform::Of(viewport);
    scroll->viewport->sizeDelta = kViewport;
    auto* content = engine::GameObject::Create("Content", viewport->GetTransform());
    scroll->content = engine::ui::RectTransform::Of(content);
    // Anchors and pivot all sit in the top left corner, so content that gets taller extends
    // downwards and the first row stays at the top.
    scroll->content->anchorMin = scroll->content->anchorMax = {0, 1};
    scroll->content->pivot = {0, 1};
    content->AddComponent<engine::ui::VerticalLayoutGroup>();
    dialog->scrollRect = engine::Ref<engine::ui::ScrollRect>(scroll);

    auto* row = engine::GameObject::Create("ReportOneItem", root.GetTransform());
    engine::ui::RectTransform::Of(row)->sizeDelta = kRow;
    dialog->ItemTemplate = engine::Ref<ReportOneItem>(row->AddComponent<ReportOneItem>());
    // The template is only a source for clones. It hangs under the root, outside the scroll
    // content, and stays inactive so that it does not appear as a row itself.
    row->SetActive(false);

    auto* empty = engine::GameObject::Create("noMember", root.GetTransform());
    engine::ui::RectTransform::Of(empty);
    dialog->noMember = engine::Ref<engine::GameObject>(empty);
    ui::AddButton(root, "Back", dialog, &ArenaBattleReportDialog::BackBtnClick);
}

void ArenaBattleReportDialog::Show() {
    Refresh();
    ArenaState::MarkBattleLogsSeen();
    // If the dialog is shown again without a close in between, the new ids would overwrite the old
    // ones and the first pair of subscriptions could no longer be removed.
    Unsubscribe();
    auto& router = GameMessageRouter::Instance();
    syncSub_ = router.Subscribe(ArenaState::kLogSyncEvent, [this](const ws_proto::GeneralMsgData&) { OnLogChanged(); });
    changeSub_ = router.Subscribe(ArenaState::kLogChangeEvent, [this](const ws_proto::GeneralMsgData&) { OnLogChanged(); });
}

void ArenaBattleReportDialog::Close() {
    Unsubscribe();
    Dialog<DialogContext>::Close();
}

void ArenaBattleReportDialog::OnDestroy() {
    // Covers a dialog destroyed without Close. The list goes next, before the base class cleans
    // up, because it was built on this dialog's scroll view and row template.
    Unsubscribe();
    list_.reset();
    Dialog<DialogContext>::OnDestroy();
}

// An id of 0 means not subscribed. Both are zeroed at the end, so Close followed by OnDestroy
// removes each subscription once.
void ArenaBattleReportDialog::Unsubscribe() {
    auto& router = GameMessageRouter::Instance();
    if (syncSub_) router.Unsubscribe(ArenaState::kLogSyncEvent, syncSub_);
    if (changeSub_) router.Unsubscribe(ArenaState::kLogChangeEvent, changeSub_);
    syncSub_ = changeSub_ = 0;
}

void ArenaBattleReportDialog::OnLogChanged() {
    ArenaState::MarkBattleLogsSeen();
    Refresh();
}

void ArenaBattleReportDialog::Refresh() {
    const auto& logs = ArenaState::BattleReport().LogList;
    // Set before the list is touched, so the marker is right even when the list cannot be built.
    if (auto* marker = noMember.Get()) marker->SetActive(logs.empty());
    // The list gets its own copy, so later changes to the shared log do not reach it until the
    // next Refresh.
    std::vector<response::BattleLogInfo> rows(logs.begin(), logs.end());
    if (list_) {
        list_->SetData(std::move(rows));
        return;
    }
    auto* scroll = scrollRect.Get();
    auto* row = ItemTemplate.Get();
    // list_ stays null here, so a later Refresh tries to build it again.
    if (!scroll || !scroll->content || !row) {
        engine::Log::Warning("arena battle report: no scroll view or row template");
        return;
    }
    list_ = std::make_unique<RecyclingList<response::BattleLogInfo>>(std::move(rows), row, scroll->content, scroll);
    list_->Setup();
}

std::vector<ReportOneItem*> ArenaBattleReportDialog::Rows() const {
    std::vector<ReportOneItem*> rows;
    if (!list_) return rows;
    for (auto* placeholder : list_->placeholders()) {
        auto* t = placeholder->GetTransform();
        // A placeholder counts only while it is active and carries exactly one child, its row; one
        // with no child stands for an entry that has no row at present.
        if (!placeholder->GetGameObject()->ActiveSelf() || t->ChildCount() != 1) continue;
        if (auto* item = t->GetChild(0)->GetGameObject()->GetComponent<ReportOneItem>()) rows.push_back(item);
    }
    return rows;
}
