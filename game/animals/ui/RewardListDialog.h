#pragma once
// The list of animals a multiple draw or an upgrade gave: shown at once from the context, or when
// the server's result arrives (after the waiting capsule opened); rarest first, then by star,
// model and id, each row popping in 0.1 s after the one before. An empty result closes the
// dialog. Main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "game/animals/AnimalRarity.h"
#include "proto/game/response.pb.h"
#include "ui/dialogs/Dialog.h"

namespace engine {
class Transform;
namespace tween {
class Tween;
}
namespace ui {
class ScrollRect;
class Text;
}  // namespace ui
}  // namespace engine
namespace ws_proto {
class GeneralMsgData;
}

struct AnimalRewardListContext : DialogContext {
    std::string Title;
    AnimalRarity Rarity = AnimalRarity::None;
    std::vector<response::AnimalInfo> Animals;
    // The push whose animal list the dialog waits for (empty: none).
    std::string ResultEvent;
};

class Animal3DView;
class ResCardRarity;
class ResStars;
class RewardDisplayItem;

// One row: the animal's model, rarity (its frame) and stars.
class RewardListItem : public engine::Behaviour {
public:
    engine::Ref<RewardDisplayItem> rewardItem;
    engine::Ref<ResStars> stars;
    engine::Ref<ResCardRarity> rarity;
    int32_t AnimalId = 0, ModelId = 0, Rarity = 0, Star = 0;
};

class RewardListDialog : public Dialog<AnimalRewardListContext> {
public:
    static constexpr float kPopSeconds = 0.35f;
    static constexpr float kPopStep = 0.1f;

    engine::Ref<engine::Transform> rewardParent;  // parent of the rows (own object when empty)
    engine::Ref<Animal3DView> animalView;         // the capsule while the result is awaited
    engine::Ref<engine::ui::ScrollRect> scrollRect;
    engine::Ref<engine::GameObject> uiRoot, uiBackground;
    engine::Ref<engine::ui::Text> titleText, titleSubText;
    // The row template ("RewardListItem" when registered, else a plain row).
    std::string rewardTemplate = "RewardListItem";

    // "Dialog/RewardListDialog": the dialog with its rows under its own object.
    static void RegisterTemplate();
    void OnResult(const ws_proto::GeneralMsgData& message);
    void Close() override;
    void OnDestroy() override;
    const std::vector<RewardListItem*>& Items() const { return items_; }
    const std::string& TitleText() const { return title_; }
    // The animals shown (from the context or the result).
    const std::vector<response::AnimalInfo>& Animals() const { return animals_; }

protected:
    void Show() override;

private:
    void BuildList(const std::vector<response::AnimalInfo>& animals);
    void Unsubscribe();
    void StopPops();

    std::vector<response::AnimalInfo> animals_;
    std::vector<RewardListItem*> items_;
    std::vector<std::shared_ptr<engine::tween::Tween>> pops_;
    std::string title_, event_;
    uint64_t subscription_ = 0;
};
