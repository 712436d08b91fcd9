/*
 * Each setter stores its flag before the shared effect is worked out from both flags, so hiding
 * one dot leaves the effect on while the other still shows. Objects left unset are skipped.
 */
#include "game/survival/StorageStateSwitcher.h"

namespace {
void Show(engine::GameObject* go, bool shown) {
    if (go) go->SetActive(shown);
}
}  // namespace

void StorageStateSwitcher::SetUpgradeDot(bool shown) {
    upgradeShown = shown;
    Show(upgradeRedDot, shown);
    RefreshEffect();
}

void StorageStateSwitcher::SetQuickAssignDot(bool shown) {
    quickAssignShown = shown;
    Show(quickAssignRedDot, shown);
    RefreshEffect();
}

void StorageStateSwitcher::RefreshEffect() { Show(upgradeEffect, upgradeShown || quickAssignShown); }
