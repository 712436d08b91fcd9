/*
 * Shows one activity task as a list row and lets the player claim its reward. Init takes the row's
 * data, works out the reached stage and the full progress, and Refresh picks one of the looks from
 * them: in progress, claimable or claimed; the closing row for finished tasks has a look of its
 * own. After that the row is driven by two sources, the task's progress value through OnProgress
 * and the claim event on the bus through OnClaimResult. Claim only sends the request, and the
 * claimed look waits for that event. Rows are reused, so observers, click handlers and visible
 * parts left from the former task have to be replaced on each Init.
 */
#include "game/activities/ui/TaskInfoItem.h"

#include "engine/base/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/l10n/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/components/WrappedSlider.h"
#include "foundation/eventbus/EventBus.h"
#include "game/kit/AudioController.h"
#include "game/items/RewardAnimator.h"
#include "game/activities/ActivityEvents.h"
#include "game/activities/ActivityMsgHandler.h"
#include "protocol/model/ItemKey.h"

namespace {
// Touches the object only when its state differs, so the looks can set all their parts each time
// without needless switching.
void Show(const engine::Ref<engine::GameObject>& o, bool on) {
    if (o && o->ActiveSelf() != on) o->SetActive(on);
}
template <class T>
void Show(const engine::Ref<T>& c, bool on) {
    if (c) Show(engine::Ref<engine::GameObject>(c->GetGameObject()), on);
}
// Writes only a changed text.
void SetText(const engine::Ref<engine::ui::Text>& t, const std::string& s) {
    if (t && t->text != s) t->text = s;
}
void SetColor(const engine::Ref<engine::ui::Text>& t, const engine::Color& c) {
    if (t) t->color = c;
}
void SetSprite(const engine::Ref<engine::ui::Image>& image, const std::shared_ptr<engine::ui::Sprite>& s) {
    if (image) image->sprite = s;
}
// Sprites are compared by name, so setting the same icon again keeps the present sprite object. An
// empty name is replaced by kMissingIcon.
void SetSpriteNamed(const engine::Ref<engine::ui::Image>& image, const std::string& name) {
    if (!image || (image->sprite && image->sprite->name == name)) return;
    auto sprite = std::make_shared<engine::ui::Sprite>();
    sprite->name = name.empty() ? TaskInfoItem::kMissingIcon : name;
    image->sprite = std::move(sprite);
}
// The index fills the pattern's placeholder: Sprites<3>("task_bg_{0}") yields task_bg_0, task_bg_1
// and task_bg_2.
template <size_t N>
std::array<std::shared_ptr<engine::ui::Sprite>, N> Sprites(const char* pattern) {
    std::array<std::shared_ptr<engine::ui::Sprite>, N> sprites;
    for (size_t i = 0; i < N; ++i) {
        sprites[i] = std::make_shared<engine::ui::Sprite>();
        sprites[i]->name = engine::Format(pattern, i);
    }
    return sprites;
}
std::string Fraction(int64_t a, int64_t b) { return engine::Format("{0}/{1}", a, b); }
// The result points into the stage's own reward list, so it is valid only as long as that list is
// unchanged. Null covers a missing stage, a missing list and an empty one alike.
const public_::Item* FirstItem(const Core::Model::Activity::RangeReward* stage) {
    if (!stage || !stage->rewards || stage->rewards->empty()) return nullptr;
    return &stage->rewards->front();
}
}  // namespace

void TaskInfoItem::Awake() {
    if (EventBus* bus = ActivityEvents::Bus()) {
        bus->Subscribe<TaskRewardProgChange>(engine::Delegate<void(const TaskRewardProgChange&)>(this, &TaskInfoItem::OnClaimResult));
        // Remembered so that OnDestroy unsubscribes only if a bus existed here and the
        // subscription was really made.
        subscribed_ = true;
    }
}

void TaskInfoItem::OnDestroy() {
    // The sequence, the bus and the progress value can all reach this row from outside, so each is
    // released before the object goes away.
    if (claimSequence_) claimSequence_->Kill(false);
    if (subscribed_) {
        if (EventBus* bus = ActivityEvents::Bus())
            bus->Unsubscribe<TaskRewardProgChange>(
                engine::Delegate<void(const TaskRewardProgChange&)>(this, &TaskInfoItem::OnClaimResult));
        subscribed_ = false;
    }
    DropObserver();
}

