#include "game/wishing/WishingRegistration.h"

#include "game/wishing/ui/ShellWishingGuideDialog.h"

void RegisterWishing() {
    ShellWishingGuideDialog::RegisterTemplate();  // the guide opens it by name before the well ever has
}
