/*
 * Builds and fills the prosperity detail pages. ProsperityDetailDialog shows the total, its stage
 * and one pooled ProsperityInfo line per configured module. A line whose module type has an entry
 * in Openers can be tapped, which opens ModuleProsperityDialog with that module's configuration.
 * That dialog picks a view template by module type, instantiates it and passes it the
 * configuration and a close callback. Templates are built in code and have to be registered before
 * they are shown.
 */
#include "game/prosperity/ui/ProsperityDetailDialog.h"

#include <algorithm>

#include "engine/base/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/l10n/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/items/ItemAssets.h"
#include "game/prosperity/ProsperityLookup.h"
#include "game/phone/PhoneService.h"
#include "game/animals/AnimalQuery.h"
#include "game/kit/ui/StageDisplayItem.h"
#include "model/Animal.h"
#include "model/Shop.h"
#include "model/Social.h"

using ::Core::Model::Prosperity::ModuleProsperity;
using ::Core::Model::Prosperity::ModuleProsperityCfg;
using ::Core::Model::Prosperity::ModuleProsperityType;

namespace {

engine::GameObject* Node(const char* name, engine::Transform* parent, engine::Vector2 size = {300, 60}) {
    auto* go = engine::GameObject::Create(name, parent);
    go->AddComponent<engine::ui::RectTransform>()->sizeDelta = size;
    return go;
}

// Null when there is no player data or no entry for the module, which callers have to handle.
std::shared_ptr<ModuleProsperity> ModuleOf(ModuleProsperityType id) {
    auto* data = ProsperityLookup::GetData();
    const auto* found = data ? data->moduleProsperity.Find(static_cast<int32_t>(id)) : nullptr;
    return found ? *found : nullptr;
}

}  // namespace

// ---- line

ProsperityInfo* ProsperityInfo::Build(engine::Transform* parent) {
    // Builds one line in code. The button sits on the line's root, so the whole line takes the tap
    // and not just the mark.
    auto* go = Node("ProsperityInfo", parent, {700, 80});
    auto* line = go->AddComponent<ProsperityInfo>();
    line->canvasGroup = engine::Ref<engine::ui::CanvasGroup>(go->AddComponent<engine::ui::CanvasGroup>());
    line->title = engine::Ref<engine::ui::Text>(Node("Title", go->GetTransform())->AddComponent<engine::ui::Text>());
    line->score = engine::Ref<engine::ui::Text>(Node("Score", go->GetTransform())->AddComponent<engine::ui::Text>());
    line->detailMark = engine::Ref<engine::GameObject>(Node("DetailMark", go->GetTransform(), {40, 40}));
    go->AddComponent<engine::ui::Image>();
    go->AddComponent<engine::ui::Button>()->onClick += engine::Delegate<void()>(line, &ProsperityInfo::OnMarkClick);
    return line;
}

// Lines are pooled and may have shown something else before, so both texts, the mark and the
// interactable flag are set on each call. Without an OnDetail action the mark is hidden and the
// line does not react to taps.
void ProsperityInfo::Show(ProsperityInfoData value) {
    data = std::move(value);
    if (auto* t = title.Get()) t->text = data.Title;
    if (auto* t = score.Get()) t->text = data.Score;
    const bool more = static_cast<bool>(data.OnDetail);
    if (auto* mark = detailMark.Get()) mark->SetActive(more);
    if (auto* group = canvasGroup.Get()) group->interactable = more;
}

void ProsperityInfo::OnMarkClick() {
    if (data.OnDetail) data.OnDetail();
}

namespace {
// The pool is created on the first call and kept, so an itemTemplate passed later has no effect.
// Callers index the result up to count.
std::vector<ProsperityInfo*> TakeLines(std::optional<UiItemPool<ProsperityInfo>>& pool, const std::string& itemTemplate,
                                       engine::Transform* parent, size_t count) {
    if (!pool) pool.emplace(itemTemplate, [](engine::Transform* p) { return ProsperityInfo::Build(p); });
    return pool->TakeMany(count, parent);
}
}  // namespace

// ---- detail dialog

