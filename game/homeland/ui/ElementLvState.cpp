/*
 * Resolves one element by tag, then keeps the badge current through two kinds of callback.
 * Registration runs Init, which picks the profile, loads the element data, draws once and observes
 * upgrades. Each upgrade reruns Refresh, which reads the level again and replaces the condition
 * watchers. A watcher callback reruns only Progress, so a change in one condition recounts without
 * rebuilding the watchers. Unregistering releases the observer and stops the watchers.
 */
#include "game/homeland/ui/ElementLvState.h"

#include <string>

#include "engine/ui/Text.h"
#include "foundation/components/WrappedSlider.h"
#include "game/guide/GuideTo.h"
#include "game/homeland/ElementDataExtensions.h"
#include "game/homeland/LandDetail.h"
#include "game/survival/WorldObserverFactory.h"
#include "model/Component.h"
#include "model/Element.h"
#include "model/ElementConfig.h"

namespace CoreGamePlay::Peripheral::View::HomeMainUI::Common::Scripts {

void ElementLvState::OnRegister() {
    UiEntity::OnRegister();
    Init();
}

void ElementLvState::OnUnregister() {
    UiEntity::OnUnregister();
    if (upgradeObserver_) WorldObserverFactory::ReleaseObserver(upgradeObserver_);
    upgradeObserver_.reset();
    StopWatchers();
}

void ElementLvState::StopWatchers() {
    for (const auto& w : watchers_)
        if (w) {
            // Watching is switched off and the watcher stopped before the list lets go of its
            // pointer.
            w->SetWatching(false);
            w->Stop();
        }
    watchers_.clear();
}

void ElementLvState::Init() {
    auto land = ElementDataExtensions::LandDetail();
    if (!land) return;
    profile_.reset();
    // The first profile whose tags contain matchTag wins. With no match Init stops before it
    // touches the observer.
    for (const auto& [id, profile] : land->ElementProfiles)
        if (profile && profile->basic && profile->attr && profile->attr->tags.Contains(matchTag)) {
            profile_ = profile;
            break;
        }
    if (!profile_) return;
    elementId_ = profile_->basic->id;
    data_.reset();
    ElementDataExtensions::TryGetElementData(elementId_, data_);
    Refresh();
    // Init is public and may run again, so the earlier observer is released before a new one takes
    // its place.
    if (upgradeObserver_) WorldObserverFactory::ReleaseObserver(upgradeObserver_);
    upgradeObserver_.reset();
    engine::Ref<ElementLvState> self(this);
    WorldObserverFactory::Observe(ObserveKind::Upgrade, elementId_, [self] {
        if (auto* s = self.Get()) s->Refresh();
    }, upgradeObserver_);
}

void ElementLvState::Refresh() {
    if (!data_) ElementDataExtensions::TryGetElementData(elementId_, data_);
    const int32_t level = data_ && data_->levelStage ? data_->levelStage->lv.Value() : 0;
    shownLevel = level;
    GetGameObject()->SetActive(level != 0);
    if (levelText) levelText->text = std::to_string(level);
    StopWatchers();
    conditions_.clear();
    if (data_) {
        const auto* levels = profile_ && profile_->attr ? profile_->attr->level.get() : nullptr;
        // The current level is the index: at level 3 the conditions come from levelV2[3]. A level
        // past the table leaves the list empty, and Progress then shows an empty bar.
        if (levels && level >= 0 && static_cast<size_t>(level) < levels->levelV2.size() && levels->levelV2[level])
            conditions_ = levels->levelV2[level]->condList;
        engine::Ref<ElementLvState> self(this);
        for (const auto& c : conditions_) {
            std::shared_ptr<ConditionService::ConditionWatcher> watcher;
            if (c && ConditionService::Watch(*c, [self] {
                    if (auto* s = self.Get()) s->Progress();
                }, watcher))
                watchers_.push_back(std::move(watcher));
        }
    }
    Progress();
}

void ElementLvState::Progress() {
    if (!data_ || conditions_.empty()) {
        shownProgress = 0;
        shownProgressText.clear();
    } else {
        int32_t met = 0;
        for (const auto& c : conditions_)
            if (c && ConditionService::IsMet(*c)) ++met;
        const auto count = static_cast<int32_t>(conditions_.size());
        // With 2 of 3 conditions met this gives about 0.67 and "2/3"; the empty list was handled
        // above, so count is at least 1.
        shownProgress = static_cast<float>(met) / static_cast<float>(count);
        shownProgressText = std::to_string(met) + "/" + std::to_string(count);
    }
    if (auto* slider = wrappedSlider.Get()) {
        slider->SetValue(shownProgress);
        if (slider->progressText) slider->progressText->text = shownProgressText;
    }
}

void ElementLvState::OnClick() {
    if (data_) GuideTo::Element(elementId_);
}

}  // namespace CoreGamePlay::Peripheral::View::HomeMainUI::Common::Scripts
