// Photo target boxes on a camera looking down +z: coverage of the viewfinder, the show window,
// the camera sound once per appearance, capture by the bird's centre; the capture block kept
// inside the screen.
#include <gtest/gtest.h>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Player.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/ScreenCapture.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/birds/HomelandBird.h"
#include "game/photo/PhotoTargetBoxes.h"
#include "game/survival/SceneCameraManager.h"
#include "game/birds/ui/BirdView.h"
#include "game/harvestbattle/ui/SelectGridBox.h"

namespace {

// The fixture puts a bird five units down the z axis from a camera, with a sphere of radius 0.3 as
// its body, on a screen of 1080 by 1920. Boxes live in static state behind PhotoTargetBoxes, so
// the viewfinder and the boxes carry over from call to call until something replaces them. The
// tests either write a box's screenRect by hand and call UpdateBox, which judges that rectangle
// against the viewfinder, or go through RefreshBox as a running frame does. GetCapturedBoxes then
// picks the boxes that end up in the photo.
class PhotoBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        clock = std::make_shared<engine::ManualClock>();
        frames = std::make_unique<engine::Player>(clock);
        engine::Screen::SetResolution(1080, 1920);
        auto* rig = engine::GameObject::Create("Rig");
        auto* manager = rig->AddComponent<SceneCameraManager>();
        camera = engine::GameObject::Create("Cam")->AddComponent<engine::Camera>();
        manager->worldCamera = engine::Ref<engine::Camera>(camera);
        auto* go = engine::GameObject::Create("Bird");
        go->GetTransform()->SetPosition({0, 0, 5});
        view = go->AddComponent<BirdView>();
        view->meshCenter = go->AddComponent<engine::SphereCollider>();
        view->meshCenter->isTrigger = true;
        view->meshCenter->radius = 0.3f;
        bird.View = engine::Ref<BirdView>(view);
        parent = engine::GameObject::Create("Dialog")->GetTransform();
        // A viewfinder of 1000 by 1000 has an area of 1,000,000, so a box of 500 by 500 covers
        // 0.25 of it.
        PhotoTargetBoxes::SetViewfinder({0, 0, 1000, 1000});
    }
    void TearDown() override {
        // The boxes are static and were made for the address of this fixture's bird, so they have
        // to go before the fixture does.
        PhotoTargetBoxes::DestroyAll();
        frames.reset();
    }
    std::shared_ptr<engine::ManualClock> clock;
    std::unique_ptr<engine::Player> frames;
    engine::Camera* camera = nullptr;
    BirdView* view = nullptr;
    Bird bird;
    engine::Transform* parent = nullptr;
};

// Coverage is the part of the box inside the viewfinder divided by the viewfinder's area. A box
// shows inside a window of coverage: 0.05 and 0.2 show, while 0.01 is too little and 0.25 too
// much. For the overlap case the rectangle runs from x -100 to 100, so 100 by 500 counts, and
// 50,000 / 1,000,000 gives 0.05. A viewfinder without width gives 0 instead of a division by zero.
TEST_F(PhotoBoxTest, CoverageDecidesWhetherABoxShows) {
    TargetBox* box = PhotoTargetBoxes::CreateBox(&bird, parent, false);
    ASSERT_NE(box, nullptr);
    const struct {
        const char* name;
        engine::Rect rect;
        engine::Rect finder;
        float coverage;
        bool shown;
    } cases[] = {
        {"a quarter", {0, 0, 500, 500}, {0, 0, 1000, 1000}, 0.25f, false},
        {"exactly a fifth", {0, 0, 400, 500}, {0, 0, 1000, 1000}, 0.2f, true},
        {"overlap only", {-100, 0, 200, 500}, {0, 0, 1000, 1000}, 0.05f, true},
        {"one percent", {0, 0, 100, 100}, {0, 0, 1000, 1000}, 0.01f, false},
        {"outside", {2000, 0, 100, 100}, {0, 0, 1000, 1000}, 0.0f, false},
        {"no viewfinder area", {0, 0, 100, 100}, {0, 0, 0, 1000}, 0.0f, false},
    };
    // One box goes through all the cases, so hiding and showing again are both exercised on the
    // same view.
    for (const auto& c : cases) {
        PhotoTargetBoxes::SetViewfinder(c.finder);
        box->screenRect = c.rect;
        EXPECT_NEAR(PhotoTargetBoxes::GetCoverage(*box), c.coverage, 1e-6f) << c.name;
        PhotoTargetBoxes::UpdateBox(box, parent);
        EXPECT_EQ(box->shown, c.shown) << c.name;
        EXPECT_EQ(box->view->GetGameObject()->ActiveSelf(), c.shown) << c.name;
    }
    // A forced box shows whatever it covers and reports 0.037.
    box->forced = true;
    // Unforced, this rectangle would cover 0.81 of the usual viewfinder and stay hidden.
    box->screenRect = {0, 0, 900, 900};
    EXPECT_FLOAT_EQ(PhotoTargetBoxes::GetCoverage(*box), 0.037f);
    PhotoTargetBoxes::UpdateBox(box, parent);
    EXPECT_TRUE(box->shown);
    std::vector<TargetBox*> captured;
    // The last case left a viewfinder of no width, which cannot hold the bird's centre, so a
    // forced box is captured without the centre test.
    PhotoTargetBoxes::GetCapturedBoxes(captured);
    EXPECT_EQ(captured.size(), 1u);
}