void ProsperityDetailDialog::RegisterTemplate() {
    if (engine::Template::IsRegistered(kTemplate)) return;
    engine::Template::Register(kTemplate, [](engine::GameObject& root) {
        root.GetOrAddComponent<engine::ui::RectTransform>()->sizeDelta = {840, 1480};
        auto* d = root.AddComponent<ProsperityDetailDialog>();
        engine::Transform* t = root.GetTransform();
        auto* stage = Node("Stage", t, {120, 120});
        auto* item = stage->AddComponent<StageDisplayItem>();
        item->stageIcon = engine::Ref<engine::ui::Image>(stage->AddComponent<engine::ui::Image>());
        d->stageDisplayItem = engine::Ref<StageDisplayItem>(item);
        d->stageScoreText = engine::Ref<engine::ui::Text>(Node("StageScore", t)->AddComponent<engine::ui::Text>());
        d->moduleDetailRoot = engine::Ref<engine::Transform>(Node("Modules", t, {760, 800})->GetTransform());
    });
}

// Refills the page from the current data on each showing.
void ProsperityDetailDialog::Show() {
    PhoneDialog::Show();
    const int32_t total = ProsperityLookup::GetTotalProsperity();
    if (auto* item = stageDisplayItem.Get()) {
        const auto* stage = ProsperityLookup::GetStage(total);
        // This shared pointer points to the stage but shares ownership of the whole configuration,
        // so the stage stays valid for as long as the item holds it.
        item->SetStage(stage ? std::shared_ptr<const StageDisplay::StageCfg>(ProsperityLookup::GetConfig(), stage) : nullptr);
    }
    if (auto* t = stageScoreText.Get()) t->text = std::to_string(total);
    auto config = ProsperityLookup::GetConfig();
    const size_t count = config ? config->moduleListCfg.size() : 0;
    // Without a module root the lines go directly under the dialog.
    engine::Transform* parent = moduleDetailRoot ? moduleDetailRoot.Get() : GetTransform();
    lines_ = TakeLines(pool, infoItemPre, parent, count);
    for (size_t i = 0; i < count; ++i) {
        std::shared_ptr<ModuleProsperityCfg> cfg = config->moduleListCfg[i];
        ProsperityInfoData line;
        // A null configuration still gets its line, shown blank, so the pooled lines keep matching
        // the list by index.
        if (cfg) {
            line.Title = engine::Localization::Get(cfg->titleAsset);
            if (auto module = ModuleOf(cfg->moduleId)) line.Score = std::to_string(module->prosperity.Value());
            // Module types without an opener get no action, which makes their line plain text. The
            // action keeps its own share of the configuration, so it can run after this loop has
            // ended.
            const auto& openers = ModuleProsperityDialog::Openers();
            if (auto it = openers.find(cfg->moduleId); it != openers.end())
                line.OnDetail = [open = it->second, cfg] { open(cfg); };
        }
        lines_[i]->Show(std::move(line));
    }
}

// ---- module dialog

const std::map<ModuleProsperityType, ModuleProsperityDialog::Opener>& ModuleProsperityDialog::Openers() {
    static const std::map<ModuleProsperityType, Opener> openers{{ModuleProsperityType::Animal, &ModuleProsperityDialog::Open}};
    return openers;
}

void ModuleProsperityDialog::Open(const std::shared_ptr<ModuleProsperityCfg>& cfg) {
    RegisterTemplate();
    auto context = std::make_shared<ModuleProsperityDialogContext>();
    context->Cfg = cfg;
    PhoneService::Instance().dialogStack.ShowWithContext("ModuleProsperityDialog", context,
                                                         static_cast<int32_t>(DialogShowOption::kToast));
}

void ModuleProsperityDialog::RegisterTemplate() {
    // Stands before the check on the dialog's own template, so the animal view gets registered
    // even when the dialog already is. Show instantiates a view only if its template is
    // registered.
    ModuleProsperityViewAnimal::RegisterTemplate();
    if (engine::Template::IsRegistered(kTemplate)) return;
    engine::Template::Register(kTemplate, [](engine::GameObject& root) {
        root.GetOrAddComponent<engine::ui::RectTransform>()->sizeDelta = {840, 1480};
        auto* d = root.AddComponent<ModuleProsperityDialog>();
        d->viewRoot = engine::Ref<engine::Transform>(Node("ViewRoot", root.GetTransform(), {840, 1480})->GetTransform());
        d->viewDict[ModuleProsperityType::Animal] = ModuleProsperityViewAnimal::kTemplate;
    });
}

