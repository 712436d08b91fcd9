#pragma once
// The skin choice of a decoration: one cell per configured skin with its icon, its buff and its
// price or owned label. A tap previews the skin on the decoration; a confirm buys it when it is
// not owned (the first cost not held offers its fill-up and keeps the dialog) and applies it.
// A first choice after building has no close button. While open, the HUD, the player's model and
// the world camera's interface layer are hidden; closing restores them.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "ui/dialogs/Dialog.h"

namespace Core::Model::WorldV2::ElementConfig {
struct SkinInfo;
}
namespace Core::Model::WorldV2::Effect {
struct BuffCfg;
}
namespace engine::ui {
class Image;
class Text;
class CanvasGroup;
class RectTransform;
}
namespace engine::tween {
class Tween;
}
class DecorationEntity;

class Decorate3Select1Context : public DialogContext {
public:
    DecorationEntity* Entity = nullptr;
    bool IsFirstTime = false;
};

struct LandMarkChoice {
    bool owned = false;
    bool isLandmark = false;
    std::shared_ptr<::Core::Model::WorldV2::ElementConfig::SkinInfo> skin;
    std::function<void(int32_t)> onSelect;
    std::function<void(const ::Core::Model::WorldV2::ElementConfig::SkinInfo&)> onConfirm;
    bool IsFirstTime = false;  // owned skins read "get" in place of "replace"
};

class BuffInfo : public engine::Behaviour {
public:
    static constexpr const char* kFormatKey = "label_buff_format_";
    engine::ui::Image* mainIcon = nullptr;
    engine::ui::Text* text1 = nullptr;

    void Bind(const LandMarkChoice& vm);
    void ShowSaleBuff(const ::Core::Model::WorldV2::Effect::BuffCfg& buff);
    void ShowFormattedBuff(const ::Core::Model::WorldV2::Effect::BuffCfg& buff);
};

class DecorateCellInfo : public engine::Behaviour {
public:
    engine::ui::Image* mainIcon = nullptr;
    BuffInfo* buffInfo = nullptr;

    void Bind(const LandMarkChoice& vm);
    void PlayClickPunch();
    void OnDestroy() override;

private:
    std::shared_ptr<engine::tween::Tween> clickTween_;
};

class LandMarkCell : public engine::Behaviour {
public:
    engine::GameObject* select = nullptr;
    DecorateCellInfo* landmarkInfo = nullptr;
    DecorateCellInfo* normalInfo = nullptr;
    engine::ui::Image* costIcon = nullptr;
    engine::ui::Text* costValue = nullptr;
    engine::GameObject* costRoot = nullptr;
    engine::GameObject* replace = nullptr;
    engine::GameObject* get = nullptr;
    std::shared_ptr<LandMarkChoice> NowVm;

    void Bind(std::shared_ptr<LandMarkChoice> vm);
    void RefreshCost();
    void OnClickCell();
    void OnCellClick();
    void onConfirmClick();
    int32_t SkinId() const;
};

class LandMarkInfo : public engine::Behaviour {
public:
    static constexpr const char* kLandmarkTag = "landmark";
    static constexpr const char* kSoundFail = "SFX_UI_Button_Fail";
    static constexpr const char* kSoundApply = "SFX_Pop_Bubble_Single_1";

    engine::GameObject* titleRoot = nullptr;
    engine::ui::Text* title = nullptr;
    std::vector<LandMarkCell*> cells;

    void Init(DecorationEntity* entity, std::function<void()> done, bool isFirstTime);
    void RefreshTitle();
    void RefreshCells(bool isFirstTime);
    void RefreshSelection(int32_t skinId);
    void SelectSkin(int32_t skinId);
    void ConfirmSkin(const ::Core::Model::WorldV2::ElementConfig::SkinInfo& skin);
    int32_t SelectedSkin() const { return selected_; }
    static bool Owns(const ::Core::Model::WorldV2::ElementConfig::SkinInfo& skin);

private:
    int32_t ElementConfigId() const;
    int32_t selected_ = -1;
    engine::Ref<DecorationEntity> entity_;
    std::function<void()> done_;
    bool confirmed_ = false;
};

class Decorate3Select1Dialog : public Dialog<Decorate3Select1Context> {
public:
    static constexpr float kShowDuration = 0.5f;
    static constexpr const char* kTemplate = "Dialog/Decorate3Select1Dialog";
    // Registers the dialog's template (built in code: the close button and four choice cells)
    // unless one is registered.
    static void RegisterTemplate();

    LandMarkInfo* landMark = nullptr;
    engine::GameObject* closeBtn = nullptr;
    engine::ui::CanvasGroup* uiRoot = nullptr;
    engine::ui::RectTransform* uiRootRect = nullptr;

    void Close() override;
    void Btn_CloseClick();
    void InitView();
    void RestoreScene();

protected:
    void Show() override;

private:
    bool restored_ = true;
};
