/*
 * Shows the land's progress count and acts as the landing target for tile items while registered.
 * The registry's calls end in RefreshIfChanged, which compares the live count with shownCount and
 * redraws only on a difference.
 */
#include "game/survival/ui/TileProgress.h"

#include <memory>
#include <string>

#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/items/ItemAssets.h"
#include "game/homeland/HomelandContext.h"
#include "game/homeland/LandDetail.h"
#include "game/survival/CharacterPlayer.h"
#include "game/survival/CoreGame.h"
#include "model/Land.h"

int64_t TileProgress::Count() {
    const auto& land = HomelandContext::LandDetail;
    return land && land->Data ? land->Data->pgCnt.Value() : 0;
}

void TileProgress::OnRegister() {
    HomeUiEntity::OnRegister();
    // The view is filled before the registry can hand out this counter, so shownCount is already
    // current at the first landing.
    InitView();
    CollectTargetRegistry::Register(kTileKey, this);
}

void TileProgress::OnUnregister() {
    HomeUiEntity::OnUnregister();
    CollectTargetRegistry::Remove(kTileKey, this);
    available_ = false;
}

void TileProgress::InitView() {
    const int64_t count = Count();
    if (icon) {
        auto sprite = std::make_shared<engine::ui::Sprite>();
        sprite->name = ItemAssets::IconKey(kTileKey);
        icon->sprite = std::move(sprite);
    }
    if (levelText) levelText->text = std::to_string(count);
    // Stores the same value that was drawn, so text and comparison cannot drift apart.
    shownCount = count;
}

void TileProgress::RefreshIfChanged() {
    // Any difference counts, a drop from 3 to 2 as well as a rise.
    if (shownCount == Count()) return;
    InitView();
    if (uiParticle) uiParticle->Play();
    if (auto* game = HomelandContext::GameAs<CoreGame>())
        if (CharacterPlayer* player = game->Player()) player->PlaySound("Bubble", false, 1);
}

engine::Vector3 TileProgress::LandingPosition() {
    return iconRect ? iconRect->GetTransform()->Position() : GetTransform()->Position();
}

void TileProgress::RefreshNow() {
    RefreshIfChanged();
    if (OnRefreshed) OnRefreshed();
}

void TileProgress::Receive(std::function<void()> caughtUp) {
    RefreshIfChanged();
    // Runs after the redraw and also when the count was unchanged, so the caller is always
    // answered.
    if (caughtUp) caughtUp();
    if (OnRefreshed) OnRefreshed();
}

void TileProgress::OnDestroy() { Release(); }