void TaskInfoItem::DropObserver() {
    // Unregistering goes by an equal delegate, the same object and method as in Refresh. observed_
    // keeps the task alive until this is done, even if row_ already holds another one.
    if (observed_) observed_->CurProg.ViewUnRegister(engine::Delegate<void(int64_t)>(this, &TaskInfoItem::OnProgress));
    observed_.reset();
}

void TaskInfoItem::Init(const TaskRow& row, int32_t index) {
    // A recycled row stops listening to the task it showed before.
    if (observed_ && observed_ != row.TaskData) DropObserver();
    row_ = row;
    rowIndex_ = index;
    // Checked before the task data, because this row stands for no single task and needs none of
    // the fields tested next.
    if (row_.IsAllClaimedRow) {
        ApplyAllClaimed();
        return;
    }
    // Everything below dereferences these fields without further checks. A row that fails the test
    // gets a warning and keeps the look it had.
    if (!row_.TaskData || !row_.TaskConfig || !row_.TaskDetail || row_.TaskConfig->stageRwd.empty()) {
        engine::Log::Warning("task row: task without stages, configuration or detail");
        return;
    }
    // Stage numbers count from 1, and 0 means that no stage is reached yet; OnClaimResult
    // subtracts 1 to index the list.
    claimTarget_ = TaskStages::Reached(row_.TaskConfig->stageRwd, row_.TaskData->CurProg.Value());
    maxProgress_ = TaskStages::MaxProgress(row_.TaskConfig->stageRwd);
    if (claimButton) {
        // Cleared first, or a reused row would send one request for each Init it went through.
        // This must also come before Refresh, which empties the handler again when the task turns
        // out to be claimed.
        claimButton->onClick.Clear();
        claimButton->onClick += engine::Delegate<void()>(this, &TaskInfoItem::Claim);
    }
    Refresh();
}

void TaskInfoItem::Refresh() {
    const auto& detail = *row_.TaskDetail;
    SetText(taskDescription, engine::Localization::Format(engine::Format("ui_quest_desc_{0}_{1}", detail.taskType, detail.desc),
                                                          maxProgress_));
    SetText(taskType, engine::Localization::Get(engine::Format("ui_quest_title_{0}", detail.taskType)));
    // The test for 0 matters: for a fresh task both numbers are 0, and 0 >= 0 alone would show it
    // as claimed.
    if (claimTarget_ != 0 && row_.TaskData->ClaimStage.Value() >= claimTarget_) {
        ApplyClaimed();
        return;
    }
    // Registers once per task: a second Refresh with the same task must not add a second observer.
    // A task that is already claimed returned above and is not observed from here.
    if (observed_ != row_.TaskData) {
        observed_ = row_.TaskData;
        observed_->CurProg.ViewRegister(engine::Delegate<void(int64_t)>(this, &TaskInfoItem::OnProgress), GetGameObject(), true);
    }
    SetSpriteNamed(taskIcon, detail.icon);
    const int64_t progress = row_.TaskData->CurProg.Value();
    if (progress >= maxProgress_) {
        ApplyClaimable();
    } else {
        ApplyInProgress();
        // Written after ApplyInProgress, which resets the text to "0/0" and the bar to 0. Progress
        // 3 of 10 then gives "3/10" and a bar at 0.3.
        SetText(progressValue, Fraction(progress, maxProgress_));
        if (progressSlider) progressSlider->SetValue(static_cast<float>(progress) / static_cast<float>(maxProgress_));
    }
}

void TaskInfoItem::OnProgress(int64_t value) {
    // Also keeps the divisions below from a zero maximum.
    if (!row_.TaskData || !row_.TaskConfig || maxProgress_ <= 0) return;
    // A new value can cross into another stage, so the target is worked out again before it is
    // compared with the claimed stage or sent by Claim.
    claimTarget_ = TaskStages::Reached(row_.TaskConfig->stageRwd, value);
    // Values beyond the maximum are not written, so the text does not read "12/10"; in that case
    // ApplyClaimable sets "10/10" and a full bar if a reward is still open.
    if (value <= maxProgress_) {
        if (progressSlider) progressSlider->SetValue(static_cast<float>(value) / static_cast<float>(maxProgress_));
        SetText(progressValue, Fraction(value, maxProgress_));
    }
    if (value >= maxProgress_ && row_.TaskData->ClaimStage.Value() < claimTarget_) ApplyClaimable();
}