// A new appearance starts when the box comes back into the coverage window, not when its view is
// switched on again. HideAll runs before each update, yet three updates in a row inside the window
// count as one appearance.
TEST_F(PhotoBoxTest, TheCameraSoundPlaysOncePerAppearance) {
    // Taken before the box is made, so a sound played during creation counts towards the two.
    const int before = PhotoTargetBoxes::CameraOnPlays();
    TargetBox* box = PhotoTargetBoxes::CreateBox(&bird, parent, false);
    // The first rectangle covers 0.09 and lies in the window, the second covers 0.81 and lies
    // outside. The run in, in, in, out, in therefore has two appearances.
    const engine::Rect in{0, 0, 300, 300}, out{0, 0, 900, 900};
    for (const engine::Rect& r : {in, in, in, out, in}) {
        box->screenRect = r;
        PhotoTargetBoxes::HideAll();
        PhotoTargetBoxes::UpdateBox(box, parent);
    }
    EXPECT_EQ(PhotoTargetBoxes::CameraOnPlays() - before, 2);
}

// Here the box is dropped by not being refreshed. HideStale ends its appearance, unlike HideAll,
// so the sound plays again on return: the fifth pass adds one play, the sixth none.
TEST_F(PhotoBoxTest, ABoxNotRefreshedInAFrameHidesAndShowsAgainAsANewAppearance) {
    PhotoTargetBoxes::SetViewfinder({0, 0, 1080, 1920});
    TargetBox* box = PhotoTargetBoxes::CreateBox(&bird, parent, false);
    ASSERT_TRUE(box->shown);
    // Read after creation, because the box already shows by then and that appearance is not part
    // of the count.
    int plays = PhotoTargetBoxes::CameraOnPlays();
    const struct {
        bool inView;
        bool active;
        int newPlays;
    } frames[] = {{true, true, 0}, {true, true, 0}, {false, false, 0}, {false, false, 0}, {true, true, 1}, {true, true, 0}};
    for (size_t i = 0; i < std::size(frames); ++i) {
        // The order matters: BeginFrame opens the round, RefreshBox marks the boxes still in view,
        // and HideStale hides those left unmarked. A refresh after HideStale would come too late
        // for its frame.
        PhotoTargetBoxes::BeginFrame();
        if (frames[i].inView) PhotoTargetBoxes::RefreshBox(box, parent);
        PhotoTargetBoxes::HideStale();
        EXPECT_EQ(box->view->GetGameObject()->ActiveSelf(), frames[i].active) << i;
        EXPECT_EQ(box->shown, frames[i].active) << i;
        EXPECT_EQ(PhotoTargetBoxes::CameraOnPlays() - plays, frames[i].newPlays) << i;
        plays = PhotoTargetBoxes::CameraOnPlays();
    }
}

TEST_F(PhotoBoxTest, ABoxIsCapturedOnlyWithItsBirdsCentreInTheViewfinder) {
    PhotoTargetBoxes::SetViewfinder({0, 0, 1080, 1920});
    TargetBox* box = PhotoTargetBoxes::CreateBox(&bird, parent, false);
    ASSERT_TRUE(box->shown);  // the sphere fills part of the screen
    std::vector<TargetBox*> captured;
    PhotoTargetBoxes::GetCapturedBoxes(captured);
    EXPECT_EQ(captured.size(), 1u);
    // The viewfinder on the left half: the box still overlaps it, the centre (540, 960) does not lie inside.
    PhotoTargetBoxes::SetViewfinder({0, 0, 540, 1920});
    // The box spans x 400 to 700, so 140 by 300 of it lies in the left half. That is 42,000 /
    // 1,036,800, about 0.04, which is still enough to show.
    box->screenRect = {400, 800, 300, 300};
    PhotoTargetBoxes::UpdateBox(box, parent);
    ASSERT_TRUE(box->shown);
    // The vector still holds the box from the first call. It comes back empty, so the call
    // replaces the contents and does not append.
    PhotoTargetBoxes::GetCapturedBoxes(captured);
    EXPECT_TRUE(captured.empty());
    // Being passed over for the centre also hides the box, although its coverage alone kept it
    // showing a moment ago.
    EXPECT_FALSE(box->shown);
    // The box's own view gone (its dialog closed): the box goes, a new one can be made.
    engine::DestroyImmediate(box->view->GetGameObject());
    // False means the box has been removed, so the pointer must not be used afterwards; the test
    // fetches a new one from CreateBox.
    EXPECT_FALSE(PhotoTargetBoxes::RefreshBox(box, parent));
    EXPECT_EQ(PhotoTargetBoxes::FindBox(&bird), nullptr);
    box = PhotoTargetBoxes::CreateBox(&bird, parent, false);
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(PhotoTargetBoxes::RefreshBox(box, parent));
    // The bird gone: its box goes at the next refresh.
    engine::DestroyImmediate(view->GetGameObject());
    EXPECT_FALSE(PhotoTargetBoxes::RefreshBox(box, parent));
    EXPECT_TRUE(PhotoTargetBoxes::Boxes().empty());
}

