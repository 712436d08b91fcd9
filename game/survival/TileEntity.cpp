/*
 * Keeps a tile's lock display in step with the land's data and switches its edge walls by world
 * side. Init stores what the record and profile say, then RefreshLock compares the current state
 * with the live frame and makes, refreshes or dismisses it. Operate answers run through the same
 * RefreshLock, so it is the one place where a frame is made. Walls are stored by local side, so
 * both wall methods convert through Turns and LocalIndex.
 */
#include "game/survival/TileEntity.h"

#include <cmath>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "game/items/CollectManager.h"
#include "game/homeland/TileUnlockInvestModel.h"
#include "game/homeland/LandDetailExtensions.h"
#include "game/survival/ui/ItemRevealAnim.h"
#include "game/kit/ViewFx.h"
#include "game/survival/ui/TileEntityUpgrade.h"
#include "proto/game/response.pb.h"
#include "protocol/model/ItemKey.h"

void TileEntity::Init(const homeland_model::TileData& record, const homeland_model::TileInfoProfile* info) {
    if (initialised_) return;
    initialised_ = true;
    recordState_ = record.state;
    unlock_ = nullptr;
    visibleWhenLocked_ = false;
    if (info && info->basic && info->basic->unlockCfg)
        unlock_ = std::make_shared<const ::Core::Model::Component::Unlock::UnlockCfg>(*info->basic->unlockCfg);
    if (info && info->attr) visibleWhenLocked_ = info->attr->tags.Contains(kVisibleWhenLocked);
    // Must come last: it reads the record state, the unlock configuration and the visibility flag
    // set above.
    RefreshLock();
}

void TileEntity::Release() {
    if (!initialised_) return;
    initialised_ = false;
    if (TileEntityUpgrade* frame = upgrade_.Get()) frame->Release();
}

void TileEntity::OnDestroy() {
    // The frame lives under this object and goes with it; only its loops need ending.
    if (TileEntityUpgrade* frame = upgrade_.Get()) frame->Release();
    upgrade_ = nullptr;
}

// The current land wins over the stored record, so a tile unlocked after Init counts as unlocked
// without a new Init.
bool TileEntity::IsUnlocked() const {
    std::shared_ptr<homeland_model::TileData> tile;
    if (LandDetailExtensions::TryGetTile(id, tile)) return LandDetailExtensions::IsUnlocked(*tile);
    return recordState_ == 1;
}

void TileEntity::RefreshLock() {
    TileEntityUpgrade* frame = upgrade_.Get();
    if (IsUnlocked()) {
        if (!frame) return;
        ItemRevealAnim::SquashPop(GetTransform());
        // Cleared before Dismiss, so Upgrade() and a nested RefreshLock no longer find a frame
        // that is on its way out.
        upgrade_ = nullptr;
        frame->Dismiss();
        if (root) root->GetGameObject()->SetActive(true);
        return;
    }
    if (frame) {
        frame->Refresh();
        return;
    }
    if (!tileUpgradePre.IsValid()) return;
    auto data = std::make_unique<TileUnlockInvestModel>();
    data->TileId = id;
    if (unlock_) static_cast<::Core::Model::Component::Unlock::UnlockCfg&>(data->Entry) = *unlock_;
    engine::Transform* at = root ? root : GetTransform();
    // The frame becomes a sibling of the model where it can, because a child of root would be
    // hidden along with it below.
    engine::Transform* parent = root && root->Parent() ? root->Parent() : GetTransform();
    engine::GameObject* go = engine::Instantiate(tileUpgradePre, parent);
    go->GetTransform()->SetPosition(at->Position());
    frame = go->GetComponent<TileEntityUpgrade>();
    if (!frame) {
        engine::Log::Warning("tile " + std::to_string(id) + ": the unlock frame " + tileUpgradePre.Name() + " has no frame component");
        // upgrade_ stays empty on this path, so the model's visibility is untouched and the next
        // RefreshLock tries again.
        engine::DestroyImmediate(go);
        return;
    }
    frame->Init(std::move(data));
    upgrade_ = frame;
    if (root) root->GetGameObject()->SetActive(visibleWhenLocked_);
}

void TileEntity::OnOperateResp(const response::ElementOperateResp& resp, const response::OperateDetailResp& detail) {
    if (resp.behavior() != public_::ElementOperateUnlockTile) return;
    RefreshLock();
    for (const auto& item : detail.costs()) CollectManager::Instance().RefreshTargets(protocol::ItemKeyOf(item));
    if (IsUnlocked()) ViewFx::PlaySound(kUnlockSound, "ui");
}

int TileEntity::Turns() const {
    const float yaw = GetTransform()->Rotation().eulerAngles().y;
    if (!std::isfinite(yaw)) return 0;
    const double q = std::nearbyint(static_cast<double>(yaw) / 90.0);  // rounds half to even
    // Yaw 450 gives q = 5 and turn 1; yaw -90 gives -1, which the last line lifts to 3. fmod keeps
    // the sign of q.
    int t = static_cast<int>(std::fmod(q, 4.0));
    return t < 0 ? t + 4 : t;
}

// Example: world Right (1) on a tile turned once is local 0, Up; world Up is 0 - 1 = -1, wrapped
// to 3, Left.
int TileEntity::LocalIndex(TileDirection worldSide, int turns) {
    const int w = static_cast<int>(worldSide) - static_cast<int>(TileDirection::Up);
    return ((w - turns) % 4 + 4) % 4;
}

void TileEntity::SetEdgeWall(TileDirection side, bool enabled) {
    // Center and the diagonals have no wall; refusing them keeps LocalIndex's argument within the
    // four sides.
    if (side < TileDirection::Up || side > TileDirection::Left) return;
    engine::BoxCollider* wall = edgeWalls[LocalIndex(side, Turns())];
    if (wall) wall->GetGameObject()->SetActive(enabled);
}

bool TileEntity::EdgeWallEnabled(TileDirection side) const {
    if (side < TileDirection::Up || side > TileDirection::Left) return false;
    engine::BoxCollider* wall = edgeWalls[LocalIndex(side, Turns())];
    return wall && wall->GetGameObject()->ActiveSelf();
}