void TaskInfoItem::Claim() {
    if (!row_.TaskData || !row_.BasicData || maxProgress_ <= 0) return;
    // Only full progress can be claimed from the row: reaching a middle stage moves claimTarget_
    // but sends nothing.
    if (row_.TaskData->CurProg.Value() < maxProgress_) return;
    AudioController::Instance().PlayOneShotSfx(kClaimSound, 1.0f);
    ActivityMsgHandler::ActivityClaimTaskReq(*row_.BasicData, *row_.TaskData, claimTarget_);
}

void TaskInfoItem::OnClaimResult(const TaskRewardProgChange& e) {
    if (!row_.BasicData || !row_.TaskData || !row_.TaskConfig) return;
    // The bus delivers the event to each subscribed row, so the activity and the task must both
    // match before this row reacts.
    if (e.ActID != row_.BasicData->ActId || e.TaskID != row_.TaskData->TaskId.Value()) return;
    // Only the result for the stage this row aimed at counts. Values below 1 are refused because
    // the stage number is turned into an index by subtracting 1.
    if (e.Now != claimTarget_ || e.Now < 1) return;
    const auto& stages = row_.TaskConfig->stageRwd;
    // A stage number beyond the configured list skips the flying rewards, but the row still
    // changes to claimed at the end.
    if (static_cast<size_t>(claimTarget_) <= stages.size()) {
        const auto& stage = stages[static_cast<size_t>(claimTarget_ - 1)];
        const engine::Vector3 from = rewardStartPos ? rewardStartPos->Position() : engine::Vector3{};
        if (stage && stage->rewards) {
            for (const auto& item : *stage->rewards) {
                // A callback set on the row takes the place of the shared animator; with neither
                // present the items simply do not fly.
                if (FlyReward) {
                    FlyReward(from, item);
                } else if (auto* animator = RewardAnimator::Instance()) {
                    animator->FlyFromUi(from, item, [] {});
                }
            }
        }
    }
    ApplyClaimed();
}

void TaskInfoItem::ShowRewardIcon() {
    const auto& stages = row_.TaskConfig->stageRwd;
    const auto* stage = TaskStages::Next(stages, row_.TaskData->ClaimStage.Value());
    // With no further stage to claim Next gives null, and the last stage's reward is shown
    // instead.
    if (!stage) stage = TaskStages::Last(stages);
    if (const auto* item = FirstItem(stage)) {
        // The item's key goes into the name: key 101 gives "icon_digital_101_group".
        // ApplyInProgress uses the same name without the ending for the small reward icon.
        SetSpriteNamed(taskIcon, engine::Format("icon_digital_{0}_{1}", protocol::ItemKeyOf(*item), "group"));
    }
    Show(taskIcon, true);
}

// Sets its parts directly instead of through ApplyProgressLook, since there is no progress, title
// or icon to show.
void TaskInfoItem::ApplyAllClaimed() {
    style_ = TaskRowStyle::AllClaimed;
    Show(uiShiny, false);
    if (taskBgSprites[2]) SetSprite(taskBg, taskBgSprites[2]);
    Show(finishIcon, true);
    Show(taskType, false);
    Show(taskDescription, false);
    Show(progressValue, false);
    Show(progressSlider, false);
    Show(progressFinish, false);
    Show(GlowParticle, false);
    Show(StarParticle, false);
    Show(IconBg, false);
    Show(taskIcon, false);
    // None of the parts handled there belongs to the AllClaimed style, so this call hides all five
    // of them.
    ShowClaimParts();
    // A reused row may still carry the Claim handler of the task it showed before.
    if (claimButton) claimButton->onClick.Clear();
}