void ModuleProsperityDialog::ShowWithContext(std::shared_ptr<DialogContext> context) {
    // The typed context is stored before the base class takes over, so that it is in place when
    // Show reads it, and before the pointer is moved away. A context of another type gives null,
    // and Show then leaves the dialog without a view.
    dialogContext = std::dynamic_pointer_cast<ModuleProsperityDialogContext>(context);
    PhoneDialog::ShowWithContext(std::move(context));
}

// Creates the view for the context's module type. A missing configuration, an unknown type or an
// unregistered template ends it early, leaving the dialog open without a view.
void ModuleProsperityDialog::Show() {
    PhoneDialog::Show();
    if (!dialogContext || !dialogContext->Cfg) return;
    auto it = viewDict.find(dialogContext->Cfg->moduleId);
    if (it == viewDict.end() || !engine::Template::IsRegistered(it->second)) return;  // an empty dialog
    engine::GameObject* go = engine::Instantiate(it->second, viewRoot ? viewRoot.Get() : GetTransform());
    auto* shown = go ? go->GetComponent<ModuleProsperityView>() : nullptr;
    // The template was instantiated but carries no module view, so the new object is destroyed
    // again and does not linger in the dialog.
    if (!shown) {
        engine::Log::Warning("ModuleProsperityDialog: \"" + it->second + "\" is not a module view");
        if (go) engine::Destroy(go);
        return;
    }
    view = engine::Ref<ModuleProsperityView>(shown);
    // The view keeps this callback, so it holds a Ref to the dialog and does nothing once the
    // dialog is gone.
    engine::Ref<ModuleProsperityDialog> self(this);
    shown->Init(*dialogContext->Cfg, [self] {
        if (self) self->Close();
    });
}

// ---- animal module view

void ModuleProsperityViewAnimal::RegisterTemplate() {
    if (engine::Template::IsRegistered(kTemplate)) return;
    engine::Template::Register(kTemplate, [](engine::GameObject& root) {
        root.GetOrAddComponent<engine::ui::RectTransform>()->sizeDelta = {840, 1480};
        auto* v = root.AddComponent<ModuleProsperityViewAnimal>();
        v->totalProsperityInfo = engine::Ref<ProsperityInfo>(ProsperityInfo::Build(root.GetTransform()));
        v->variousRoot = engine::Ref<engine::Transform>(Node("Various", root.GetTransform(), {760, 1000})->GetTransform());
        auto* close = Node("Close", root.GetTransform(), {80, 80});
        close->AddComponent<engine::ui::Image>();
        close->AddComponent<engine::ui::Button>()->onClick += engine::Delegate<void()>(v, &ModuleProsperityViewAnimal::OnClickClose);
    });
}

// Fills the view with the module's total and one line per animal kind.
void ModuleProsperityViewAnimal::Init(const ModuleProsperityCfg& cfg, std::function<void()> close) {
    // Stored before the early return below, so the close button works even when the player has no
    // data for this module.
    onClose = std::move(close);
    auto module = ModuleOf(cfg.moduleId);
    if (!module) return;
    if (auto* total = totalProsperityInfo.Get())
        total->Show({engine::Localization::Get("label_ui_islander_prosperity"), std::to_string(module->prosperity.Value()), {}});
    // Copied out and sorted by key, so the order of the lines does not depend on the map's own:
    // keys 7 and 3 are shown as 3, then 7.
    std::vector<std::pair<int32_t, int32_t>> entries(module->prosperityMap.begin(), module->prosperityMap.end());
    std::sort(entries.begin(), entries.end());
    kinds_ = TakeLines(pool, variousItemPre, variousRoot ? variousRoot.Get() : GetTransform(), entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        const auto [key, value] = entries[i];
        ProsperityInfoData line;
        line.Score = std::to_string(value);
        // A key without a compendium entry keeps its score and is shown with an empty title.
        if (auto kind = AnimalQuery::TryGetCompendium(key))
            line.Title = engine::Format(engine::Localization::Get("label_ui_islander_stars"), ItemAssets::Name(kind->modelId), kind->maxStar);
        kinds_[i]->Show(std::move(line));
    }
}

void ModuleProsperityViewAnimal::OnClickClose() {
    if (onClose) onClose();
}
