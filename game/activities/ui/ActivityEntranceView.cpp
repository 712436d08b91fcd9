/*
 * Runs an activity's entrance button and the dialog for joining that activity. Init gives the
 * entrance its shared record; until then refreshes do nothing and taps open nothing. After that
 * Update renews the label about once a second, and score events for the same activity type set off
 * a punch and an effect. A tap passes the record on to either the join or the rank dialog. The
 * join dialog counts down from the same record and, on joining, hands it to the rank dialog.
 */
#include "game/activities/ui/ActivityEntranceView.h"

#include <algorithm>
#include <limits>
#include <string_view>

#include "engine/assets/TemplateData.h"
#include "engine/base/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/l10n/Localization.h"
#include "engine/render/EffectJournal.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/eventbus/EventBus.h"
#include "foundation/kit/TimeKit.h"
#include "game/kit/EffectPlayer.h"
#include "game/activities/ActivitiesDialogConfig.h"
#include "game/activities/ActivitiesEntrance.h"
#include "game/activities/ActivitiesRegistration.h"
#include "game/activities/ActivityConfigHandler.h"
#include "game/activities/ActivityEntranceUpdater.h"
#include "game/activities/ActivityEvents.h"
#include "game/activities/ActivityMgr.h"
#include "game/activities/ActivityMsgHandler.h"
#include "game/activities/ui/CommonActivityViewMgr.h"

namespace {
using ScoreHandler = engine::Delegate<void(const DynamicOutputChange&)>;
// Writes only when the text differs, so the refresh each second leaves an unchanged label alone.
// An unset label is ignored.
void SetText(const engine::Ref<engine::ui::Text>& t, std::string_view s) {
    if (t && t->text != s) t->text = s;
}
// The key's text in the current language, or the key itself (as Localization::Get), read in
// place: the label is refreshed each second.
std::string_view Localized(std::string_view key) {
    // The result points into the language's terms or at the caller's key, so use it at once and do
    // not keep it.
    const auto* terms = engine::Localization::Terms(engine::Localization::CurrentLanguage());
    const std::string* text = terms ? terms->Find(key) : nullptr;
    return text ? std::string_view(*text) : key;
}
// BasicData must be set; both callers check it first. With an end of 1000, a server time of 940
// gives 60 and a server time of 1010 gives 0.
int64_t SecondsLeft(const Core::Model::Activity::LocalActivityData& d) {
    return std::clamp<int64_t>(d.BasicData->EndTs.Value() - TimeKit::GetServerTime(), 0, std::numeric_limits<int32_t>::max());
}
// Grows to 1.1 in 0.3 s and settles at 1 in another 0.2 s. It sets no starting scale: from 0 it
// reads as an appear, from 1 as a bump, so Init and OnScoreGained can share it.
engine::tween::SequencePtr Punch(engine::Transform* t) {
    auto s = engine::tween::NewSequence();
    const float k = ActivityEntranceView::kAppearScale;
    s->Append(engine::tween::DOScale(t, {k, k, k}, ActivityEntranceView::kAppearUp));
    s->Append(engine::tween::DOScale(t, {1, 1, 1}, ActivityEntranceView::kAppearDown));
    s->SetLink(t->GetGameObject());
    return s;
}
}  // namespace

void ActivityEntranceView::Awake() {
    // Without a bus nothing is subscribed and subscribed_ stays false, which tells OnDestroy that
    // there is nothing to undo.
    if (EventBus* bus = ActivityEvents::Bus()) {
        bus->Subscribe<DynamicOutputChange>(ScoreHandler(this, &ActivityEntranceView::OnScoreGained));
        subscribed_ = true;
    }
}

void ActivityEntranceView::OnDestroy() {
    if (appearSequence_) appearSequence_->Kill(false);
    if (punchSequence_) punchSequence_->Kill(false);
    // The delegate is built again from the same object and method, to match the one given to
    // Subscribe.
    if (subscribed_)
        if (EventBus* bus = ActivityEvents::Bus()) bus->Unsubscribe<DynamicOutputChange>(ScoreHandler(this, &ActivityEntranceView::OnScoreGained));
    subscribed_ = false;
}

