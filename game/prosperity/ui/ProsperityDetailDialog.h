#pragma once
// The phone's prosperity breakdown: the stage of the total and one line per game module, and the
// module dialog that breaks one module down further (only the animal module has a view: its
// prosperity per animal kind). Both read the data once when shown.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/app/UiItemPool.h"
#include "game/phone/PhoneDialog.h"

namespace engine::ui {
class CanvasGroup;
class Text;
}  // namespace engine::ui
namespace Core::Model::Prosperity {
struct ModuleProsperityCfg;
enum class ModuleProsperityType : int32_t;
}  // namespace Core::Model::Prosperity
class StageDisplayItem;

struct ProsperityInfoData {
    std::string Title;
    std::string Score;
    std::function<void()> OnDetail;  // none: no "more" mark, not clickable
};

// One line of a breakdown.
class ProsperityInfo : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Text> title, score;
    engine::Ref<engine::GameObject> detailMark;
    engine::Ref<engine::ui::CanvasGroup> canvasGroup;
    ProsperityInfoData data;

    static ProsperityInfo* Build(engine::Transform* parent);
    void Show(ProsperityInfoData value);
    void OnMarkClick();
};

class ProsperityDetailDialog : public PhoneDialog {
public:
    static constexpr const char* kTemplate = "Dialog/ProsperityDetailDialog";
    static constexpr const char* kInfoTemplate = "Common/ProsperityInfo";

    engine::Ref<StageDisplayItem> stageDisplayItem;
    engine::Ref<engine::ui::Text> stageScoreText;
    engine::Ref<engine::Transform> moduleDetailRoot;
    std::string infoItemPre = kInfoTemplate;
    std::optional<UiItemPool<ProsperityInfo>> pool;  // made on first use; lines built in code without the template

    static void RegisterTemplate();
    // The lines shown, in order.
    std::vector<ProsperityInfo*> Lines() const { return lines_; }

protected:
    void Show() override;

private:
    std::vector<ProsperityInfo*> lines_;
};

class ModuleProsperityView : public engine::Behaviour {
public:
    std::function<void()> onClose;
    virtual void Init(const ::Core::Model::Prosperity::ModuleProsperityCfg& cfg, std::function<void()> close) = 0;
};

class ModuleProsperityViewAnimal : public ModuleProsperityView {
public:
    static constexpr const char* kTemplate = "ModuleProsperityViewAnimal";
    engine::Ref<ProsperityInfo> totalProsperityInfo;
    engine::Ref<engine::Transform> variousRoot;
    std::string variousItemPre = ProsperityDetailDialog::kInfoTemplate;
    std::optional<UiItemPool<ProsperityInfo>> pool;  // made on first use; lines built in code without the template

    static void RegisterTemplate();
    void Init(const ::Core::Model::Prosperity::ModuleProsperityCfg& cfg, std::function<void()> close) override;
    void OnClickClose();
    std::vector<ProsperityInfo*> Kinds() const { return kinds_; }

private:
    std::vector<ProsperityInfo*> kinds_;
};

class ModuleProsperityDialogContext : public DialogContext {
public:
    std::shared_ptr<::Core::Model::Prosperity::ModuleProsperityCfg> Cfg;
};

class ModuleProsperityDialog : public PhoneDialog {
public:
    static constexpr const char* kTemplate = "Dialog/ModuleProsperityDialog";
    using Opener = std::function<void(const std::shared_ptr<::Core::Model::Prosperity::ModuleProsperityCfg>&)>;

    engine::Ref<engine::Transform> viewRoot;
    // The view template of each module that has one.
    std::map<::Core::Model::Prosperity::ModuleProsperityType, std::string> viewDict;
    std::shared_ptr<ModuleProsperityDialogContext> dialogContext;
    engine::Ref<ModuleProsperityView> view;

    static void RegisterTemplate();
    // The modules with a breakdown of their own: the animal module.
    static const std::map<::Core::Model::Prosperity::ModuleProsperityType, Opener>& Openers();
    // On the phone's stack as a toast.
    static void Open(const std::shared_ptr<::Core::Model::Prosperity::ModuleProsperityCfg>& cfg);

    void ShowWithContext(std::shared_ptr<DialogContext> context) override;

protected:
    void Show() override;
};
