/*
 * Registers the clan order guide's template once, with a builder that adds the dialog component to
 * the root and leaves the layout to the shared activity guide.
 */
#include "game/views/clan_order/ClanOrderGuideDialog.h"

#include "engine/core/Template.h"

void ClanOrderGuideDialog::RegisterTemplate() {
    if (engine::Template::IsRegistered(kTemplate)) return;
    engine::Template::Register(kTemplate, [](engine::GameObject& root) {
        ActivityGuideDialog::Build(root, root.AddComponent<ClanOrderGuideDialog>());
    });
}
