/*
 * Turns progress changes of activity tasks into one banner animation built from two chained tween
 * sequences. A change is checked against the activity configuration, becomes current_, and starts
 * either the drop-in or, when the bar phase is already running, a new slide. The drop-in's
 * completion starts the slide, and the slide's sequence also carries the hold and the way out.
 * state_ tells a new change which part is running, and each new sequence kills the one before it,
 * so that one sequence drives the position and the bar.
 */
#include "game/activities/ui/TaskProgressTip.h"

#include "engine/base/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/l10n/Localization.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/components/WrappedSlider.h"
#include "foundation/eventbus/EventBus.h"
#include "game/activities/TaskRow.h"
#include "game/kit/AudioController.h"
#include "game/activities/ActivityConfigHandler.h"
#include "game/activities/ActivityEvents.h"

namespace {
using Handler = engine::Delegate<void(const TaskProgChange&)>;

// The banner's two backgrounds, by their packaged names.
std::shared_ptr<engine::ui::Sprite> Background(const char* name) {
    auto s = std::make_shared<engine::ui::Sprite>();
    s->name = name;
    return s;
}
}  // namespace

void TaskProgressTip::OnRegister() {
    InterfaceModuleBase::OnRegister();
    if (!white) white = Background(kWhiteSprite);
    if (!green) green = Background(kGreenSprite);
    // The flag keeps a repeated registration from subscribing twice, which would handle each
    // change twice. It stays false when there is no bus, so a later registration can try again.
    if (EventBus* bus = ActivityEvents::Bus(); bus && !subscribed_) {
        bus->Subscribe<TaskProgChange>(Handler(this, &TaskProgressTip::OnProgress));
        subscribed_ = true;
    }
}

void TaskProgressTip::OnUnregister() {
    if (subscribed_) {
        if (EventBus* bus = ActivityEvents::Bus()) bus->Unsubscribe<TaskProgChange>(Handler(this, &TaskProgressTip::OnProgress));
        subscribed_ = false;
    }
    InterfaceModuleBase::OnUnregister();
}

void TaskProgressTip::OnDestroy() {
    if (sequence_) sequence_->Kill(false);
    Release();
}

float TaskProgressTip::Y() const {
    auto* rt = engine::ui::RectTransform::Of(const_cast<TaskProgressTip*>(this)->GetGameObject());
    return rt ? rt->anchoredPosition.y : 0.0f;
}

void TaskProgressTip::SetY(float y) {
    if (auto* rt = engine::ui::RectTransform::Of(GetGameObject())) rt->anchoredPosition = {0, y};
}

void TaskProgressTip::SetBar(int64_t value) {
    // Needs current_.max above zero, which OnProgress ensures before it stores an entry. With
    // value 3 and max 10 the slider gets 0.3 and the text reads 3/10.
    if (progressSlider) progressSlider->SetValue(static_cast<float>(value) / static_cast<float>(current_.max));
    const std::string text = engine::Format("{0}/{1}", value, current_.max);
    if (progressText && progressText->text != text) progressText->text = text;
}

