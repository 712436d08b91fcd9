/*
 * Registers the dialog's build function once under its "Dialog/" path; a second call finds the
 * path taken and changes nothing.
 */
#include "game/clanorder/ui/ClanOrderGuideDialog.h"

#include <string>

#include "engine/core/Template.h"

void ClanOrderGuideDialog::RegisterTemplate() {
    const std::string path = std::string("Dialog/") + kTemplate;
    if (engine::Template::IsRegistered(path)) return;
    engine::Template::Register(path, [](engine::GameObject& root) {
        ActivityGuideDialog::Build(root, root.AddComponent<ClanOrderGuideDialog>());
    });
}
