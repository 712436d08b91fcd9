/*
 * Runs the button that travels to the activity land and the one that shows the player's rank
 * there. Both read the current operations land and listen to its rank, keeping a shared pointer so
 * the listener can later be removed from the very object it was added to. The travel button also
 * counts down to the land's end and changes scene behind a loading dialog. The rank button doubles
 * as the landing target of collected stars and answers each landing with a punch, a star effect
 * and a short vibration.
 */
#include "game/activities/ui/ActivityLandEntries.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/l10n/Localization.h"
#include "engine/ui/Graphic.h"
#include "engine/core/Template.h"
#include "engine/render/EffectJournal.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIShiny.h"
#include "foundation/kit/CountDownCenter.h"
#include "foundation/kit/TimeKit.h"
#include "game/kit/ui/TipManager.h"
#include "game/guide/OperationsLands.h"
#include "game/items/ItemAssets.h"
#include "game/items/ItemIcons.h"
#include "game/app/LandSceneSwitcher.h"
#include "game/kit/Haptics.h"
#include "game/harvestbattle/ui/HarvestSettlementDialog.h"
#include "game/activities/ui/ActivityLandRankDialog.h"
#include "model/Land.h"
#include "model/Operations.h"
#include "ui/dialogs/DialogUtil.h"

namespace {
constexpr int32_t kStarExp = ActivityLandRankEntry::kStarExp;

void SetText(engine::ui::Text* label, const std::string& text) {
    if (label && label->text != text) label->text = text;
}
// Skips the call when the object is already in the wanted state, and ignores null.
void SetActive(engine::GameObject* go, bool active) {
    if (go && go->ActiveSelf() != active) go->SetActive(active);
}
}  // namespace

void ActivityLandEntry::OnClick() { OnChangeScene().Forget(); }

engine::Task<void> ActivityLandEntry::OnChangeScene() {
    // Later taps return here while the first switch is still waiting.
    if (changing_) co_return;
    changing_ = true;
    // The scene change may destroy this entry during the wait, so afterwards members are touched
    // only through this Ref.
    engine::Ref<ActivityLandEntry> self(this);
    // Must come before the loading dialog is shown, or it would close that one too.
    DialogUtil::CloseAll();
    auto context = std::make_shared<PlayGameLoadingContext>();
    context->tipText = engine::Localization::Get("label_loading");
    engine::Ref<PlayGameLoadingDialog> loading(DialogUtil::ShowDialog<PlayGameLoadingDialog>(context, DialogShowOption::kToast));
    // Copied to a local because the log line needs it after the wait, when the entry may be gone.
    const int32_t landType = static_cast<int32_t>(targetLandType);
    // Keeping the message lets success and failure share the steps below, so a failed switch also
    // closes the loading dialog and allows another tap.
    std::string error;
    try {
        co_await LandSceneSwitcher::EnterLandScene(landType);
    } catch (const std::exception& e) {
        error = e.what();
    }
    if (!error.empty()) engine::Log::Error("activity land entry: entering land type " + std::to_string(landType) + " failed: " + error);
    if (loading) loading->Close();
    if (self) self->changing_ = false;
}

void ActivityLandGoEntry::OnRegister() {
    ActivityLandEntry::OnRegister();
    if (icon) ItemIcons::SetIcon(icon.Get(), kStarExp, static_cast<int32_t>(IconStyle::thin_outline));
}

void ActivityLandGoEntry::OnUnregister() {
    ActivityLandEntry::OnUnregister();
    // The count-down and the rank listener both call back into this object, so both are ended
    // before the land is released.
    if (auto* center = CountDownCenter::DefaultCenter()) center->StopCountDown(kCountDownKey);
    WatchRank(nullptr);
    land_.reset();
}

void ActivityLandGoEntry::OnEnable() {
    ActivityLandEntry::OnEnable();
    if (auto* s = shiny.Get()) s->Play(true);
}

void ActivityLandGoEntry::OnDisable() {
    ActivityLandEntry::OnDisable();
    if (auto* s = shiny.Get()) s->Stop();
}

