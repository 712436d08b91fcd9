#include "ui/dialogs/DialogUtil.h"

#include <map>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DumpTree.h"
#include "foundation/kit/ScreenKit.h"

namespace {

std::string DumpStackSection();

struct State {
    State() { engine::ui::AddDumpSection("dialogs", &DumpStackSection); }
    std::vector<engine::Ref<DialogBase>> dialogQueue;
    std::map<std::string, engine::Ref<engine::GameObject>, std::less<>> containers;
    std::shared_ptr<IDialogPipeline> pipeline = std::make_shared<DefaultDialogPipeline>();
    std::string activeScene;
    engine::Event<DialogBase*, bool> OnEventDialogStackOperation;
};

State& S() {
    static State state;
    return state;
}

bool Alive(const engine::Ref<DialogBase>& d) { return d.Get() != nullptr; }

const char* OptionName(DialogShowOption o) {
    switch (o) {
        case DialogShowOption::kStack: return "kStack";
        case DialogShowOption::kReplaceCurrent: return "kReplaceCurrent";
        case DialogShowOption::kToast: return "kToast";
        case DialogShowOption::ignoreQueue: return "ignoreQueue";
    }
    return "kReplaceCurrent";
}

// Bottom to top: class, option, focus (only the top has it), visible or hidden.
std::string DumpStackSection() {
    std::string out;
    const auto& q = S().dialogQueue;
    for (size_t i = 0; i < q.size(); ++i) {
        DialogBase* d = q[i].Get();
        if (!d) continue;
        out += "  " + std::string(kit::SimpleName(kit::DemangledName(typeid(*d)))) + " " + OptionName(d->showOption) +
               (i + 1 == q.size() ? " focused" : " unfocused") +
               (d->GetGameObject()->ActiveInHierarchy() ? " visible" : " hidden") + "\n";
    }
    return out;
}

}  // namespace

// ---- Dialog ----

engine::Event<DialogBase*>& Dialog<void>::onDialogClosed() {
    static engine::Event<DialogBase*> event;
    return event;
}

void Dialog<void>::ShowWithContext(std::shared_ptr<DialogContext> /*context*/) { Show(); }
void Dialog<void>::OnHide() { GetGameObject()->SetActive(false); }
void Dialog<void>::OnRestore() { GetGameObject()->SetActive(true); }
void Dialog<void>::Open() { DialogUtil::OpenDialog(this); }

void Dialog<void>::Close() {
    auto& closed = onDialogClosed();
    if (!closed.Empty()) closed.Invoke(this);
    DialogUtil::CloseDialog(this);
}

void Dialog<void>::Init(engine::Camera* camera) {
    auto* canvas = GetGameObject()->GetComponent<engine::ui::Canvas>();
    if (canvas && !canvas->worldCamera) canvas->worldCamera = engine::Ref<engine::Camera>(camera);
}

// ---- DefaultDialogPipeline ----

engine::Camera* DefaultDialogPipeline::GetRenderCamera() {
    if (GetUICameraFunc) return GetUICameraFunc();
    return FindUICameraByLayer("UI");
}

engine::Camera* DefaultDialogPipeline::FindUICameraByLayer(std::string_view layerName) {
    const int32_t layer = engine::LayerMask::NameToLayer(layerName);
    if (layer < 0) return nullptr;
    for (engine::Camera* c : engine::Camera::allCameras())
        if (c->GetGameObject()->Layer() == layer) return c;
    return nullptr;
}

DialogBase* DefaultDialogPipeline::LoadDialog(std::string_view dialogName) {
    const std::string path = "Dialog/" + std::string(dialogName);
    if (!engine::Template::IsRegistered(path)) return nullptr;
    engine::GameObject* go = engine::Instantiate(engine::Template::Get(path));
    if (!go) return nullptr;
    auto* dialog = go->GetComponent<DialogBase>();
    if (!dialog) {
        engine::Log::Error("dialog template without a dialog component => " + std::string(dialogName));
        engine::Destroy(go);
    }
    return dialog;
}

