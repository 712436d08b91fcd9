/*
 * Registers the guide's template once, leaving the whole layout to the shared activity guide's
 * Build.
 */
#include "game/wishing/ui/ShellWishingGuideDialog.h"

#include "engine/core/Template.h"

void ShellWishingGuideDialog::RegisterTemplate() {
    if (engine::Template::IsRegistered(kTemplate)) return;
    engine::Template::Register(kTemplate, [](engine::GameObject& root) {
        ActivityGuideDialog::Build(root, root.AddComponent<ShellWishingGuideDialog>());
    });
}
