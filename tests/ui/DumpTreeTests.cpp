/*
 * Builds a small screen with a button, a scrolled list and two dialogs, writes it as text with
 * ui::DumpTree and compares the result with a complete expected dump. The dump holds one indented
 * tree per root, then the dialogs with their option, focus and visibility, then the visible
 * indices of each list. The fixture registers the dialog templates before a test shows them, and
 * the sizes given there explain the rectangles in the expected text.
 */
#include <gtest/gtest.h>

#include "engine/core/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/DumpTree.h"
#include "engine/ui/Text.h"
#include "tests/ui/lists/ListFixture.h"
#include "ui/dialogs/DialogUtil.h"

using namespace engine;

namespace {

class ShopDialog : public DialogBase {};
class ToastDialog : public DialogBase {};

class DumpTreeTest : public listtest::ListFixture {
protected:
    void SetUp() override {
        // The list fixture's world has to exist before dialogs are set up in it; TearDown goes the
        // other way round and destroys the dialogs first.
        ListFixture::SetUp();
        DialogUtil::ReloadDomain();
        DialogUtil::Startup(std::make_shared<DefaultDialogPipeline>());
        DialogUtil::SetActiveScene("Home");
        // ShowDialog is called without a name in this test, so the template is looked up as
        // "Dialog/" plus the class name; the two have to stay in step.
        Template::Register("Dialog/ShopDialog", [](GameObject& root) {
            auto* rt = root.AddComponent<ui::RectTransform>();
            rt->sizeDelta = {600, 400};
            root.AddComponent<ShopDialog>();
            auto* title = GameObject::Create("Title", root.GetTransform());
            title->AddComponent<ui::RectTransform>()->sizeDelta = {300, 50};
            title->AddComponent<ui::Text>()->text = "Shop";
        });
        Template::Register("Dialog/ToastDialog", [](GameObject& root) {
            root.AddComponent<ui::RectTransform>()->sizeDelta = {400, 100};
            auto* group = root.AddComponent<ui::CanvasGroup>();
            // These two values are what the dump prints as "group 0.5 passing".
            group->alpha = 0.5f;
            group->blocksRaycasts = false;
            root.AddComponent<ToastDialog>();
        });
    }
    void TearDown() override {
        DialogUtil::Destroy();
        ListFixture::TearDown();
    }
};

TEST_F(DumpTreeTest, HomeScreenWithAShopAndAToast) {
    canvas_->SetName("HomeCanvas");
    auto* play = Widget("Play", {40, 40}, {200, 80});
    auto* image = play->GetComponent<ui::Image>();
    image->sprite = std::make_shared<ui::Sprite>();
    image->sprite->name = "btn_green";
    image->sprite->size = {200, 80};
    image->color = {0.5f, 1, 1, 0.8f};
    play->AddComponent<ui::Button>()->interactable = false;
    auto* list = MakeList<listtest::TestList>({500, 250}, {0, 200});
    list->_Params.ItemPrefab = Template::Get("ListItem");
    Tick();
    list->SetItems({1, 2, 3, 4, 5});
    // Rows are 100 high and the viewport 250, so offset 120 shows the range 120 to 370, which is
    // indices 1, 2 and 3. The content's top moves from 450 to 570, which puts its lower edge at 70
    // and index 1 at 370.
    list->SetScrollOffset(120);
    DialogUtil::ShowDialog<ShopDialog>(DialogShowOption::kStack);
    DialogUtil::ShowDialog<ToastDialog>(DialogShowOption::kToast);

    // Only the interface under the canvas and the dialog container.
    std::vector<GameObject*> roots{canvas_, DialogUtil::Container("Home")};
    const std::string dump = ui::DumpTree(roots);
    // The list items appear in sibling order, not list order: the first clone showed index 0
    // before the scroll and now shows index 3 at y 170. Dialogs are centred on the 1080x1920
    // canvas, so the 600x400 shop starts at (240,760). The shop stays visible because a toast
    // takes its focus without hiding it.
    const std::string golden =
        "HomeCanvas [on] (0,0 1080x1920)\n"
        "  Play [on] (40,40 200x80) sprite btn_green color 0.5,1,1,0.8 not-interactable\n"
        "  List [on] (0,200 500x250)\n"
        "    Viewport [on] (0,200 500x250)\n"
        "      Content [on] (0,70 500x500)\n"
        "        ListItem(Clone) [on] (0,170 500x100)\n"
        "          Button [on] (0,170 500x100) sprite none\n"
        "        ListItem(Clone) [on] (0,370 500x100)\n"
        "          Button [on] (0,370 500x100) sprite none\n"
        "        ListItem(Clone) [on] (0,270 500x100)\n"
        "          Button [on] (0,270 500x100) sprite none\n"
        "DialogContainer(Home) [on]\n"
        "  Dialog/ShopDialog(Clone) [on] (240,760 600x400)\n"
        "    Title [on] (390,935 300x50) text \"Shop\"\n"
        "  Dialog/ToastDialog(Clone) [on] (340,910 400x100) group 0.5 passing\n"
        "dialogs:\n"
        "  ShopDialog kStack unfocused visible\n"
        "  ToastDialog kToast focused visible\n"
        "list List: 1 2 3\n";
    EXPECT_EQ(dump, golden) << dump;

    // Closing the toast hands the focus back; a hidden dialog reads hidden.
    DialogUtil::CloseDialog<ToastDialog>();
    // Shown with kStack instead of kToast, the same dialog now hides the shop beneath it.
    DialogUtil::ShowDialog<ToastDialog>(DialogShowOption::kStack);
    // With no roots the dialog section is still written, but there is no list section after it.
    const std::string after = ui::DumpTree({});
    EXPECT_EQ(after.substr(after.find("dialogs:")),
              "dialogs:\n"
              "  ShopDialog kStack unfocused hidden\n"
              "  ToastDialog kStack focused visible\n");
}

}  // namespace