void DefaultDialogPipeline::OpenDialog(DialogBase* dialog) {
    if (!dialog) return;
    for (auto* c : dialog->GetGameObject()->GetComponents<engine::Component>())
        if (auto* w = dynamic_cast<IDialogOpenWidget*>(c)) {
            w->Show();
            return;
        }
}

void DefaultDialogPipeline::CloseDialog(DialogBase* dialog) {
    if (dialog && dialog->IsAlive()) engine::Destroy(dialog->GetGameObject());
}

// ---- DialogUtil ----

void DialogUtil::Startup(std::shared_ptr<IDialogPipeline> pipeline) { S().pipeline = std::move(pipeline); }
IDialogPipeline* DialogUtil::Pipeline() { return S().pipeline.get(); }
void DialogUtil::SetActiveScene(std::string scene) { S().activeScene = std::move(scene); }
const std::string& DialogUtil::ActiveScene() { return S().activeScene; }

template <class Pred>
int DialogUtil::FindIndex(Pred pred) {
    auto& q = S().dialogQueue;
    for (int i = static_cast<int>(q.size()) - 1; i >= 0; --i) {
        if (i >= static_cast<int>(q.size())) continue;
        if (!Alive(q[i])) {
            q.erase(q.begin() + i);
            continue;
        }
        if (pred(q[i].Get())) return i;
    }
    return -1;
}

DialogBase* DialogUtil::DoLoadDialog(const std::string& dialogName, DialogShowOption option) {
    IDialogPipeline* pipeline = S().pipeline.get();
    DialogBase* dialog = pipeline ? pipeline->LoadDialog(dialogName) : nullptr;
    if (!dialog || !dialog->IsAlive()) {
        engine::Log::Error("no find dialog => " + dialogName);
        return nullptr;
    }
    if (auto* scaler = dialog->GetGameObject()->GetComponent<engine::ui::CanvasScaler>()) {
        scaler->matchWidthOrHeight = ScreenKit::CalcScreenMatchType() == ScreenKit::ScreenMatchType::Height ? 1.0f : 0.0f;
        scaler->Apply();
    }
    dialog->Init(pipeline->GetRenderCamera());
    dialog->showOption = option;
    DoAddAction(dialog, option);
    return dialog;
}

void DialogUtil::DoAddAction(DialogBase* dialog, DialogShowOption option) {
    if (option == DialogShowOption::ignoreQueue || !dialog) return;
    engine::Ref<DialogBase> self(dialog);
    auto& q = S().dialogQueue;
    DialogBase* top = q.empty() ? nullptr : q.back().Get();
    if (top && top->showOption != DialogShowOption::ignoreQueue) {
        top->LoseFocus();
        if (option == DialogShowOption::kStack)
            top->OnHide();
        else if (option != DialogShowOption::kToast)
            top->Close();
    }
    if (!self) return;
    AppendToDialogQueue(dialog);
    if (!self) return;
    dialog->RestoreFocus();
    auto& listeners = S().OnEventDialogStackOperation;
    if (self && !listeners.Empty()) listeners.Invoke(dialog, true);
}

void DialogUtil::AppendToDialogQueue(DialogBase* dialog) {
    auto& q = S().dialogQueue;
    const int index = FindIndex([dialog](DialogBase* d) { return d == dialog; });
    if (index < 0) {
        q.emplace_back(dialog);
        dialog->Open();
    } else {
        q.erase(q.begin() + index);
        q.emplace_back(dialog);
        dialog->OnRestore();
    }
    if (!dialog->IsAlive()) return;
    auto& containers = S().containers;
    auto it = containers.find(S().activeScene);
    engine::GameObject* container = it != containers.end() ? it->second.Get() : nullptr;
    if (!container) {
        container = engine::GameObject::Create("DialogContainer(" + S().activeScene + ")");
        engine::DontDestroyOnLoad(container);
        containers[S().activeScene] = engine::Ref<engine::GameObject>(container);
    }
    dialog->GetTransform()->SetParent(container->GetTransform(), true);
}