// The origin is first brought onto the screen, then the size is cut to what is left from there: at
// (1000, 1900) that leaves 1080 - 1000 = 80 by 1920 - 1900 = 20. A negative origin moves to 0 and
// the size stays 100, so the block shifts and does not shrink.
TEST(ScreenCaptureBlock, TheBlockStaysInsideTheScreenAndIsAtLeastOnePixel) {
    const struct {
        engine::Rect rect;
        engine::Rect block;
    } cases[] = {
        {{100, 200, 300, 400}, {100, 200, 300, 400}},
        {{1080, 0, 50, 50}, {1079, 0, 1, 50}},   // at the right edge: one column
        {{1000, 1900, 500, 500}, {1000, 1900, 80, 20}},
        {{10, 10, 0, 0}, {10, 10, 1, 1}},
        {{-50, -50, 100, 100}, {0, 0, 100, 100}},
    };
    for (const auto& c : cases) {
        const engine::Rect b = engine::ScreenCapture::ClampToScreen(c.rect, 1080, 1920);
        EXPECT_EQ(b.x, c.block.x);
        EXPECT_EQ(b.y, c.block.y);
        EXPECT_EQ(b.width, c.block.width);
        EXPECT_EQ(b.height, c.block.height);
    }
    engine::Texture2D screen(4, 3);
    // The 4 by 3 texture has 48 bytes, so each byte gets a value of its own and a block read from
    // the wrong place shows up.
    for (size_t i = 0; i < screen.pixels().size(); ++i) screen.pixels()[i] = static_cast<uint8_t>(i);
    // From (3, 1) only one column and two rows remain, so the 5 by 5 request is cut to 1 by 2. Its
    // first byte is number (1 * 4 + 3) * 4 = 28, at four bytes a pixel.
    auto block = engine::ScreenCapture::CopyBlock(screen, 3, 1, 5, 5);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->width(), 1);
    EXPECT_EQ(block->height(), 2);
    EXPECT_EQ(block->pixels()[0], screen.pixels()[(1 * 4 + 3) * 4]);
}

}  // namespace

namespace {

// The frame at the point with the rectangle's size, the name under it (as wide as the name + 50
// once named), the price over it.
TEST(SelectGridBoxTest, PlacesTheFrameAndSizesTheLabels) {
    // Instantiate finds the prefab by its template name, so the template has to be registered
    // first.
    SelectGridBox::RegisterTemplate();
    engine::GameObject* go = engine::Instantiate(SelectGridBox::kTemplate, nullptr);
    ASSERT_NE(go, nullptr);
    auto* box = go->GetComponent<SelectGridBox>();
    ASSERT_TRUE(box && box->selectTrans && box->birdName && box->price && box->nameParent && box->priceParent);
    const float advance = box->birdName->CharacterAdvance();
    // The rectangle gives only its size; its own position of 999 is ignored in favour of the
    // point. The labels sit half a width to the right, so 100 + 200 / 2 = 200, and the price is
    // raised by the height to 300 + 80 = 380.
    const struct {
        engine::Rect rect;
        const char* name;
        float labelX, nameWidth;
    } cases[] = {
        {{999, 999, 200, 80}, "Robin", 200, 5 * advance + 50},
        {{0, 0, 0, 30}, "", 100, 50},  // no width: both labels at the frame's x
    };
    for (const auto& c : cases) {
        box->nameParent->sizeDelta.y = 24;
        box->Place({100, 300}, c.rect);
        EXPECT_EQ(box->selectTrans->anchoredPosition, (engine::Vector2{100, 300}));
        EXPECT_EQ(box->selectTrans->sizeDelta, (engine::Vector2{c.rect.width, c.rect.height}));
        EXPECT_FLOAT_EQ(box->nameParent->sizeDelta.x, c.rect.width);
        EXPECT_FLOAT_EQ(box->nameParent->sizeDelta.y, 24);  // its height kept
        EXPECT_EQ(box->nameParent->anchoredPosition, (engine::Vector2{c.labelX, 300}));
        EXPECT_EQ(box->priceParent->anchoredPosition, (engine::Vector2{c.labelX, 300 + c.rect.height}));
        // SetName comes after Place because both write the name label's width: Place sets the
        // frame's width and SetName replaces it with the text's width plus 50. An empty name
        // leaves just the 50.
        box->SetName(c.name);
        EXPECT_EQ(box->birdName->text, c.name);
        EXPECT_FLOAT_EQ(box->nameParent->sizeDelta.x, c.nameWidth) << c.name;
    }
    box->SetPrice(250);
    EXPECT_EQ(box->price->text, "250");
    engine::DestroyImmediate(go);
}

}  // namespace
