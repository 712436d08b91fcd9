/*
 * Pins down how DialogUtil runs its dialog stack: the order of calls when dialogs are shown,
 * covered, closed and restored, which of them are visible, and how the pipeline, the back key and
 * the UI camera take part. The test dialogs append each call to one shared log, and a test
 * compares the joined log and the stack's labels with expected strings. Templates differ in label,
 * so several dialogs of one class can be told apart. Tests usually clear the log right before the
 * step they look at.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Layers.h"
#include "engine/core/Template.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "ui/UiFixture.h"
#include "ui/dialogs/DialogUtil.h"

using namespace engine;

namespace {

// Held outside the dialogs so that entries outlive the objects that wrote them; SetUp clears it
// for each test.
std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}
// Separates entries with one space and gives an empty string for an empty log, which is what a
// case with log "" expects.
std::string Joined() {
    std::string out;
    for (auto& c : Calls()) out += (out.empty() ? "" : " ") + c;
    return out;
}

struct TestCtx : DialogContext {
    std::string note;
};

// Logs every virtual call as "<label>.<Call>".
class DlgA : public Dialog<TestCtx> {
public:
    // Stays "?" unless the template's builder sets it, so an unlabelled dialog stands out in the
    // log.
    std::string label = "?";
    bool closable = true;
    void Hit(const std::string& what) { Calls().push_back(label + "." + what); }
    void LoseFocus() override { Hit("LoseFocus"); }
    void RestoreFocus() override {
        // The parent shows whether the dialog hangs under its container yet.
        auto* parent = GetTransform()->Parent();
        Hit(parent ? "RestoreFocus@" + parent->GetGameObject()->Name() : "RestoreFocus");
    }
    void OnHide() override { Hit("OnHide"); Dialog::OnHide(); }
    void OnRestore() override { Hit("OnRestore"); Dialog::OnRestore(); }
    void Open() override { Hit("Open"); Dialog::Open(); }
    // The entry is written before the base runs, so whatever the base sets off comes after it:
    // closing C over B reads "C.Close B.OnRestore".
    void Close() override { Hit("Close"); Dialog::Close(); }
    bool Closable() override { return closable; }
    void ShowWithContext(std::shared_ptr<DialogContext> c) override { Hit("ShowWithContext"); Dialog::ShowWithContext(c); }

protected:
    // Tells three situations apart: "Show(x)" has a context with note x, "Show()" a context with
    // an empty note, and "Show" no context.
    void Show() override { Hit(dialogContext ? "Show(" + dialogContext->note + ")" : "Show"); }
};
// Exists to show that closing and looking up by class match the exact class: DlgSub is not taken
// for a DlgA there.
class DlgSub : public DlgA {};
// A dialog that is not a DlgA, for the case where the loaded class differs from the requested one.
class DlgOther : public DialogBase {};

// Hands back the same instance on every load (a pipeline that caches dialogs).
class CachingPipeline : public DefaultDialogPipeline {
public:
    DialogBase* cached = nullptr;
    // After the first load the name is ignored, so a test must switch to another pipeline to get a
    // second dialog.
    DialogBase* LoadDialog(std::string_view name) override {
        if (!cached) cached = DefaultDialogPipeline::LoadDialog(name);
        return cached;
    }
};

void RegisterDialog(const std::string& name, const std::string& label, bool sub = false) {
    // Captured by value, since the builder runs when a dialog is loaded, long after this function
    // has returned.
    Template::Register("Dialog/" + name, [label, sub](GameObject& root) {
        root.AddComponent<ui::RectTransform>();
        root.AddComponent<ui::Canvas>();
        root.AddComponent<ui::CanvasScaler>();
        DlgA* d = sub ? root.AddComponent<DlgSub>() : root.AddComponent<DlgA>();
        d->label = label;
    });
}

class DialogTest : public uitest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        Calls().clear();
        DialogUtil::ReloadDomain();
        DialogUtil::Startup(std::make_shared<DefaultDialogPipeline>());
        DialogUtil::SetActiveScene("CoreScene_Adventure");
        for (const char* n : {"A", "B", "C", "R", "T", "I"}) RegisterDialog(n, n);
        // Named like the class, so it is the one found when ShowDialog gets no name.
        RegisterDialog("DlgA", "Default");
        RegisterDialog("S", "S", true);
        Template::Register("Dialog/Plain", [](GameObject& root) { root.AddComponent<ui::Canvas>(); });
        Template::Register("Dialog/Other", [](GameObject& root) { root.AddComponent<DlgOther>(); });
    }
    void TearDown() override {
        // Dialogs are destroyed while the world they live in still exists.
        DialogUtil::Destroy();
        UiFixture::TearDown();
    }

public:
    // Returns null when there is no template for the name or its dialog is not a DlgA. The context
    // is always present here, so the log shows "Show()" for an empty note.
    DlgA* Show(const char* name, DialogShowOption option = DialogShowOption::kStack, std::string note = "") {
        auto ctx = std::make_shared<TestCtx>();
        ctx->note = std::move(note);
        return DialogUtil::ShowDialog<DlgA>(ctx, option, name);
    }
    static std::string StackLabels() {
        std::string out;
        // The cast holds as long as the stack contains DlgA objects and their subclasses; the test
        // that leaves a DlgOther on the stack checks the size instead.
        for (DialogBase* d : DialogUtil::Stack()) out += static_cast<DlgA*>(d)->label;
        return out;
    }
};

using Op = std::function<void(DialogTest&)>;
struct StackCase {
    const char* name;
    std::vector<const char*> setup;  // shown before the log starts, with kStack
    Op act;
    // The joined log of `act` alone, without the calls made during setup.
    const char* log;
    // The labels from the bottom of the stack to the top.
    const char* stack;
};

TEST_F(DialogTest, StackOperationsTable) {
    // Replacing first closes the current top completely, so with A and B stacked A is restored
    // before R opens and the stack ends as "AR". Option value 7 takes the same path, and with
    // nothing below A the stack ends as "R". A dialog shown with ignoreQueue gets neither Open nor
    // a focus call. CloseAll works through ordinary closes, so B and A are each restored before
    // their own turn to close.
    const std::vector<StackCase> cases = {
        {"three stacked, close the top", {"A", "B", "C"},
         [](DialogTest&) { DialogUtil::CloseDialog<DlgA>(); },
         "C.Close B.OnRestore B.RestoreFocus@DialogContainer(CoreScene_Adventure)", "AB"},
        {"toast over A", {"A"},
         [](DialogTest& t) { t.Show("T", DialogShowOption::kToast); },
         "A.LoseFocus T.Open T.RestoreFocus@DialogContainer(CoreScene_Adventure) T.ShowWithContext T.Show()", "AT"},
        {"replace current: A restored before R enters", {"A", "B"},
         [](DialogTest& t) { t.Show("R", DialogShowOption::kReplaceCurrent); },
         "B.LoseFocus B.Close A.OnRestore A.RestoreFocus@DialogContainer(CoreScene_Adventure) R.Open "
         "R.RestoreFocus@DialogContainer(CoreScene_Adventure) R.ShowWithContext R.Show()", "AR"},
        {"an unknown option value replaces", {"A"},
         [](DialogTest& t) { t.Show("R", static_cast<DialogShowOption>(7)); },
         "A.LoseFocus A.Close R.Open R.RestoreFocus@DialogContainer(CoreScene_Adventure) R.ShowWithContext R.Show()", "R"},
        {"ignoreQueue stays out of the stack", {"A"},
         [](DialogTest& t) { t.Show("I", DialogShowOption::ignoreQueue); },
         "I.ShowWithContext I.Show()", "A"},
        {"closing an ignoreQueue dialog restores the top again", {"A"},
         [](DialogTest& t) {
             DlgA* i = t.Show("I", DialogShowOption::ignoreQueue);
             // Drops the entries from showing I, leaving the effects of closing it.
             Calls().clear();
             i->Close();
         },
         "I.Close A.OnRestore A.RestoreFocus@DialogContainer(CoreScene_Adventure)", "A"},
        {"CloseDialog<T> closes the upper of two, not a subclass", {"A", "B", "S"},
         [](DialogTest&) { DialogUtil::CloseDialog<DlgA>(); },
         "B.Close S.OnRestore S.RestoreFocus@DialogContainer(CoreScene_Adventure)", "AS"},
        {"back key on a closable top", {"A", "B"},
         [](DialogTest&) { EXPECT_TRUE(DialogUtil::ProcessEscapeRequest()); },
         "B.Close A.OnRestore A.RestoreFocus@DialogContainer(CoreScene_Adventure)", "A"},
        {"back key on a top that is not closable", {"A", "B"},
         [](DialogTest&) {
             static_cast<DlgA*>(DialogUtil::GetTopMostDialog())->closable = false;
             // The request counts as handled although nothing closes, so the caller does not act
             // on the back key itself.
             EXPECT_TRUE(DialogUtil::ProcessEscapeRequest());
         },
         "", "AB"},
        {"CloseAll from the top down", {"A", "B", "C"},
         [](DialogTest&) { DialogUtil::CloseAll(); },
         "C.Close B.OnRestore B.RestoreFocus@DialogContainer(CoreScene_Adventure) B.Close A.OnRestore "
         "A.RestoreFocus@DialogContainer(CoreScene_Adventure) A.Close",
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty stack. Destroy also clears the active scene's name, so it
        // is set again before anything is shown, and the Tick lets pending destruction finish.
        DialogUtil::Destroy();
        DialogUtil::SetActiveScene("CoreScene_Adventure");
        Tick();
        for (const char* s : c.setup) ASSERT_NE(Show(s), nullptr);
        Calls().clear();
        c.act(*this);
        EXPECT_EQ(Joined(), c.log);
        EXPECT_EQ(StackLabels(), c.stack);
        Tick();  // deferred destruction
        // Checked a second time because closed objects go away a frame later, and that must not
        // change the stack.
        EXPECT_EQ(StackLabels(), c.stack);
    }
}

TEST_F(DialogTest, StackedDialogsAreHiddenAndTheRestoredOneShown) {
    DlgA* a = Show("A");
    DlgA* b = Show("B");
    DlgA* c = Show("C");
    EXPECT_FALSE(a->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(b->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(c->GetGameObject()->ActiveSelf());
    // Closing the top shows just the dialog directly beneath it; A stays hidden until B closes
    // too.
    c->Close();
    EXPECT_TRUE(b->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(a->GetGameObject()->ActiveSelf());
    Tick();
    EXPECT_TRUE(DialogUtil::HasVisibleDialog());
    DialogUtil::CloseAll();
    EXPECT_FALSE(DialogUtil::HasVisibleDialog());
    // The container can no longer be looked up right after CloseAll, without waiting for a frame.
    EXPECT_EQ(DialogUtil::Container("CoreScene_Adventure"), nullptr);
}

TEST_F(DialogTest, NewDialogOrderAndCloseAction) {
    std::vector<std::string> stackOps;
    // Kept in a variable because the same handler is passed again to unregister it at the end.
    DialogUtil::StackHandler h([&](DialogBase* d, bool pushed) {
        Calls().push_back(static_cast<DlgA*>(d)->label + (pushed ? ".pushed" : ".popped"));
    });
    DialogUtil::RegisterEventDialogStackOperation(h);
    auto ctx = std::make_shared<TestCtx>();
    ctx->note = "x";
    ctx->onCloseAction = [] { Calls().push_back("onCloseAction"); };
    DlgA* a = DialogUtil::ShowDialog<DlgA>(ctx, DialogShowOption::kStack, "A");
    ASSERT_NE(a, nullptr);
    // The push is announced once the dialog is open and focused but before it receives its
    // context. On closing, the pop is announced before the context's close action runs.
    EXPECT_EQ(Joined(), "A.Open A.RestoreFocus@DialogContainer(CoreScene_Adventure) A.pushed A.ShowWithContext A.Show(x)");
    Calls().clear();
    a->Close();
    EXPECT_EQ(Joined(), "A.Close A.popped onCloseAction");
    DialogUtil::UnregisterEventDialogStackOperation(h);
}

TEST_F(DialogTest, NameDefaultsToTheClassName) {
    // A null context is allowed: the dialog is still shown and its dialogContext stays null.
    DlgA* d = DialogUtil::ShowDialog<DlgA>(nullptr);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->label, "Default");
    EXPECT_EQ(d->dialogContext, nullptr);
}

TEST_F(DialogTest, MissingTemplateAndWrongClassAreLogged) {
    Show("A");
    LogCapture log;
    // A failed load must leave the current top as it was, still stacked and still active.
    EXPECT_EQ(Show("Nope"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no find dialog => Nope"));
    EXPECT_EQ(StackLabels(), "A");
    EXPECT_TRUE(DialogUtil::GetTopMostDialog()->GetGameObject()->ActiveSelf());
    log.Clear();
    // This template does hold a dialog, so loading and stacking succeed; the caller gets null
    // because the result is not a DlgA.
    EXPECT_EQ(Show("Other"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "engine log -> no find dialog => Other"));
    // The loaded dialog of the wrong class stays where the stack put it.
    EXPECT_EQ(DialogUtil::Stack().size(), 2u);
    // Two negatives: this expects that A still counts as showing, even with the other dialog above
    // it.
    EXPECT_FALSE(DialogUtil::IsDialogShowing<DlgA>() == false);
}

TEST_F(DialogTest, LoadedInstanceAlreadyStackedMovesUpWithRestore) {
    auto pipeline = std::make_shared<CachingPipeline>();
    // The caching pipeline would return A for any name, so the default one is put in while B
    // loads. When the caching one comes back, its A is already on the stack. It is moved to the
    // top rather than added twice, and gets OnRestore instead of Open.
    DialogUtil::Startup(pipeline);
    DlgA* a = Show("A");
    DialogUtil::Startup(std::make_shared<DefaultDialogPipeline>());
    Show("B");
    DialogUtil::Startup(pipeline);
    Calls().clear();
    EXPECT_EQ(Show("A"), a);
    EXPECT_EQ(Joined(), "B.LoseFocus B.OnHide A.OnRestore A.RestoreFocus@DialogContainer(CoreScene_Adventure) "
                        "A.ShowWithContext A.Show()");
    EXPECT_EQ(StackLabels(), "BA");
}

TEST_F(DialogTest, DestroyThenEmptySceneContainer) {
    Show("A");
    // Destroy clears the scene name as well, so the next dialog gets a container with nothing
    // between the brackets.
    DialogUtil::Destroy();
    EXPECT_FALSE(DialogUtil::HasVisibleDialog());
    Tick();
    DlgA* b = Show("B");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->GetTransform()->Parent()->GetGameObject()->Name(), "DialogContainer()");
}

// False tells the caller that nothing took the key, unlike a top dialog that refuses to close.
TEST_F(DialogTest, EscapeWithEmptyStack) { EXPECT_FALSE(DialogUtil::ProcessEscapeRequest()); }

TEST_F(DialogTest, DestroyedDialogNoLongerCounts) {
    DlgA* a = Show("A");
    EXPECT_TRUE(DialogUtil::IsDialogShowing<DlgA>());
    EXPECT_FALSE(DialogUtil::IsDialogShowing<DlgSub>());
    // Destroyed behind DialogUtil's back, without Close. The queries and the back key have to
    // treat the dead entry as absent.
    DestroyImmediate(a->GetGameObject());
    EXPECT_FALSE(DialogUtil::IsDialogShowing<DlgA>());
    EXPECT_FALSE(DialogUtil::HasVisibleDialog());
    EXPECT_FALSE(DialogUtil::ProcessEscapeRequest());
}

TEST_F(DialogTest, MatchFactorFollowsTheScreenShape) {
    struct Case {
        int w, h;
        float match;
    };
    // The widths over heights are 0.5625, 0.75 and 0.45: the widest shape gets 1, and the
    // reference shape and the narrower one get 0. The resolution is set before each dialog is
    // shown, and the dialog is closed again so that the next case starts fresh.
    for (Case c : {Case{1080, 1920, 0.0f}, Case{1440, 1920, 1.0f}, Case{720, 1600, 0.0f}}) {
        Screen::SetResolution(c.w, c.h);
        DlgA* d = Show("A");
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->GetComponent<ui::CanvasScaler>()->matchWidthOrHeight, c.match) << c.w << "x" << c.h;
        d->Close();
    }
}

TEST_F(DialogTest, CanvasCameraRule) {
    LayerMask::SetLayerName(5, "UI");
    auto* camGo = GameObject::Create("UICamera");
    camGo->SetLayer(5);
    auto* cam = camGo->AddComponent<Camera>();
    // This camera is not put on layer 5, so the search by layer passes over it.
    auto* other = GameObject::Create("Other")->AddComponent<Camera>();

    // No function: the first enabled camera on the "UI" layer.
    DlgA* a = Show("A");
    EXPECT_EQ(a->GetComponent<ui::Canvas>()->worldCamera.Get(), cam);

    // The installed function wins.
    auto pipeline = std::make_shared<DefaultDialogPipeline>();
    pipeline->GetUICameraFunc = [other] { return other; };
    DialogUtil::Startup(pipeline);
    DlgA* b = Show("B");
    EXPECT_EQ(b->GetComponent<ui::Canvas>()->worldCamera.Get(), other);

    // A canvas that already has a camera keeps it.
    b->Init(cam);
    EXPECT_EQ(b->GetComponent<ui::Canvas>()->worldCamera.Get(), other);

    // No camera found: the canvas keeps none.
    pipeline->GetUICameraFunc = [] { return nullptr; };
    DlgA* c = Show("C");
    EXPECT_EQ(c->GetComponent<ui::Canvas>()->worldCamera.Get(), nullptr);
}

TEST_F(DialogTest, HideAndShowPrevious) {
    DlgA* a = Show("A");
    GameObject* container = DialogUtil::Container("CoreScene_Adventure");
    ASSERT_NE(container, nullptr);
    // Switches off the container, which hides the dialogs in it together and leaves the stack
    // alone. Showing again reactivates it and restores the top dialog.
    DialogUtil::HidePrevious();
    EXPECT_FALSE(container->ActiveSelf());
    EXPECT_FALSE(a->GetGameObject()->ActiveInHierarchy());
    Calls().clear();
    DialogUtil::ShowPreviousDialog();
    EXPECT_TRUE(a->GetGameObject()->ActiveInHierarchy());
    EXPECT_EQ(Joined(), "A.OnRestore A.RestoreFocus@DialogContainer(CoreScene_Adventure)");
}

}  // namespace