void ActivityLandGoEntry::SetVisible(bool visible) {
    ActivityLandEntry::SetVisible(visible);
    if (visible) Refresh();
}

// Rebuilds the whole entry from the current land and can be called at any time. With no current
// land it stops the count-down, drops the listener and hides the object.
void ActivityLandGoEntry::Refresh() {
    auto* center = CountDownCenter::DefaultCenter();
    if (!OperationsLands::TryGetCurrent(land_)) {
        if (center) center->StopCountDown(kCountDownKey);
        WatchRank(nullptr);
        SetActive(GetGameObject(), false);
        return;
    }
    // Stopped ahead of the branches, since the finished and open-ended cases start no new
    // count-down and would otherwise leave the old one ticking.
    if (center) center->StopCountDown(kCountDownKey);
    const int64_t end = land_->endTime;
    if (end == 0) {
        SetText(time.Get(), engine::Localization::Get("ui_activity_common_function_time_finish"));
    } else if (end < 0) {
        SetText(time.Get(), "");  // open-ended: no count-down
    } else {
        // StartCountDown takes 32 bits, hence the upper bound. An end of 5000 at server time 4400
        // gives 600 s; an end already past gives 0.
        const int64_t left = std::clamp<int64_t>(end - TimeKit::GetServerTime(), 0, std::numeric_limits<int32_t>::max());
        SetText(time.Get(), TimeKit::TimeLeftFormat(left));
        if (center) center->StartCountDown(static_cast<int32_t>(left), kCountDownKey, CountDownCenter::Callback(this, &ActivityLandGoEntry::OnTick));
    }
    WatchRank(land_);
    // Shows the present rank at once instead of waiting for its next change.
    OnRankChanged(land_->rank.Value());
}

void ActivityLandGoEntry::OnTick(int32_t remaining) {
    if (remaining < 1) {
        // When time runs out, Refresh looks for the current land again and either takes it up or
        // hides the entry.
        WatchRank(nullptr);
        Refresh();
        return;
    }
    SetText(time.Get(), TimeKit::TimeLeftFormat(remaining));
}

void ActivityLandGoEntry::WatchRank(const std::shared_ptr<::Core::Model::WorldOperations::OperationsLandData>& land) {
    // The same land returns early, so repeated Refresh calls do not add a second listener.
    if (watched_ == land) return;
    const auto listener = ::Vantor::Observables::Runtime::ObservableProperty<int32_t>::Listener(this, &ActivityLandGoEntry::OnRankChanged);
    // The old land must be left before watched_ is overwritten, as nothing else here remembers
    // where the listener was added.
    if (watched_) watched_->rank.ViewUnRegister(listener);
    watched_ = land;
    if (watched_) watched_->rank.ViewRegister(listener, this);
}

// Rank 0 shows goText and hides rankRoot; rank 3 does the opposite and writes "#3".
void ActivityLandGoEntry::OnRankChanged(int32_t rank) {
    SetActive(goText.Get(), rank < 1);
    SetActive(rankRoot.Get(), rank > 0);
    if (rank > 0) SetText(rankText.Get(), "#" + std::to_string(rank));
}

void ActivityLandGoEntry::OnClick() {
    std::shared_ptr<::Core::Model::WorldOperations::OperationsLandData> land;
    std::shared_ptr<LandRegistry::LandInfo> info;
    const int32_t island = OperationsLands::TryGetCurrent(land) ? OperationsLands::FirstIslandId(*land) : 0;
    // With no current land the first test already ends the check; an island without land info also
    // gives the loading tip.
    if (!land || !LandRegistry::TryGetLandInfo(island, info)) {
        TipManager::ShowTip(engine::Localization::Get("label_loading"));
        return;
    }
    // Tested before the island is set, so a tap during a running switch does not alter the
    // selection.
    if (Changing()) return;
    // The island is stored before the switch starts, so it is in place when the land scene is
    // entered by type.
    if (auto* pool = LandRegistry::LandPool()) pool->currentLandId.Set(static_cast<int32_t>(LandType::Activity), island);
    OnChangeScene().Forget();
}