void TaskProgressTip::OnProgress(const TaskProgChange& e) {
    std::shared_ptr<ActivityConfigHandler::ActivityConfig> config;
    // Drops changes of unknown activities, of other template types and of activities without task
    // data before the banner is touched.
    if (!ActivityConfigHandler::TryGetConfigById(e.ActID, config) || !config || !config->baseConfig ||
        config->baseConfig->templateType != 1 || !config->taskInfo)
        return;
    const auto* task = config->taskInfo->allTaskMap.Find(e.TaskID);
    std::shared_ptr<Core::Model::Activity::TaskDetailConfig> detail;
    if (!task || !*task || !ActivityConfigHandler::TryGetTaskDetail(e.ActID, e.TaskID, detail)) return;
    TaskTipEntry entry;
    entry.before = e.Before;
    entry.now = e.Now;
    entry.title = engine::Localization::Get(engine::Format("ui_quest_title_{0}", detail->taskType));
    entry.max = TaskStages::MaxProgress((*task)->stageRwd);
    if (entry.max <= 0) {
        engine::Log::Warning(engine::Format("task tip: task {0} has no stages", e.TaskID));
        return;
    }
    // A change past the maximum is ignored whole, so a running banner goes on unchanged. One that
    // exactly reaches the maximum still passes and gets the celebration.
    if (entry.now > entry.max) return;
    if (bgImage) bgImage->sprite = white;
    if (checkImage) checkImage->SetActive(false);
    // Another task must not continue the old one's animation: the sequence is cut, the banner
    // hidden and the state set to None, so the entry below begins with a full drop-in.
    if ((*task)->id != currentTaskId_) {
        if (sequence_) sequence_->Kill(false);
        GetGameObject()->SetActive(false);
        queue_ = {};
        currentTaskId_ = (*task)->id;
        state_ = TaskTipState::None;
    }
    queue_.push(std::move(entry));
    while (!queue_.empty()) {
        // current_ is replaced even while the drop-in runs. StartShow then returns at once, and
        // the slide that follows uses the newest entry: for changes 2 to 3 and 3 to 5 during one
        // drop-in, the slide runs from 3 to 5.
        current_ = std::move(queue_.front());
        queue_.pop();
        // The Slide state lasts through the celebration and the hold. The banner is already in
        // place then, so only the slide restarts; in the Hide state it drops in again from the
        // top.
        if (state_ == TaskTipState::Slide)
            StartSlide();
        else
            StartShow(current_);
    }
}

void TaskProgressTip::NewSequence() {
    if (sequence_) sequence_->Kill(false);
    sequence_ = engine::tween::NewSequence();
    sequence_->SetLink(GetGameObject());
}

void TaskProgressTip::StartShow(const TaskTipEntry& e) {
    if (state_ == TaskTipState::Show) return;
    GetGameObject()->SetActive(true);
    if (type && type->text != e.title) type->text = e.title;
    SetBar(e.before);
    state_ = TaskTipState::Show;
    NewSequence();
    SetY(kOffY);
    engine::Ref<TaskProgressTip> self(this);
    auto move = [self](float to, float seconds) {
        return engine::tween::ToFloat([self] { return self ? self->Y() : 0.0f; },
                                      [self](const float& y) {
                                          if (self) self->SetY(y);
                                      },
                                      to, seconds);
    };
    // Two moves of 0.3 s by default: down past the resting place to -70, then back up to -20.
    sequence_->Append(move(kDropY, e.moveTime));
    sequence_->Append(move(kRestY, e.moveTime));
    sequence_->OnComplete([self] {
        if (!self) return;
        // The state changes before the slide starts, so that changes arriving from here on restart
        // the slide instead of being passed over by StartShow.
        self->state_ = TaskTipState::Slide;
        self->StartSlide();
    });
}

