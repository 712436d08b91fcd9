/*
 * Keeps one animal per crafting slot of the pen and ties each to an entry of the element's
 * crafting queue. Registration looks up the crafting record and binds it, which spawns the animals
 * and then listens for changes to the queue and the slot count. Feeding and claiming reach the pen
 * as callbacks that only note an index. The next queue change with a started last slot acts on the
 * noted index and clears it.
 */
#include "game/animals/BuildingAnimalPen.h"

#include "game/homeland/ElementQuery.h"
#include "game/animals/ui/PenAnimal.h"
#include "model/ElementConfig.h"

using namespace homeland_model;

namespace {
using QueueListener = Vantor::Observables::Runtime::ObservableList<std::shared_ptr<ElementCraftingSlotData>>::SimpleListener;
using CountListener = Vantor::Observables::Runtime::ObservableProperty<int32_t>::Listener;
}  // namespace

void BuildingAnimalPen::OnRegister() {
    BuildingEntity::OnRegister();
    std::shared_ptr<ElementCraftingData> data;
    ElementQuery::TryGetCrafting(id, data);
    Bind(data);
}

void BuildingAnimalPen::OnUnregister() {
    Unbind();
    BuildingEntity::OnUnregister();
}

void BuildingAnimalPen::Bind(std::shared_ptr<ElementCraftingData> data) {
    // The old record is released first, so a second bind leaves no listeners of this pen on it.
    Unbind();
    crafting = std::move(data);
    Spawn();
    if (!crafting) return;
    crafting->slotQueue.Register(QueueListener(this, &BuildingAnimalPen::OnQueueChanged));
    crafting->maxSlotCnt.Register(CountListener(this, &BuildingAnimalPen::OnSlotCountChanged));
}

void BuildingAnimalPen::Unbind() {
    // The record is dropped last, because both listeners are removed through it.
    if (!crafting) return;
    crafting->slotQueue.UnRegisterEvent(QueueListener(this, &BuildingAnimalPen::OnQueueChanged));
    crafting->maxSlotCnt.UnRegisterEvent(CountListener(this, &BuildingAnimalPen::OnSlotCountChanged));
    crafting.reset();
}

void BuildingAnimalPen::OnPlayerEnter(CharacterPlayer* player) {
    BuildingEntity::OnPlayerEnter(player);
    engine::Ref<BuildingEntity> self(this);
    OpenWhenIdle([self] {
        if (auto* b = self.Get()) b->OpenUpgradeDialog();
    });
}

void BuildingAnimalPen::Add(int32_t index, std::shared_ptr<ElementCraftingSlotData> slot) {
    // An index that already has its animal is skipped, so no place gets two.
    if (animals.count(index) || !penAnimalPre) return;
    PenAnimal* a = penAnimalPre(animalRoot ? animalRoot : GetTransform());
    if (!a) return;
    animals[index] = a;
    PenAnimalData m;
    m.ElementId = id;
    m.PlaceIndex = index;
    // -1 marks an animal without a queue entry. PlaceIndex stays fixed, while SlotIndex follows
    // the queue.
    m.SlotIndex = slot ? index : -1;
    m.Slot = std::move(slot);
    if (Info && Info->attr && Info->attr->craft && !Info->attr->craft->craftingItemList.empty())
        m.CraftingItem = Info->attr->craft->craftingItemList.front();
    m.Root = animalRoot;
    engine::Ref<BuildingAnimalPen> self(this);
    m.OnSlotPicked = [self](int32_t i) {
        if (auto* p = self.Get()) p->pendingFedIndex = i;
    };
    m.OnSlotDone = [self](int32_t q) {
        if (auto* p = self.Get()) p->pendingClaimedIndex = q;
    };
    a->Init(std::move(m));
}

void BuildingAnimalPen::Spawn() {
    const int32_t n = crafting ? crafting->maxSlotCnt.Value() : 0;
    // With 3 slots and 1 queued entry, animal 0 gets that entry and animals 1 and 2 start empty.
    for (int32_t i = 0; i < n; ++i)
        Add(i, crafting && i < crafting->slotQueue.Count() ? crafting->slotQueue[static_cast<size_t>(i)] : nullptr);
}

void BuildingAnimalPen::OnSlotCountChanged(int32_t count) {
    // Growth from 2 to 4 adds animals 2 and 3; a smaller count leaves the loop without a step.
    for (int32_t i = static_cast<int32_t>(animals.size()); i < count; ++i) Add(i, nullptr);
}

void BuildingAnimalPen::OnQueueChanged() {
    if (!crafting || crafting->slotQueue.Count() == 0) {
        pendingFedIndex = pendingClaimedIndex = -1;
        return;
    }
    const auto last = crafting->slotQueue[static_cast<size_t>(crafting->slotQueue.Count() - 1)];
    // A last slot whose endTs is 0 has not started, and the noted indexes then wait for a later
    // change.
    const bool started = last && last->endTs != 0;
    if (pendingFedIndex != -1 && started) {
        if (auto it = animals.find(pendingFedIndex); it != animals.end()) {
            // Copying the current model keeps its place, root and callbacks; only the queue entry
            // and its position change. Animal 2 fed into an empty queue gets SlotIndex 0.
            PenAnimalData m = it->second->Model;
            m.Slot = last;
            m.SlotIndex = crafting->slotQueue.Count() - 1;
            it->second->Init(std::move(m));
            pendingFedIndex = -1;
        }
    }
    if (pendingClaimedIndex != -1 && started) {
        // The noted value is a queue position, not an animal index, so it goes to all animals.
        for (auto& [index, a] : animals) a->OnQueueShift(pendingClaimedIndex, *crafting);
        pendingClaimedIndex = -1;
    }
}
