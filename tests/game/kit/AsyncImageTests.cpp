// An image loaded by address: a newer request wins, the shown address is not loaded again, a
// missing address clears it, the picture fades in and is released with the image.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/PictureLoader.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Player.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/kit/ui/AsyncImage.h"

namespace {

class AsyncImageTest : public ::testing::Test {
protected:
    // The backend has two parts. The first queues a load with its callback instead of finishing
    // it, the second answers whether an address exists, which here means that it starts with
    // "pic/".
    void SetUp() override {
        // Loads wait until the test completes them.
        engine::PictureLoader::SetBackend(
            [this](const std::string& address, engine::PictureLoader::Done done) { pending.emplace_back(address, std::move(done)); },
            [](std::string_view address) { return address.rfind("pic/", 0) == 0; });
        auto* go = engine::GameObject::Create("Picture");
        go->AddComponent<engine::ui::RectTransform>();
        image = go->AddComponent<engine::ui::Image>();
        view = go->AddComponent<AsyncImage>();
    }
    void TearDown() override {
        // A test that destroys the object itself sets view to null, so it is not destroyed twice.
        // The object goes before the backend, whose load function captures this fixture.
        if (view) engine::DestroyImmediate(view->GetGameObject());
        engine::PictureLoader::SetBackend({});
    }
    // Completes the oldest load still waiting.
    std::shared_ptr<engine::PictureAsset> Complete() {
        // The entry leaves the queue before its callback runs, so a callback that starts another
        // load can append to the queue. The sprite is named after its address, which is what
        // Shown() compares.
        auto [address, done] = std::move(pending.front());
        pending.erase(pending.begin());
        auto asset = std::make_shared<engine::PictureAsset>();
        asset->address = address;
        asset->sprite = std::make_shared<engine::ui::Sprite>();
        asset->sprite->name = address;
        done(asset);
        return asset;
    }
    void Run(float seconds) {
        // The small margin absorbs rounding in the float sum, so 0.6 s gives 60 steps and not 61.
        for (float t = 0; t < seconds - 1e-4f; t += 0.01f) player.Tick(0.01f);
    }
    std::string Shown() const { return image->sprite ? image->sprite->name : ""; }

    engine::Player player{std::make_shared<engine::ManualClock>()};
    std::vector<std::pair<std::string, engine::PictureLoader::Done>> pending;
    engine::ui::Image* image = nullptr;
    AsyncImage* view = nullptr;
};

TEST_F(AsyncImageTest, TheLastRequestWinsAndTheEarlierPictureIsReleased) {
    view->SetImage("pic/a");
    view->SetImage("pic/b");
    // Both loads are still waiting: the second request does not take the first out of the queue,
    // so the view has to turn the late result away when it comes.
    ASSERT_EQ(pending.size(), 2u);
    auto late = Complete();  // "a" arrives after "b" was asked for
    EXPECT_TRUE(late->released);
    EXPECT_EQ(Shown(), "");
    auto b = Complete();
    EXPECT_EQ(Shown(), "pic/b");
    EXPECT_FALSE(b->released);
    EXPECT_EQ(view->heldAsset, b);
    EXPECT_EQ(image->color.a, 1.f);
}

TEST_F(AsyncImageTest, TheShownAddressIsNotLoadedAgain) {
    view->SetImage("pic/a", 0.5f);
    Complete();
    // Outlasts the 0.5 s fade, so the alpha is a settled 1. A second request that restarted the
    // fade would drop it to 0.
    Run(0.6f);
    ASSERT_EQ(image->color.a, 1.f);
    view->SetImage("pic/a", 0.5f);
    EXPECT_TRUE(pending.empty());
    EXPECT_EQ(image->color.a, 1.f);  // no flicker
    EXPECT_EQ(Shown(), "pic/a");
}

TEST_F(AsyncImageTest, MissingAddressesClearAndHide) {
    view->SetImage("pic/a");
    auto a = Complete();
    // The second path fails the backend's prefix check, so no load is queued for it.
    for (const char* path : {"", "gone/x"}) {
        SCOPED_TRACE(path);
        view->SetImage(path);
        EXPECT_TRUE(pending.empty());
        EXPECT_EQ(Shown(), "");
        EXPECT_EQ(image->color.a, 0.f);
        // The path is recorded even though nothing is shown for it.
        EXPECT_EQ(view->currentPath, path);
        EXPECT_FALSE(view->heldAsset);
    }
    EXPECT_TRUE(a->released);
    view->SetImage("pic/a");  // asked for again after a clear: loaded again
    EXPECT_EQ(pending.size(), 1u);
}

TEST_F(AsyncImageTest, AFadeStartsHiddenAndAClearStopsIt) {
    view->SetImage("pic/a", 0.4f);
    EXPECT_EQ(image->color.a, 0.f);
    Complete();
    // Half of the 0.4 s fade, so the alpha has to lie strictly between 0 and 1.
    Run(0.2f);
    EXPECT_GT(image->color.a, 0.f);
    EXPECT_LT(image->color.a, 1.f);
    view->Clear(true);
    // Long enough for the old fade to have reached 1 if the clear had left it running.
    Run(0.4f);
    EXPECT_EQ(image->color.a, 0.f);  // the fade no longer runs
    view->SetImage("pic/b", 0.f);
    EXPECT_EQ(image->color.a, 1.f);  // no fade: shown at once, even while loading
    Complete();
    EXPECT_EQ(image->color.a, 1.f);
}

TEST_F(AsyncImageTest, DestroyedItReleasesItsPictureAndIgnoresLateOnes) {
    view->SetImage("pic/a");
    auto a = Complete();
    // This load is still queued when the object is destroyed. Its callback then runs with no view
    // left and has to release the asset, as no one else will.
    view->SetImage("pic/b");
    engine::DestroyImmediate(view->GetGameObject());
    view = nullptr;
    EXPECT_TRUE(a->released);
    auto late = Complete();
    EXPECT_TRUE(late->released);
}

}  // namespace
