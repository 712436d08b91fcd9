#pragma once
// The dialogs that reveal one animal the server has just given or upgraded. Each is opened before
// the request goes out (or with the animal at hand) and reveals when the server's result comes:
// `DrawCardResultDialog` unwraps a drawn animal and shows its production; `UpgradeSingleDialog`
// shows an upgraded animal, pops its new star and counts its production up from the old values.
// An empty result closes the dialog. Main thread only.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "game/animals/AnimalRarity.h"
#include "proto/game/response.pb.h"
#include "ui/dialogs/Dialog.h"

namespace engine {
class Transform;
}
namespace ws_proto {
class GeneralMsgData;
}
class BaseAnimalAttrTab;
class DrawCardAnimalView;

struct DrawResultContext : DialogContext {
    bool WithWrapping = true;
    AnimalRarity Rarity = AnimalRarity::None;  // selects the capsule
    std::string ResultEvent;
    std::function<void()> OnSkip;
};

struct UpgradeResultContext : DialogContext {
    AnimalRarity Rarity = AnimalRarity::None;
    std::string ResultEvent;
};

// Subscribes to one pushed route while shown; the base of both dialogs' result handling.
class AnimalResultSubscription {
public:
    ~AnimalResultSubscription() { Unsubscribe(); }
    void Subscribe(const std::string& route, std::function<void(const ws_proto::GeneralMsgData&)> handler);
    void Unsubscribe();

private:
    std::string route_;
    uint64_t id_ = 0;
};

// The reveal's parts as the result dialogs lay them out: the 3D view with its capsules by rarity
// ("GachaWrapping_<rarity>"), the name, rarity and star slots, and the production rows.
class AnimalRevealLayout {
public:
    static constexpr int32_t kStarSlots = 5, kRarities = 5;
    // The capsule templates, registered once: an animation raising "Prepare", "Open" and
    // "OpenComplete" over kOpenSeconds after its "Open" trigger.
    static constexpr float kOpenSeconds = 1.0f;
    static void RegisterCapsules();
    // The view and the tab under `parent`.
    static DrawCardAnimalView* BuildView(engine::Transform* parent);
    static BaseAnimalAttrTab* BuildAttrTab(engine::Transform* parent);
};

class DrawCardResultDialog : public Dialog<DrawResultContext> {
public:
    static constexpr const char* kConfirmSound = "SFX_Pop_Bubble_Single_1";

    // "Dialog/DrawCardResultDialog": the view, the tab, a confirm and a skip button.
    static void RegisterTemplate();

    engine::Ref<DrawCardAnimalView> animalView;
    engine::Ref<BaseAnimalAttrTab> attrTab;
    engine::Ref<engine::GameObject> skipBtn;
    std::vector<response::AnimalInfo> animals;

    // Reveals the first animal of the list; an empty list closes.
    void ShowAnimals(const std::vector<response::AnimalInfo>& list);
    void OnResult(const ws_proto::GeneralMsgData& message);
    void OnConfirmClick();
    void OnSkipClick();
    void Close() override;
    void OnDestroy() override;

protected:
    void Show() override;

private:
    AnimalResultSubscription result_;
    bool closing_ = false;
};

class UpgradeSingleDialog : public Dialog<UpgradeResultContext> {
public:
    static constexpr const char* kResultEvent = "game.upgrade.star.animal.change";

    // "Dialog/UpgradeSingleDialog": the view, and the tab with a confirm button under uiRoot.
    static void RegisterTemplate();

    engine::Ref<DrawCardAnimalView> animalView;
    engine::Ref<BaseAnimalAttrTab> attrTab;
    engine::Ref<engine::GameObject> uiRoot;
    response::AnimalInfo animal;

    void OnResult(const ws_proto::GeneralMsgData& message);
    void Close() override;
    void OnDestroy() override;

protected:
    void Show() override;

private:
    AnimalResultSubscription result_;
    bool closing_ = false;
};
