/*
 * Draws one chest from a copied stage entry and passes taps back to the track. Bind stores the
 * entry, and ShowState derives the animation and the effect from its status. PlayOpen changes just
 * the look, ahead of the server's reply, so the next Bind restores what the status says. Build
 * makes the node tree for the template.
 */
#include "game/clanorder/ui/ClanOrderMainRewardItem.h"

#include <string>

#include "engine/anim/SkeletonGraphic.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/activities/ActivityMgr.h"
#include "game/kit/ui/BubbleController.h"
#include "game/kit/ui/SpineAnimController.h"
#include "game/kit/ui/TreasureBoxPreviewBubble.h"

namespace {
// Stage status values; anything else is drawn as closed.
constexpr int32_t kClaimable = 1;
constexpr int32_t kClaimed = 2;

engine::GameObject* Node(const char* name, engine::GameObject& parent) {
    auto* go = engine::GameObject::Create(name, parent.GetTransform());
    go->AddComponent<engine::ui::RectTransform>();
    return go;
}
engine::Ref<engine::ui::Text> Label(const char* name, engine::GameObject& parent) {
    return engine::Ref<engine::ui::Text>(Node(name, parent)->AddComponent<engine::ui::Text>());
}
}  // namespace

void ClanOrderMainRewardItem::Bind(const ClanOrderStageEntry& entry) {
    Data = entry;
    // The last chest has no separator, as no chest follows it.
    if (auto* s = separatorRoot.Get()) s->SetActive(!entry.IsLast);
    if (auto* t = score.Get()) t->text = std::to_string(entry.Stage.prog());
    ShowState();
}

void ClanOrderMainRewardItem::ShowState() {
    const int32_t status = Data.Stage.status();
    if (auto* spine = spineAnimController.Get()) {
        if (status == kClaimable) spine->PlayAnimation("Idle", nullptr, true);
        else if (status == kClaimed) spine->PlayAnimation("Open_Idle");
        else spine->PlayAnimation("Close_Idle");
    }
    if (auto* e = effectRoot.Get()) e->SetActive(status == kClaimable);
}

void ClanOrderMainRewardItem::OnCellClick() {
    if (Data.OnClick) Data.OnClick();
    // The status is the one from the last Bind, so a claimable chest shows no bubble after its
    // claim, while a claimed one can both claim other reached stages and preview its rewards.
    if (Data.Stage.status() != kClaimable) ShowBubble();
}

void ClanOrderMainRewardItem::ShowBubble() {
    auto* bubbles = BubbleController::Instance();
    // The cell itself serves as anchor when there is no effect node.
    engine::GameObject* anchor = effectRoot.Get() ? effectRoot.Get() : GetGameObject();
    if (!bubbles || !anchor) return;
    TreasureBoxBubbleContext context;
    context.target = anchor->GetTransform();
    context.rewards = ActivityHandler::GetAllSingleItems({Data.Stage.rewards().begin(), Data.Stage.rewards().end()});
    // Copied so that the callback does not depend on the cell still existing.
    const engine::Vector2 diff = tipsDiff;
    context.onShow = [diff](TipsBubbleBase* bubble) { bubble->SetOffset(diff.x, diff.y); };
    bubbles->ShowTreasureBoxPreview(context);
}

void ClanOrderMainRewardItem::PlayOpen() {
    if (auto* spine = spineAnimController.Get()) {
        // The animation may finish after the controller is destroyed; the Ref then yields null and
        // Open_Idle is skipped.
        engine::Ref<SpineAnimController> ref(spine);
        spine->PlayAnimation("Open", SpineAnimController::CompleteHandler([ref](engine::TrackEntry*) {
            if (auto* s = ref.Get()) s->PlayAnimation("Open_Idle");
        }));
    }
    if (auto* e = effectRoot.Get()) e->SetActive(false);
}

ClanOrderMainRewardItem* ClanOrderMainRewardItem::Build(engine::GameObject& root) {
    root.GetOrAddComponent<engine::ui::RectTransform>()->sizeDelta = {kCellWidth, kCellWidth};
    auto* cell = root.AddComponent<ClanOrderMainRewardItem>();
    cell->score = Label("Score", root);
    cell->separatorRoot = engine::Ref<engine::GameObject>(Node("Separator", root));
    cell->effectRoot = engine::Ref<engine::GameObject>(Node("Effect", root));
    engine::GameObject* chest = Node("Chest", root);
    auto* graphic = chest->AddComponent<engine::SkeletonGraphic>();
    // These names must match the ones ShowState and PlayOpen ask for.
    graphic->clips = {{"Idle", 1.0f}, {"Open", 0.5f}, {"Open_Idle", 1.0f}, {"Close_Idle", 1.0f}};
    graphic->startingAnimation = "Close_Idle";
    auto* spine = chest->AddComponent<SpineAnimController>();
    spine->skeletonGraphic = engine::Ref<engine::SkeletonGraphic>(graphic);
    cell->spineAnimController = engine::Ref<SpineAnimController>(spine);
    return cell;
}

void ClanOrderMainRewardItem::RegisterTemplate() {
    // Repeated calls keep the first registration.
    if (!engine::Template::IsRegistered(kTemplate))
        engine::Template::Register(kTemplate, [](engine::GameObject& root) { Build(root); });
}