// May be called again with a new record: data, counter and pictures are replaced, while the appear
// and the click hookup happen once per view.
void ActivityEntranceView::Init(ActivityType type, std::shared_ptr<Core::Model::Activity::LocalActivityData> record) {
    activityData = std::move(record);
    activityType = type;
    if (resourceCounter && activityData && activityData->BasicData)
        resourceCounter->Bind(ActivityConfigHandler::GetResType(activityData->BasicData->ActId), 0);
    engine::Transform* t = GetGameObject()->GetTransform();
    if (!initialized_) {
        // Starts from nothing so that the first showing grows into view.
        t->SetLocalScale({0, 0, 0});
        if (appearSequence_) appearSequence_->Kill(false);
        appearSequence_ = Punch(t);
        engine::Ref<engine::Transform> ref(t);
        // Holds a Ref and not the raw pointer, because the handler can run when the transform is
        // already gone.
        auto normal = [ref] {
            if (ref) ref->SetLocalScale({1, 1, 1});
        };
        // Completion and kill both end at full scale, so an appear that is cut short does not
        // leave the button tiny or invisible.
        appearSequence_->OnComplete(normal);
        appearSequence_->OnKill(normal);
        ++appears_;
    }
    // A second Init must not add the handler again, or one tap would open the dialog twice.
    if (button && !clickBound_) {
        button->onClick += engine::Delegate<void()>(this, &ActivityEntranceView::OnClick);
        clickBound_ = true;
    }
    // A type without an entry keeps the pictures it had and logs an error; the rest of Init still
    // runs.
    if (const auto* info = infoDict.Find(type)) {
        if (bgImage) bgImage->sprite = info->Bg;
        if (iconImage) iconImage->sprite = info->Icon;
        if (stateBgImage) stateBgImage->sprite = info->StateBg;
    } else {
        engine::Log::Error(engine::Format("未配置指定活动类型的图片信息 ActivityType = {0}", static_cast<int32_t>(type)));
    }
    initialized_ = true;
    // A full second is preloaded, so the next Update refreshes the label instead of waiting.
    refreshTimer = 1;
}

void ActivityEntranceView::Update() {
    refreshTimer += engine::Time::DeltaTime();
    if (refreshTimer < 1) return;
    // The excess over a second is dropped: with frames of 0.3 s the refresh comes at 1.2 s and
    // counting restarts from 0.
    refreshTimer = 0;
    RefreshState();
}

void ActivityEntranceView::RefreshState() {
    if (!activityData || !activityData->BasicData) return;
    const auto& d = *activityData;
    // The order matters: a rewarded or closed activity shows the open label even while its room
    // state is still joined. Only an open, unrewarded one reaches the count-down, and one without
    // room data shows the start label.
    if (ActivityHandler::IsReward(d) || !ActivityHandler::IsActivityOpen(d))
        SetText(activityStateText, Localized("ui_activity_common_button_open"));
    else if (d.RoomData && d.RoomData->ActivityRoomState == public_::RoomState_Join)
        SetText(activityStateText, TimeKit::TimeLeftFormat(SecondsLeft(d)));
    else
        SetText(activityStateText, Localized("ui_activity_common_button_start"));
}

void ActivityEntranceView::OnClick() {
    if (!activityData) return;
    const auto& d = *activityData;
    // Missing room data counts as not joined, so an open activity without a room leads to the join
    // dialog.
    const auto state = d.RoomData ? d.RoomData->ActivityRoomState : public_::RoomState_UnJoin;
    // Both conditions are needed. An open activity in the joined state goes to the rank dialog,
    // and so does a closed one whatever its room state.
    if (ActivityHandler::IsActivityOpen(d) && (state == public_::RoomState_UnJoin || state == public_::RoomState_Settlement_Finish)) {
        auto context = std::make_shared<ActivityJoinContext>();
        context->Activity = activityData;
        CommonActivityViewMgr::TyrShowActivityDialogByType(activityType, ActivityDialogType::ActivityJoinDialog, context,
                                                           DialogShowOption::kStack);
        return;
    }
    auto context = std::make_shared<ActivityRankContext>();
    context->Activity = activityData;
    CommonActivityViewMgr::TyrShowActivityDialogByType(activityType, ActivityDialogType::ActivityRankDialog, context,
                                                       DialogShowOption::kStack);
}

void ActivityEntranceView::OnScoreGained(const DynamicOutputChange& e) {
    if (e.ActivityType != activityType) return;
    // Ends the running punch first, so that two sequences do not scale the same transform when
    // scores arrive in quick succession.
    if (punchSequence_) punchSequence_->Kill(false);
    punchSequence_ = Punch(GetGameObject()->GetTransform());
    // Build leaves effectPos unset, so views made there play the effect at a zero offset.
    const engine::Vector3 at = effectPos ? effectPos->LocalPosition() : engine::Vector3{};
    EffectPlayer::Instance().PlayAttached(kScoreEffect, at, GetGameObject()->GetTransform(), 1);
    engine::EffectJournal::Add(engine::EffectJournal::Kind::Effect, kScoreEffect, GetGameObject()->Name(), at, 1);
}