DialogBase* DialogUtil::GetTopMostDialog() {
    auto& q = S().dialogQueue;
    return q.empty() ? nullptr : q.back().Get();
}

void DialogUtil::PopTopDialog() {
    if (DialogBase* top = GetTopMostDialog()) {
        engine::Ref<DialogBase> keep(top);
        top->OnRestore();
        if (keep) top->RestoreFocus();
    }
}

void DialogUtil::CloseDialog(DialogBase* dialog) {
    auto& q = S().dialogQueue;
    for (auto it = q.begin(); it != q.end(); ++it)
        if (it->Get() == dialog && dialog) {
            q.erase(it);
            break;
        }
    PopTopDialog();
    auto& listeners = S().OnEventDialogStackOperation;
    if (!listeners.Empty()) listeners.Invoke(dialog, false);
    if (IDialogPipeline* p = S().pipeline.get()) p->CloseDialog(dialog);
}

void DialogUtil::OpenDialog(DialogBase* dialog) {
    if (IDialogPipeline* p = S().pipeline.get()) p->OpenDialog(dialog);
}

void DialogUtil::CloseTopmostOfType(const std::type_info& type) {
    if (S().dialogQueue.empty()) return;
    const int index = FindIndex([&type](DialogBase* d) { return typeid(*d) == type; });
    if (index >= 0) S().dialogQueue[index]->Close();
}

bool DialogUtil::IsDialogShowing(const std::type_info& type) {
    return FindIndex([&type](DialogBase* d) { return typeid(*d) == type; }) >= 0;
}

bool DialogUtil::HasVisibleDialog() { return FindIndex([](DialogBase*) { return true; }) >= 0; }

std::vector<DialogBase*> DialogUtil::Stack() {
    std::vector<DialogBase*> out;
    for (auto& d : S().dialogQueue)
        if (DialogBase* p = d.Get()) out.push_back(p);
    return out;
}

engine::GameObject* DialogUtil::Container(std::string_view scene) {
    auto& c = S().containers;
    auto it = c.find(scene);
    return it == c.end() ? nullptr : it->second.Get();
}

void DialogUtil::HidePrevious() {
    if (engine::GameObject* c = Container(S().activeScene)) c->SetActive(false);
}

void DialogUtil::ShowPreviousDialog() {
    if (engine::GameObject* c = Container(S().activeScene)) c->SetActive(true);
    PopTopDialog();
}

void DialogUtil::CloseAll() {
    auto& q = S().dialogQueue;
    for (int i = static_cast<int>(q.size()) - 1; i >= 0; --i) {
        if (i >= static_cast<int>(q.size())) continue;
        if (DialogBase* d = q[i].Get()) d->Close();
    }
    ClearContainers();
}

void DialogUtil::ClearContainers() {
    auto containers = std::move(S().containers);
    S().containers.clear();
    for (auto& [name, go] : containers)
        if (go) engine::Destroy(go.Get());
}

void DialogUtil::Destroy() {
    S().dialogQueue.clear();
    ClearContainers();
    S().activeScene.clear();
}

void DialogUtil::ReloadDomain() {
    S().dialogQueue.clear();
    S().containers.clear();
}

bool DialogUtil::ProcessEscapeRequest() {
    auto& q = S().dialogQueue;
    if (q.empty()) return false;
    DialogBase* top = q.back().Get();
    if (top && top->HandleBackEvent() && top->Closable()) top->Close();
    return true;
}

void DialogUtil::RegisterEventDialogStackOperation(StackHandler handler) {
    S().OnEventDialogStackOperation.Add(std::move(handler));
}

void DialogUtil::UnregisterEventDialogStackOperation(StackHandler handler) {
    S().OnEventDialogStackOperation.Remove(handler);
}