// The common base of the three task looks. It sets both the shown and the hidden parts, because a
// reused row can arrive in any state. Claimable and claimed share the full bar, while claimed and
// in progress share background 0; only claimable uses background 1, the shine and the particles.
void TaskInfoItem::ApplyProgressLook(TaskRowStyle style) {
    style_ = style;
    const bool claimable = style == TaskRowStyle::Claimable;
    const bool full = style != TaskRowStyle::InProgress;
    const size_t look = claimable ? 1 : 0;
    Show(uiShiny, claimable);
    if (taskBgSprites[look]) SetSprite(taskBg, taskBgSprites[look]);
    Show(finishIcon, false);
    Show(taskType, true);
    Show(taskDescription, true);
    Show(progressValue, true);
    SetColor(taskType, claimable ? titleCompleteTextColor : titleUnCompleteTextColor);
    Show(progressSlider, true);
    if (progressSlider) progressSlider->SetValue(full ? 1.0f : 0.0f);
    // Full looks show the maximum on both sides, such as "10/10". The "0/0" is a placeholder that
    // Refresh overwrites right after ApplyInProgress.
    SetText(progressValue, full ? Fraction(maxProgress_, maxProgress_) : std::string("0/0"));
    Show(progressFinish, full);
    Show(GlowParticle, claimable);
    Show(StarParticle, claimable);
    Show(IconBg, true);
    if (IconBgSprites[look]) SetSprite(IconBg, IconBgSprites[look]);
}

// Reads style_, so it has to run after the look has stored its style. The claim button, the
// claimed mark and the reward preview exclude each other.
void TaskInfoItem::ShowClaimParts() {
    Show(claim, style_ == TaskRowStyle::Claimable);
    Show(claimed, style_ == TaskRowStyle::Claimed);
    Show(rewardIcon, style_ == TaskRowStyle::InProgress);
    Show(rewardCount, style_ == TaskRowStyle::InProgress);
    Show(taskClaimMask, style_ == TaskRowStyle::Claimed);
}

void TaskInfoItem::ApplyInProgress() {
    ApplyProgressLook(TaskRowStyle::InProgress);
    Show(finishRewardCount, false);
    const auto* stage = TaskStages::Next(row_.TaskConfig->stageRwd, row_.TaskData->ClaimStage.Value());
    if (const auto* item = FirstItem(stage)) {
        SetSpriteNamed(rewardIcon, engine::Format("icon_digital_{0}", protocol::ItemKeyOf(*item)));
        SetText(rewardCount, engine::Format("{0}", item->count()));
    }
    ShowClaimParts();
}

// OnProgress can lead here again while the reward stays unclaimed, and each call replays the
// squash.
void TaskInfoItem::ApplyClaimable() {
    ApplyProgressLook(TaskRowStyle::Claimable);
    if (const auto* item = FirstItem(TaskStages::Next(row_.TaskConfig->stageRwd, row_.TaskData->ClaimStage.Value()))) {
        SetText(finishRewardCount, engine::Format("x{0}", item->count()));
        Show(finishRewardCount, true);
    }
    ShowRewardIcon();
    ShowClaimParts();
    Squash();
}

void TaskInfoItem::ApplyClaimed() {
    ApplyProgressLook(TaskRowStyle::Claimed);
    if (const auto* item = FirstItem(TaskStages::Last(row_.TaskConfig->stageRwd))) {
        SetText(finishRewardCount, engine::Format("x{0}", item->count()));
    }
    Show(finishRewardCount, true);
    ShowRewardIcon();
    ShowClaimParts();
    // Removes the handler so that a claimed row cannot send another request; Init adds it again
    // for the next task.
    if (claimButton) claimButton->onClick.Clear();
}

void TaskInfoItem::Squash() {
    if (!rowRect_) rowRect_ = engine::Ref<engine::ui::RectTransform>(engine::ui::RectTransform::Of(GetGameObject()));
    // Ends a squash still in progress, since two sequences would both write the row's scale.
    if (claimSequence_) claimSequence_->Kill(false);
    auto* rect = rowRect_.Get();
    if (!rect) return;
    claimSequence_ = engine::tween::NewSequence();
    // The row goes wide and flat, then narrow and tall, and returns to its normal scale, 0.35
    // seconds in all. The last step is needed so that the row does not stay distorted.
    claimSequence_->Append(engine::tween::DOScale(rect->GetGameObject()->GetTransform(), {1.2f, 0.85f, 1.0f}, 0.15f));
    claimSequence_->Append(engine::tween::DOScale(rect->GetGameObject()->GetTransform(), {0.85f, 1.2f, 1.0f}, 0.1f));
    claimSequence_->Append(engine::tween::DOScale(rect->GetGameObject()->GetTransform(), {1.0f, 1.0f, 1.0f}, 0.1f));
    // Ties the sequence to the row's object, in addition to the Kill in OnDestroy.
    claimSequence_->SetLink(GetGameObject());
}

