/*
 * Builds and runs the bubble over a decoration. RegisterTemplate describes its object tree once,
 * and each instance starts switched off. Show and Hide only set a target and the state that must
 * change at once; Update then steps the fade each frame, and the step that ends a hide switches
 * the object off. The hidden flag ties these together, deciding whether the bubble follows its
 * point and whether enabling it makes it face the camera. SetData fills in texts, costs and icon
 * independently of showing.
 */
#include "game/survival/ui/DecorationTopInfo.h"

#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/l10n/Localization.h"
#include "engine/render/Camera.h"
#include "engine/core/Layers.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/items/ItemIcons.h"
#include "game/homeland/ElementQuery.h"
#include "game/app/ConfigTables.h"
#include "game/survival/SceneCameraManager.h"
#include "game/homeland/BuildingUpgrade.h"
#include "game/survival/CameraFacing.h"
#include "model/Effect.h"
#include "model/Element.h"
#include "model/ElementConfig.h"
#include "model/Resource.h"

namespace {
engine::GameObject* Part(engine::GameObject& parent, const char* name) {
    return engine::GameObject::Create(name, parent.GetTransform());
}
}  // namespace

void DecorationTopInfo::RegisterTemplate(const char* name) {
    // The cost entry has a check of its own, ahead of the one for the bubble: bubbles registered
    // under different names share this single entry template.
    if (!engine::Template::IsRegistered(kCostEntryTemplate))
        engine::Template::Register(kCostEntryTemplate, [](engine::GameObject& root) {
            auto* item = root.AddComponent<DecorationCostInfoItem>();
            item->resIcon = root.AddComponent<engine::ui::Image>();
            item->resCntText = Part(root, "Count")->AddComponent<engine::ui::Text>();
        });
    if (engine::Template::IsRegistered(name)) return;
    engine::Template::Register(name, [](engine::GameObject& root) {
        auto* tip = root.AddComponent<DecorationTopInfo>();
        tip->canvasGroup = root.AddComponent<engine::ui::CanvasGroup>();
        tip->icon = Part(root, "Icon")->AddComponent<engine::ui::Image>();
        tip->decorationNameText = Part(root, "Name")->AddComponent<engine::ui::Text>();
        tip->decorationDescText = Part(root, "Desc")->AddComponent<engine::ui::Text>();
        tip->infoRoot = Part(root, "Costs")->AddComponent<engine::ui::RectTransform>();
        tip->costInfoItem = kCostEntryTemplate;
        // The world camera's ray finds the bubble's button by its collider on the "UI" layer.
        engine::GameObject* button = Part(root, "Button");
        button->SetLayer(engine::LayerMask::NameToLayer(SceneCameraManager::kUiLayer));
        auto* box = button->AddComponent<engine::BoxCollider>();
        box->isTrigger = true;
        box->size = {2, 1, 0.2f};
        button->AddComponent<engine::ui::Button>();
    });
}

void DecorationTopInfo::Awake() {
    PointBubbleBase::Awake();
    if (canvasGroup) {
        canvasGroup->alpha = 0;
        canvasGroup->blocksRaycasts = false;
    }
    // The flag is set before the object goes off, and Update does not run again until Show
    // switches it back on.
    hidden = true;
    GetGameObject()->SetActive(false);
}

void DecorationTopInfo::Update() {
    // The fade is stepped even when hidden, since a hide needs it to reach its end; following the
    // point stops at once.
    if (fadeElapsed_ >= 0) StepFade(engine::Time::DeltaTime());
    if (!hidden) PointBubbleBase::Update();
}

void DecorationTopInfo::OnEnable() {
    if (!hidden) AddWorldBillboard(GetTransform());
}

void DecorationTopInfo::OnDisable() { RemoveWorldBillboard(GetTransform()); }

void DecorationTopInfo::OnDestroy() { PointBubbleBase::OnDestroy(); }

void DecorationTopInfo::Show(std::function<void()> onClick) {
    // Cleared before the object is switched on, because OnEnable reads the flag.
    hidden = false;
    GetGameObject()->SetActive(true);
    // OnEnable does not run for an object that is already active. When Show interrupts a running
    // hide, Hide has already removed the billboard, so it is added again here.
    if (IsActiveAndEnabled()) AddWorldBillboard(GetTransform());
    // Alpha and scale return to 0 before Fade reads its starting value, so each Show plays in
    // full, even over a half-finished hide.
    if (canvasGroup) canvasGroup->alpha = 0;
    GetTransform()->SetLocalScale({0, 0, 0});
    Fade(1);
    if (canvasGroup) canvasGroup->blocksRaycasts = true;
    ClickAction = std::move(onClick);
}

