/*
 * Turns the count of one item into a level number, a progress bar and a text, and keeps them
 * current while the entity is registered. OnRegister draws the first state, then hooks into the
 * collect targets and the storage observers. Both lead to RefreshIfChanged, which redraws only
 * when the count differs from seenExp_. OnUnregister undoes both hooks.
 */
#include "game/homeland/ui/PlayerLevelState.h"

#include <string>

#include "engine/base/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RecordedUiEffects.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/components/WrappedSlider.h"
#include "game/items/ItemAssets.h"
#include "game/items/ItemStorageAccess.h"
#include "game/homeland/AccountLevelLookup.h"
#include "model/Item.h"
#include "model/SocialMail.h"

namespace CoreGamePlay::Peripheral::View::HomeMainUI::Common::Scripts {

void PlayerLevelState::OnRegister() {
    UiEntity::OnRegister();
    if (icon) {
        auto sprite = std::make_shared<engine::ui::Sprite>();
        sprite->name = ItemAssets::IconKey(kPlayerExp, IconStyle::normal);
        icon->sprite = sprite;
    }
    Init();
    CollectTargetRegistry::Register(kPlayerExp, this);
    // The set is kept because OnUnregister has to take the handler off the same storages it was
    // put on here.
    watched_ = std::make_unique<ItemStorageSet>(ItemStorageAccess::GetAllStorages());
    ItemStorageSetObservers::RegisterAll(*watched_, handler_);
}

void PlayerLevelState::OnUnregister() {
    UiEntity::OnUnregister();
    CollectTargetRegistry::Remove(kPlayerExp, this);
    active_ = false;
    if (watched_) ItemStorageSetObservers::UnregisterAll(*watched_, handler_);
    watched_.reset();
}

void PlayerLevelState::OnItems(ItemStorageSetObservers::ItemMap& items) {
    if (items.Find(kPlayerExp)) RefreshIfChanged();
}

engine::Vector3 PlayerLevelState::LandingPosition() {
    if (positionOverride_) return *positionOverride_;
    return iconRect ? iconRect->GetTransform()->Position() : engine::Vector3{0, 0, 0};
}

void PlayerLevelState::Init() {
    const int64_t exp = ItemStorageAccess::GetCount(kPlayerExp);
    auto level = AccountLevelLookup::FindLevel(exp);
    // Stored before the lookup is judged, so a count that no level holds is warned about once and
    // not again at each refresh with the same count.
    seenExp_ = exp;
    if (!level) {
        engine::Log::Warning("player level: no account level holds experience " + std::to_string(exp));
        return;
    }
    const bool last = level->end == -1;
    const int64_t span = static_cast<int64_t>(level->end) - level->start;
    // With a level of start 100 and end 300, experience 150 gives gained 50 and span 200: the bar
    // stands at 0.25 and the text reads "50/200".
    const int64_t gained = exp - level->start;
    // The last level, or a level without width, is full (nothing to divide by).
    const float progress = last || span <= 0 ? 1.f : static_cast<float>(gained) / static_cast<float>(span);
    shownLevel = level->lv;
    shownProgress = progress;
    shownExpText = last ? "Max" : engine::Format("{0}/{1}", gained, span);
    if (levelText) levelText->text = std::to_string(level->lv);
    if (levelExpText) levelExpText->text = shownExpText;
    if (slider) slider->SetValue(progress);
}

void PlayerLevelState::RefreshIfChanged() {
    // Storage changes and landing icons can both report the same gain; the first call updates
    // seenExp_ through Init, and the later ones stop here without a second particle.
    if (ItemStorageAccess::GetCount(kPlayerExp) == seenExp_) return;
    Init();
    ++particlePlays;
    if (uiParticle) uiParticle->Play();
}

void PlayerLevelState::OnDestroy() { Release(); }

}  // namespace CoreGamePlay::Peripheral::View::HomeMainUI::Common::Scripts
