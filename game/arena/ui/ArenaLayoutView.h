#pragma once
// The arena line-up: a fixed number of team slots over the player's animals, the cards that
// mark the chosen ones, the line-up's power, an automatic fill and the save (ids in slot order
// without empties; nothing is sent for an empty line-up). An animal the player no longer owns
// reads as an empty slot, so it is neither shown nor saved again.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Dictionary.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"

class AnimalAdapter;
class ArenaLayout3DRender;
struct AnimalListItemData;
namespace engine::ui {
class Text;
}

namespace Core::Model::Animal {
struct AnimalData;
}

struct ArenaLayoutContext {
    using AnimalData = ::Core::Model::Animal::AnimalData;
    int32_t SlotCount = 0;
    std::vector<int32_t> Lineup;  // animal id per slot, 0 = empty
    engine::Dictionary<int32_t, std::shared_ptr<AnimalData>> Animals;
    std::function<void(const std::vector<int32_t>&)> OnSave;

    // From the player's record: SlotCount = layoutLimit, Lineup from the saved attack line-up,
    // Animals = the animal bundle.
    static ArenaLayoutContext FromPlayer(std::function<void(const std::vector<int32_t>&)> onSave);
};

class ArenaLayoutView {
public:
    static constexpr const char* kTeamFull = "label_ui_team_full";
    static constexpr const char* kLayoutEmpty = "label_ui_layout_limit_min";

    using Card = std::shared_ptr<AnimalListItemData>;

    // The 3D line-up's template: made at the first Init, hidden and destroyed with the view.
    engine::Template animal3DRenderPre;
    engine::Ref<ArenaLayout3DRender> render;
    engine::Ref<engine::ui::Text> powerText;  // optional: the line-up's power
    engine::Ref<AnimalAdapter> animalAdapter;  // optional: the card grid

    ArenaLayoutView() = default;
    ~ArenaLayoutView();
    ArenaLayoutView(const ArenaLayoutView&) = delete;
    ArenaLayoutView& operator=(const ArenaLayoutView&) = delete;

    void Init(ArenaLayoutContext model);
    void OnCardClick(int32_t animalId);
    void OnAutoClick();
    void OnSaveClick();

    const engine::Dictionary<int32_t, int32_t>& TeamSlots() const { return teamSlots_; }
    const std::vector<Card>& Cards() const { return cards_; }
    const std::vector<int32_t>& Slots() const { return model_.Lineup; }
    // The model id per slot for the 3D line-up (0 for an empty slot).
    std::vector<int32_t> SlotModelIds() const;
    int64_t Power() const;
    std::string PowerText() const;

private:
    void BuildState();
    void RefreshAll();
    void RefreshModels();
    void RefreshPower();
    void AddToTeam(int32_t animalId);
    void RemoveFromTeam(int32_t animalId);
    void AutoFill();
    Card FindCard(int32_t animalId) const;
    void Redraw(const Card& card);

    ArenaLayoutContext model_;
    engine::Dictionary<int32_t, int32_t> teamSlots_;
    std::vector<Card> cards_;
};