// Puts the objects and references together only; Init must follow to supply the record, pictures
// and click handler.
ActivityEntranceView* ActivityEntranceView::Build(engine::Transform* parent) {
    auto* go = engine::GameObject::Create("ActivityEntranceView", parent);
    go->AddComponent<engine::ui::RectTransform>()->sizeDelta = {160, 160};
    auto* view = go->AddComponent<ActivityEntranceView>();
    view->bgImage = engine::Ref<engine::ui::Image>(go->AddComponent<engine::ui::Image>());
    view->button = engine::Ref<engine::ui::Button>(go->AddComponent<engine::ui::Button>());
    auto node = [go](const char* n) {
        auto* c = engine::GameObject::Create(n, go->GetTransform());
        c->AddComponent<engine::ui::RectTransform>();
        return c;
    };
    view->stateBgImage = engine::Ref<engine::ui::Image>(node("StateBg")->AddComponent<engine::ui::Image>());
    view->iconImage = engine::Ref<engine::ui::Image>(node("Icon")->AddComponent<engine::ui::Image>());
    view->activityStateText = engine::Ref<engine::ui::Text>(node("State")->AddComponent<engine::ui::Text>());
    view->resourceCounter = go->AddComponent<ActivityEntranceUpdater>();
    view->resourceCounter->currencyIcon = node("ResIcon")->AddComponent<engine::ui::Image>();
    view->resourceCounter->currencyText = node("ResCount")->AddComponent<engine::ui::Text>();
    // The packaged entrance's pictures, one set per activity type, made once and shared by every
    // entrance.
    static const engine::Dictionary<ActivityType, ActivityEntranceViewInfo> packaged = [] {
        auto sprite = [](ActivityType type, const char* part) {
            auto s = std::make_shared<engine::ui::Sprite>();
            // For example, type value 7 with part "bg" gives "activity_entrance_7_bg".
            s->name = "activity_entrance_" + std::to_string(static_cast<int32_t>(type)) + "_" + part;
            return s;
        };
        engine::Dictionary<ActivityType, ActivityEntranceViewInfo> dict;
        using T = ActivityType;
        // The three sprites follow the member order of ActivityEntranceViewInfo: Bg, StateBg,
        // Icon. A type left out of this list ends in Init's error branch.
        for (T type : {T::ActiveTaskAct, T::LadybugBlitz, T::WarehouseFind, T::BellRoundup, T::LuckyDuck, T::FeatherShot, T::ArenaBp,
                       T::Prosperity, T::SocialOrderMemberRank, T::SocialOrder, T::ActivityLandRank, T::ActivityLandBp})
            dict.Set(type, {sprite(type, "bg"), sprite(type, "state_bg"), sprite(type, "icon")});
        return dict;
    }();
    view->infoDict = packaged;
    return view;
}

void ActivityJoinDialog::Show() {
    const engine::Delegate<void()> close(this, &ActivityJoinDialog::Close), join(this, &ActivityJoinDialog::OnJoin);
    if (auto* b = closeBtn.Get()) {
        // Removing before adding leaves one handler on the button however often the dialog is
        // shown.
        b->onClick -= close;
        b->onClick += close;
    }
    if (auto* b = joinBtn.Get()) {
        b->onClick -= join;
        b->onClick += join;
    }
    RefreshCountDown();
}

void ActivityJoinDialog::OnJoin() {
    // The local shared pointer keeps the record usable after Close below, without going back to
    // the dialog's context.
    const auto record = dialogContext ? dialogContext->Activity : nullptr;
    if (!record || !record->BasicData) return;
    // No reply is awaited here, so the rank dialog opens before the outcome of the join is known.
    ActivityMsgHandler::ActivityJoinReq(record->BasicData->ActId, record->BasicData->TemplateType);
    auto context = std::make_shared<ActivityRankContext>();
    context->Activity = record;
    Close();
    // The template number is used directly as the ActivityType value, so the two numberings must
    // stay aligned.
    CommonActivityViewMgr::TyrShowActivityDialogByType(static_cast<Core::Model::Activity::ActivityType>(record->BasicData->TemplateType),
                                                       ActivityDialogType::ActivityRankDialog, context, DialogShowOption::kStack);
}

void ActivityJoinDialog::Update() {
    refreshTimer += engine::Time::DeltaTime();
    if (refreshTimer < 1) return;
    refreshTimer = 0;
    RefreshCountDown();
}

void ActivityJoinDialog::RefreshCountDown() {
    const auto record = dialogContext ? dialogContext->Activity : nullptr;
    if (!countDown || !record || !record->BasicData) return;
    // SecondsLeft never goes below 0, so 0 covers both the exact end and any later time, and
    // selects the finished text.
    const int64_t left = SecondsLeft(*record);
    SetText(countDown, left > 0 ? TimeKit::TimeLeftFormat(left) : engine::Localization::Get("ui_activity_common_function_time_finish"));
}

// Passing "X" registers "Dialog/X". The builder only creates the nodes and fills the references;
// the click handlers are attached in Show.
void ActivityJoinDialog::RegisterTemplate(const std::string& name) {
    engine::Template::Register("Dialog/" + name, [](engine::GameObject& root) {
        root.AddComponent<engine::ui::RectTransform>();
        auto* d = root.AddComponent<ActivityJoinDialog>();
        auto node = [&root](const char* n) {
            auto* c = engine::GameObject::Create(n, root.GetTransform());
            c->AddComponent<engine::ui::RectTransform>();
            return c;
        };
        d->closeBtn = engine::Ref<engine::ui::Button>(node("Close")->AddComponent<engine::ui::Button>());
        d->joinBtn = engine::Ref<engine::ui::Button>(node("Join")->AddComponent<engine::ui::Button>());
        d->countDown = engine::Ref<engine::ui::Text>(node("CountDown")->AddComponent<engine::ui::Text>());
    });
}