void TaskInfoItem::Build(engine::GameObject& root) {
    auto* rt = root.AddComponent<engine::ui::RectTransform>();
    rt->sizeDelta = {600, 120};
    auto node = [&root](const char* name) {
        auto* go = engine::GameObject::Create(name, root.GetTransform());
        go->AddComponent<engine::ui::RectTransform>();
        return go;
    };
    auto* item = root.AddComponent<TaskInfoItem>();
    // The looks' backgrounds, one set shared by every row.
    static const auto taskBgs = Sprites<3>("task_bg_{0}");
    static const auto iconBgs = Sprites<2>("task_icon_bg_{0}");
    item->taskBgSprites = taskBgs;
    item->IconBgSprites = iconBgs;
    // The background image sits on the root itself, so hiding single parts never takes the row's
    // background with them.
    item->taskBg = engine::Ref<engine::ui::Image>(root.AddComponent<engine::ui::Image>());
    item->finishIcon = engine::Ref<engine::GameObject>(node("FinishIcon"));
    item->taskType = engine::Ref<engine::ui::Text>(node("Title")->AddComponent<engine::ui::Text>());
    item->taskDescription = engine::Ref<engine::ui::Text>(node("Description")->AddComponent<engine::ui::Text>());
    auto* bar = node("Progress");
    auto* fill = engine::GameObject::Create("Fill", bar->GetTransform());
    fill->AddComponent<engine::ui::RectTransform>();
    auto* slider = bar->AddComponent<WrappedSlider>();
    // The slider draws its value through this image, which is a child of the bar and is hidden
    // together with it.
    slider->fillImage = fill->AddComponent<engine::ui::Image>();
    item->progressSlider = engine::Ref<WrappedSlider>(slider);
    item->progressValue = engine::Ref<engine::ui::Text>(node("ProgressValue")->AddComponent<engine::ui::Text>());
    item->progressFinish = engine::Ref<engine::GameObject>(node("ProgressFinish"));
    item->GlowParticle = engine::Ref<engine::GameObject>(node("Glow"));
    item->StarParticle = engine::Ref<engine::GameObject>(node("Star"));
    item->IconBg = engine::Ref<engine::ui::Image>(node("IconBg")->AddComponent<engine::ui::Image>());
    item->finishRewardCount = engine::Ref<engine::ui::Text>(node("FinishRewardCount")->AddComponent<engine::ui::Text>());
    item->taskIcon = engine::Ref<engine::ui::Image>(node("TaskIcon")->AddComponent<engine::ui::Image>());
    auto* claimObject = node("Claim");
    claimObject->AddComponent<engine::ui::Image>();
    item->claim = engine::Ref<engine::GameObject>(claimObject);
    // The button shares the object that ShowClaimParts switches, so it is there to tap only in the
    // claimable look.
    item->claimButton = engine::Ref<engine::ui::Button>(claimObject->AddComponent<engine::ui::Button>());
    item->claimed = engine::Ref<engine::GameObject>(node("Claimed"));
    item->rewardIcon = engine::Ref<engine::ui::Image>(node("RewardIcon")->AddComponent<engine::ui::Image>());
    item->rewardCount = engine::Ref<engine::ui::Text>(node("RewardCount")->AddComponent<engine::ui::Text>());
    item->taskClaimMask = engine::Ref<engine::GameObject>(node("ClaimMask"));
    // An empty node that only marks a place: OnClaimResult reads its position as the start of the
    // flying rewards.
    item->rewardStartPos = engine::Ref<engine::Transform>(node("RewardStart")->GetTransform());
    item->uiShiny = engine::Ref<engine::GameObject>(node("Shiny"));
}

void TaskInfoItem::RegisterTemplate() {
    engine::Template::Register(kTemplate, [](engine::GameObject& root) { Build(root); });
}