// 0 gives "-" and 12 gives "#12".
std::string ActivityLandRankEntry::RankText(int32_t rank) { return rank < 1 ? "-" : "#" + std::to_string(rank); }

void ActivityLandRankEntry::OnRegister() {
    UiEntity::OnRegister();
    CollectTargetRegistry::Register(kStarExp, this);
    int32_t rank = 0;
    if (OperationsLands::TryGetCurrent(land_)) {
        land_->rank.ViewRegister(::Vantor::Observables::Runtime::ObservableProperty<int32_t>::Listener(this, &ActivityLandRankEntry::ShowRank), this);
        rank = land_->rank.Value();
    }
    // Also runs without a land, so the label then reads "-".
    ShowRank(rank);
}

void ActivityLandRankEntry::OnUnregister() {
    UiEntity::OnUnregister();
    CollectTargetRegistry::Remove(kStarExp, this);
    // Moving the sequence out empties punch_ before the kill, so the member never holds a killed
    // sequence.
    if (auto p = std::move(punch_); p && p->IsActive()) p->Kill(false);
    if (land_) land_->rank.ViewUnRegister(::Vantor::Observables::Runtime::ObservableProperty<int32_t>::Listener(this, &ActivityLandRankEntry::ShowRank));
    land_.reset();
}

void ActivityLandRankEntry::ShowRank(int32_t rank) { SetText(rankText.Get(), RankText(rank)); }

void ActivityLandRankEntry::OnClick() {
    // The dialog is requested by name below, so its templates have to be registered first.
    ActivityLandRankDialog::RegisterTemplates();
    DialogUtil::ShowDialog<DialogBase>(std::make_shared<DialogContext>(), DialogShowOption::kStack, "ActivityLandRankDialog");
}

// A stored landingPoint_ wins, then resRectTransform, then the entry's own transform.
engine::Vector3 ActivityLandRankEntry::LandingPosition() {
    if (landingPoint_) return *landingPoint_;
    return resRectTransform ? resRectTransform->Position() : GetGameObject()->GetTransform()->Position();
}

void ActivityLandRankEntry::CaptureTarget() {
    // A star landing within the 0.5 s of the last punch replaces it, so two punches do not compete
    // for the scale.
    if (auto p = std::move(punch_); p && p->IsActive()) p->Kill(false);
    engine::Transform* t = GetGameObject()->GetTransform();
    punch_ = engine::tween::NewSequence();
    punch_->SetLink(GetGameObject());
    punch_->Append(engine::tween::DOScale(t, {1.1f, 1.1f, 1.1f}, 0.3f));
    punch_->Append(engine::tween::DOScale(t, {1.0f, 1.0f, 1.0f}, 0.2f));
    PlayStar();
    Haptics::VibrateMs(10);
}

void ActivityLandRankEntry::PlayStar() {
    engine::Transform* parent = resRectTransform ? resRectTransform.Get() : GetGameObject()->GetTransform();
    // The effect is created on first use and replayed from then on; it is made again only if the
    // object has gone.
    if (!star_) {
        if (!engine::Template::IsRegistered(kStarEffect)) return;  // tried again at the next flight
        engine::GameObject* effect = engine::Instantiate(engine::Template::Get(kStarEffect), parent);
        if (!effect) return;
        star_ = engine::Ref<engine::GameObject>(effect);
        starParticle_ = engine::Ref<engine::ParticleSystem>(effect->GetComponentInChildren<engine::ParticleSystem>(true));
    }
    engine::GameObject* effect = star_.Get();
    engine::ParticleSystem* particle = starParticle_.Get();
    if (!effect || !particle) return;
    // The parent is set on each play, because resRectTransform may have changed since the star was
    // created.
    effect->GetTransform()->SetParent(parent, false);
    particle->Play();
    engine::EffectJournal::Add(engine::EffectJournal::Kind::Effect, kStarEffect, parent->GetGameObject()->Name(),
                               effect->GetTransform()->LocalPosition(), 1);
}

void ActivityLandRankEntry::OnDestroy() { Release(); }
