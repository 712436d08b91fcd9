/*
 * Each test builds a loader through its chained setters, ends the chain with Start, and checks
 * what reaches the callbacks and the target image. Outcomes settled inside Start (a cached
 * picture, a bad setting, the cancelling of an earlier loader) are asserted before any frame runs;
 * downloads need RunUntil to tick the player until Finished. The loaders share process-wide caches
 * and the count of running loaders, so the fixture empties the caches before each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/webimage/WebImageLoader.h"
#include "tests/foundation/webimage/WebImageFixture.h"

using namespace Com::Vantor::EngineBase;

namespace {

class WebImageLoaderTest : public WebPictureWorld {
protected:
    void SetUp() override {
        // The base goes first because Serve and Url both dereference server_, which it creates.
        WebPictureWorld::SetUp();
        auto& cache = WebImageCacheManager::Instance();
        cache.SetMaxCacheCount(200);
        // The caches belong to a singleton and outlive the fixture. A picture left by an earlier
        // test could complete a load without the download that this test waits for.
        cache.SpriteCache().cacheQueue.clear();
        cache.TextureCache().cacheQueue.clear();
        WebImageDownloadManager::OnRuntimeMethodLoad();
        Serve("/p.png", testpics::Png(3, 3));
        image_ = engine::GameObject::Create("Avatar")->AddComponent<engine::ui::Image>();
    }
    // The width tells the pictures apart: 3 is the served one, 7 the cached one, 1 the placeholder
    // and 2 the error picture.
    static Sprite MakeSprite(int w) { return engine::CreateSprite(std::make_shared<engine::Texture2D>(w, w)); }

    engine::ui::Image* image_ = nullptr;
    std::vector<std::string> events_;
};

}  // namespace

TEST_F(WebImageLoaderTest, SecondLoaderOnATargetCancelsTheFirst) {
    auto first = WebImageLoader::Get();
    first->SetUrl(Url("/p.png"))
        .Into(image_)
        .WithCancelAction([this] { events_.push_back("cancel1"); })
        .WithEndAction([this] { events_.push_back("end1"); })
        .WithLoadedSpriteAction([this](Sprite) { events_.push_back("loaded1"); })
        .Start();
    auto second = WebImageLoader::Get();
    second->SetUrl(Url("/p.png"))
        .Into(image_)
        .WithLoadedSpriteAction([this](Sprite) { events_.push_back("loaded2"); })
        .WithEndAction([this] { events_.push_back("end2"); })
        .Start();
    // No frame has run yet, so the first loader was cancelled within the second chain itself. Its
    // end callback still fires, after the cancel callback, and only the second loader remains
    // counted.
    EXPECT_EQ(events_, (std::vector<std::string>{"cancel1", "end1"}));
    EXPECT_EQ(WebImageLoaderManager::Count(), 1u);
    ASSERT_TRUE(RunUntil([&] { return second->Finished(); }));
    // Comparing the whole list also proves that "loaded1" never arrives.
    EXPECT_EQ(events_, (std::vector<std::string>{"cancel1", "end1", "loaded2", "end2"}));
    EXPECT_EQ(WebImageLoaderManager::Count(), 0u);
    ASSERT_TRUE(engine::IsAlive(image_->sprite));
    EXPECT_EQ(image_->sprite->texture->width(), 3);
    EXPECT_EQ(second->Url(), Url("/p.png"));
}

TEST_F(WebImageLoaderTest, CachedPictureCompletesInsideStart) {
    const std::string url = Url("/cached.png");
    // The cache key is the full URL. Nothing is served at this path, so width 7 can only come from
    // the cache.
    WebImageCacheManager::Instance().CacheSprite(url, MakeSprite(7));
    bool loaded = false, late = false;
    auto loader = WebImageLoader::Get();
    loader->SetUrl(url).Into(image_).WithLoadedSpriteAction([&](Sprite) { loaded = true; }).Start();
    EXPECT_TRUE(loaded);
    EXPECT_TRUE(loader->Finished());
    // A callback added after the loader has finished is not called with the earlier result.
    loader->WithLoadedSpriteAction([&](Sprite) { late = true; });
    EXPECT_FALSE(late);
    EXPECT_EQ(image_->sprite->texture->width(), 7);
    EXPECT_EQ(server_->RequestCount(), 0u);
}

TEST_F(WebImageLoaderTest, PlaceholderShowsAtOriginAlpha) {
    Sprite loading = MakeSprite(1);
    auto loader = WebImageLoader::Get();
    loader->SetUrl(Url("/p.png")).Into(image_).SetLoadingTransparent(true, 0.8f).SetLoadingImage(loading).Start();
    // Checked before the first frame: Start itself puts the placeholder on the image. The alpha of
    // 0.8 must hold now and after the download replaces the sprite.
    EXPECT_EQ(image_->sprite, loading);
    EXPECT_FLOAT_EQ(image_->color.a, 0.8f);
    ASSERT_TRUE(RunUntil([&] { return loader->Finished(); }));
    EXPECT_NE(image_->sprite, loading);
    EXPECT_FLOAT_EQ(image_->color.a, 0.8f);
}

TEST_F(WebImageLoaderTest, ErrorsEndTheLoader) {
    struct Case {
        std::string url;
        bool target;
        std::string error;
    };
    const std::vector<Case> cases = {
        {"", true, "Url has not been set. Use 'load' function to set image url."},
        {Url("/p.png"), false, "WebLoaderType has not been set. Use 'into/download' function to set WebLoaderType."},
        {"avatar.png", true, "Url is not correct."},
    };
    Sprite errorPic = MakeSprite(2);
    for (const auto& c : cases) {
        // The image is shared by the cases. Without this reset the second case, which has no
        // target and expects nullptr, would still see the error picture of the first.
        image_->sprite = nullptr;
        std::vector<std::string> got;
        int ends = 0;
        auto loader = WebImageLoader::Get();
        loader->SetUrl(c.url).SetErrorImage(errorPic);
        if (c.target) loader->Into(image_);
        loader->WithErrorAction([&](std::string e) { got.push_back(e); }).WithEndAction([&] { ++ends; }).Start();
        // Each of these cases fails inside Start, with one error and one end callback and no frame
        // in between.
        EXPECT_EQ(got, std::vector<std::string>{c.error});
        EXPECT_EQ(ends, 1);
        EXPECT_EQ(image_->sprite, c.target ? errorPic : nullptr) << c.url;
    }
    // A failed download reports the download's error and shows the error picture.
    std::string error;
    auto failing = WebImageLoader::Get();
    failing->SetUrl(Url("/status/404")).Into(image_).SetErrorImage(errorPic)
        .WithErrorAction([&](std::string e) { error = e; }).Start();
    ASSERT_TRUE(RunUntil([&] { return failing->Finished(); }));
    // rfind with position 0 returns 0 only when the text starts with the prefix, so the rest of
    // the message is left open.
    EXPECT_EQ(error.rfind("Error while downloading the image : ", 0), 0u) << error;
    // A peer's file URL outside the cache folder is refused.
    std::string refused;
    auto foreign = WebImageLoader::Get();
    foreign->SetUrl("file:///etc/hostname").Load([](Texture) {}).WithErrorAction([&](std::string e) { refused = e; }).Start();
    ASSERT_TRUE(RunUntil([&] { return foreign->Finished(); }));
    EXPECT_NE(refused.find("refused"), std::string::npos) << refused;
}