void TaskProgressTip::StartSlide() {
    NewSequence();
    // Rewinds the bar and the text to the old value, since current_ may have been replaced after
    // the drop-in set them.
    SetBar(current_.before);
    engine::Ref<TaskProgressTip> self(this);
    const float target = static_cast<float>(current_.now) / static_cast<float>(current_.max);
    // Only the slider moves during the tween; the text keeps the old value until completion sets
    // both. From 3 to 5 of 10 the bar runs from 0.3 to 0.5 while the text reads 3/10, then 5/10.
    auto slide = engine::tween::ToFloat([self] { return self && self->progressSlider ? self->progressSlider->value() : 0.0f; },
                                        [self](const float& v) {
                                            if (self && self->progressSlider) self->progressSlider->SetValue(v);
                                        },
                                        target, current_.slideTime);
    slide->SetEase(engine::tween::Ease::InOutQuad);
    slide->OnComplete([self] {
        if (self) self->SetBar(self->current_.now);
    });
    sequence_->Append(slide);
    // A filled task adds 0.35 s of squash and 0.8 s of shine between the slide and the hold. The
    // background and the check mark change when the first squash step ends.
    if (current_.now >= current_.max) {
        engine::Transform* t = GetGameObject()->GetTransform();
        auto squash = engine::tween::DOScale(t, {1.2f, 0.85f, 1.0f}, 0.15f);
        squash->OnComplete([self] {
            if (!self) return;
            if (self->bgImage) self->bgImage->sprite = self->green;
            if (self->checkImage) self->checkImage->SetActive(true);
        });
        sequence_->Append(squash);
        sequence_->Append(engine::tween::DOScale(t, {0.85f, 1.2f, 1.0f}, 0.1f));
        sequence_->Append(engine::tween::DOScale(t, {1.0f, 1.0f, 1.0f}, 0.1f));
        sequence_->AppendCallback([self] {
            if (self && self->uiShiny) self->uiShiny->SetActive(true);
        });
        auto shine = engine::tween::ToFloat([] { return 0.0f; },
                                            [self](const float& v) {
                                                if (self) self->shinyFactor = v;
                                            },
                                            1.0f, 0.8f);
        shine->OnComplete([self] {
            if (self && self->uiShiny) self->uiShiny->SetActive(false);
        });
        sequence_->Append(shine);
        // Played while the sequence is being built, so it is heard from the start of the slide.
        AudioController::Instance().PlayOneShotSfx(kCompleteSound, 1.0f);
    }
    sequence_->AppendInterval(current_.holdTime);
    // The way out is part of the same sequence: the phase change makes nothing new.
    sequence_->AppendCallback([self] {
        if (self) self->state_ = TaskTipState::Hide;
    });
    AppendHide();
}

void TaskProgressTip::AppendHide() {
    engine::Ref<TaskProgressTip> self(this);
    auto move = [self](float to, float seconds) {
        return engine::tween::ToFloat([self] { return self ? self->Y() : 0.0f; },
                                      [self](const float& y) {
                                          if (self) self->SetY(y);
                                      },
                                      to, seconds);
    };
    // Reverses the drop-in: a dip to -70, then up to 250, where the 140 high banner lies wholly
    // above its top anchor.
    sequence_->Append(move(kDropY, current_.moveTime));
    sequence_->Append(move(kOffY, current_.moveTime));
    sequence_->OnComplete([self] {
        if (!self) return;
        self->GetGameObject()->SetActive(false);
        self->state_ = TaskTipState::None;
    });
}

TaskProgressTip* TaskProgressTip::Build(engine::Transform* parent) {
    auto* go = engine::GameObject::Create("TaskProgressTip", parent);
    auto* rt = go->AddComponent<engine::ui::RectTransform>();
    rt->anchorMin = rt->anchorMax = {0.5f, 1.0f};
    rt->pivot = {0.5f, 1.0f};
    rt->sizeDelta = {600, 140};
    rt->anchoredPosition = {0, kOffY};
    auto* tip = go->AddComponent<TaskProgressTip>();
    auto node = [go](const char* name) {
        auto* n = engine::GameObject::Create(name, go->GetTransform());
        n->AddComponent<engine::ui::RectTransform>();
        return n;
    };
    tip->bgImage = engine::Ref<engine::ui::Image>(go->AddComponent<engine::ui::Image>());
    tip->white = Background(kWhiteSprite);
    tip->green = Background(kGreenSprite);
    tip->type = engine::Ref<engine::ui::Text>(node("Title")->AddComponent<engine::ui::Text>());
    auto* bar = node("Progress");
    auto* fill = engine::GameObject::Create("Fill", bar->GetTransform());
    fill->AddComponent<engine::ui::RectTransform>();
    auto* slider = bar->AddComponent<WrappedSlider>();
    slider->fillImage = fill->AddComponent<engine::ui::Image>();
    tip->progressSlider = engine::Ref<WrappedSlider>(slider);
    tip->progressText = engine::Ref<engine::ui::Text>(node("ProgressText")->AddComponent<engine::ui::Text>());
    auto* check = node("Check");
    check->SetActive(false);
    tip->checkImage = engine::Ref<engine::GameObject>(check);
    auto* shiny = node("Shiny");
    shiny->SetActive(false);
    tip->uiShiny = engine::Ref<engine::GameObject>(shiny);
    go->SetActive(false);
    return tip;
}