// Leaves the object active so that Update can play the fade out. On a bubble that is already off,
// the fade just waits, and the next Show replaces it.
void DecorationTopInfo::Hide() {
    hidden = true;
    RemoveWorldBillboard(GetTransform());
    if (canvasGroup) canvasGroup->blocksRaycasts = false;
    Fade(0);
}

void DecorationTopInfo::Fade(float to) {
    // Without a canvas group the scale serves as the starting value, as StepFade keeps both equal.
    fadeFrom_ = canvasGroup ? canvasGroup->alpha : GetTransform()->LocalScale().x;
    fadeTo_ = to;
    fadeElapsed_ = 0;
}

// The scale follows the alpha; a finished hide switches the object off.
void DecorationTopInfo::StepFade(float dt) {
    if (fadeElapsed_ < 0) return;
    fadeElapsed_ += dt;
    // Capped at 1, so a long frame lands exactly on the target. For a hide begun at 0.5, after
    // 0.05 s of 0.2 k is 0.25 and v is 0.5 - 0.5 * 0.25 = 0.375.
    const float k = fadeElapsed_ >= kFadeSeconds ? 1.0f : fadeElapsed_ / kFadeSeconds;
    const float v = fadeFrom_ + (fadeTo_ - fadeFrom_) * k;
    if (canvasGroup) canvasGroup->alpha = v;
    GetTransform()->SetLocalScale({v, v, v});
    if (k < 1.0f) return;
    fadeElapsed_ = -1;
    // The exact comparison holds because the target is the literal 0 passed by Hide, not a
    // computed value.
    if (fadeTo_ == 0) GetGameObject()->SetActive(false);
}

// The record's element id is the key for both the texts and the skin configuration; without a
// record the bubble keeps what it shows.
void DecorationTopInfo::SetData(const BuildingUpgradeModel& data) {
    if (!data.Element.basic) return;
    const int32_t id = data.Element.basic->id;
    RefreshCosts(data);
    RefreshTexts(id);
    RefreshBuffIcon(id);
}

void DecorationTopInfo::RefreshCosts(const UpgradeData& data) {
    if (!data.LevelEntry()) return;
    for (const auto& [key, amount] : data.LevelEntry()->requiredItems) {
        // A new key gets an empty entry, filled through this reference below. Later calls find it
        // and only set item and amount again, so refreshing does not stack up duplicates. If the
        // template is not registered yet, the entry stays empty and the next refresh tries again.
        engine::Ref<DecorationCostInfoItem>& entry = costItems[key];
        if (!entry && engine::Template::IsRegistered(costInfoItem)) {
            engine::GameObject* made = engine::Instantiate(costInfoItem, infoRoot ? infoRoot->GetTransform() : GetTransform());
            entry = engine::Ref<DecorationCostInfoItem>(made ? made->GetComponentInChildren<DecorationCostInfoItem>(true) : nullptr);
        }
        if (DecorationCostInfoItem* item = entry.Get()) {
            item->SetItem(key);
            item->SetCount(amount);
        }
    }
}

void DecorationTopInfo::RefreshTexts(int32_t id) {
    const auto* desc = ElementQuery::GetElementModels().Find(id);
    if (!desc || !*desc) return;
    if (decorationNameText) decorationNameText->text = engine::Localization::Get((*desc)->name);
    if (decorationDescText) decorationDescText->text = engine::Localization::Format((*desc)->desc);
}

void DecorationTopInfo::RefreshBuffIcon(int32_t id) {
    const auto& skins = ConfigTables::Skins;
    const auto* info = skins ? skins->elementSkinInfoCfg.Find(id) : nullptr;
    if (!info || !*info) return;
    const Core::Model::WorldV2::Effect::BuffCfg* buff = nullptr;
    if ((*info)->skinList && !(*info)->skinList->empty()) {
        // The buff comes from the first buff of the element's first listed skin, not from the skin
        // on view. Since info is found only through skins, skins needs no second check here.
        const auto* skin = skins->skinCfg.Find((*info)->skinList->front());
        if (skin && *skin && (*skin)->buffCfg && !(*skin)->buffCfg->empty()) buff = (*skin)->buffCfg->front().get();
    }
    if (!icon) return;
    // The icon shows the item whose sale value the buff targets; any other buff, or none, switches
    // it off.
    if (buff && buff->buffType == Core::Model::WorldV2::Effect::BuffType::SaleVal) {
        icon->GetGameObject()->SetActive(true);
        ItemIcons::SetIcon(icon, buff->target, static_cast<int32_t>(IconStyle::outline));
    } else {
        icon->GetGameObject()->SetActive(false);
    }
}
