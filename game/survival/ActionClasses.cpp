// The action classes the "Actions" data names.
#include "game/survival/ActionBasic.h"
#include "game/survival/ui/CharacterActions.h"
#include "game/survival/FarmActions.h"

namespace {
// Nothing is built at registration: the lambda makes a new, default-constructed T each time it is
// called.
template <class T>
void Add(const char* name) {
    ActionBasic::RegisterClass(name, [] { return std::make_shared<T>(); });
}
}  // namespace

void RegisterBuiltInActionClasses() {
    // The static's initialiser runs once, at the first call, and other threads arriving meanwhile
    // wait for it; later calls register nothing.
    static const bool done = [] {
        // The key is spelled out and not taken from the type, so renaming a class leaves existing
        // data valid.
        Add<ActionFarmSeeding>("ActionFarmSeeding");
        Add<ActionFarmWatering>("ActionFarmWatering");
        Add<ActionFarmHarvesting>("ActionFarmHarvesting");
        Add<ActionFarmGridSeeding>("ActionFarmGridSeeding");
        Add<ActionFarmGridWatering>("ActionFarmGridWatering");
        Add<ActionFarmGridHarvesting>("ActionFarmGridHarvesting");
        Add<ActionConstruction>("ActionConstruction");
        Add<ActionFishing>("ActionFishing");
        Add<ActionGather>("ActionGather");
        Add<ActionMove>("ActionMove");
        Add<ActionResting>("ActionResting");
        Add<ActionStore>("ActionStore");
        Add<ActionEnvInteract>("ActionEnvInteract");
        return true;
    }();
    (void)done;
}
