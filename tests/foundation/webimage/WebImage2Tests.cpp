/*
 * Drives the image element, the download manager and the cache against a local test server. A
 * request is started, the engine is run until a callback arrives, and then the request count and
 * the picture's width show whether memory, disk or the web supplied it. The cache manager is a
 * singleton, so the set-up empties its memory lists before each test.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/io/File.h"
#include "foundation/webimage/WebImage2.h"
#include "tests/foundation/webimage/WebImageFixture.h"

using namespace Com::Vantor::WebImage2;

namespace {

// Counts answers only. Two completes on one probe mean it was registered twice.
struct Probe : IWebSpriteLoading {
    int completes = 0, fails = 0;
    void OnLoadComplete(Sprite) override { ++completes; }
    void OnLoadFail() override { ++fails; }
};

class WebImage2Test : public WebPictureWorld {
protected:
    void SetUp() override {
        // Must come first: the clock and the server used below belong to the base fixture.
        WebPictureWorld::SetUp();
        auto& cache = WebImageCacheManager::Instance();
        cache.spriteCaches.clear();
        cache.textureCaches.clear();
        // The device clock reads the real time, as file times do.
        clock_->SetUnixMillis(std::chrono::duration_cast<std::chrono::milliseconds>(
                                  std::chrono::system_clock::now().time_since_epoch())
                                  .count());
        manager_ = engine::GameObject::Create("Downloads")->AddComponent<WebImageDownloadManager>();
        Serve("/face.png", testpics::Png(5, 5));
        image_ = engine::GameObject::Create("Face")->AddComponent<WebImage>();
        image_->onDownloadComplete = [this](bool ok) { calls_.push_back(ok); };
    }
    // The file name is the MD5 of the URL with no extension, and has to match the name SaveToLocal
    // uses.
    std::string CacheFile(const std::string& url) {
        return WebImageCacheManager::Instance().DownloadDir() + "/" + WebImageUtil::UGMMd5Sum(url);
    }
    // Moves the write time back, so a test can have an old file without waiting.
    void AgeFile(const std::string& path, std::chrono::hours age) {
        std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now() - age);
    }

    WebImageDownloadManager* manager_ = nullptr;
    WebImage* image_ = nullptr;
    std::vector<bool> calls_;
};

}  // namespace

TEST_F(WebImage2Test, ExpiredFilesAreFetchedAgain) {
    const std::string url = Url("/face.png");
    // Two pixels wide against five on the server, so the width alone tells the old file from a
    // fresh download.
    const std::string old = testpics::Png(2, 2);
    WebImageCacheManager::Instance().SaveToLocal(url, &old);
    // Eight days are 691200 s: past the seven-day default (604800 s) that a limit of 0 selects,
    // but within the 864000 s limit.
    AgeFile(CacheFile(url), std::chrono::hours(24 * 8));
    EXPECT_TRUE(WebImageCacheManager::Instance().IsCacheExpired(url, 0));
    EXPECT_FALSE(WebImageCacheManager::Instance().IsCacheExpired(url, 864000));

    // Read from disk for a ten-day limit: no request, the old picture.
    image_->SetWebSprite(url, nullptr, false, 864000);
    ASSERT_TRUE(RunUntil([&] { return !calls_.empty(); }));
    EXPECT_EQ(server_->RequestCount("/face.png"), 0u);
    EXPECT_EQ(image_->sprite->texture->width(), 2);
    // The default seven days: fetched again from the web and the file rewritten.
    WebImageCacheManager::Instance().spriteCaches.clear();
    // Both lists have to be emptied, or the two-pixel picture from the first half could be found
    // in memory.
    WebImageCacheManager::Instance().textureCaches.clear();
    calls_.clear();
    image_->SetWebSprite(url, nullptr, true, 0);
    ASSERT_TRUE(RunUntil([&] { return !calls_.empty(); }));
    EXPECT_EQ(server_->RequestCount("/face.png"), 1u);
    EXPECT_EQ(image_->sprite->texture->width(), 5);
    // The exact bytes are compared, so the expired file must have been replaced and not just left
    // beside a newer picture.
    EXPECT_EQ(engine::File::ReadAllText(CacheFile(url)), testpics::Png(5, 5));
}

TEST_F(WebImage2Test, RepeatRequestsAndMemoryHits) {
    const std::string url = Url("/face.png");
    image_->SetWebSprite(url);
    ASSERT_TRUE(RunUntil([&] { return !calls_.empty(); }));
    // A second element takes it from memory and keeps isInRequest: the same URL does nothing.
    auto* other = engine::GameObject::Create("Other")->AddComponent<WebImage>();
    int otherCalls = 0;
    other->onDownloadComplete = [&](bool) { ++otherCalls; };
    other->SetWebSprite(url);
    // No engine run is needed in between: a memory hit calls back inside SetWebSprite.
    EXPECT_EQ(otherCalls, 1);
    other->SetWebSprite(url);
    EXPECT_EQ(otherCalls, 1);
    // ResetData makes the element forget its request, so the same URL is answered again.
    other->ResetData();
    other->SetWebSprite(url);
    EXPECT_EQ(otherCalls, 2);
    // A forced reload while shown: served from memory again, called back.
    other->SetWebSprite(url, nullptr, true);
    EXPECT_EQ(otherCalls, 3);
    // An empty URL leaves the field and reports false.
    other->SetWebSprite("");
    EXPECT_EQ(other->url, url);
    EXPECT_EQ(otherCalls, 4);
}

TEST_F(WebImage2Test, FiftyEntriesAndDuplicateListeners) {
    auto& cache = WebImageCacheManager::Instance();
    // Adds u0 to u50. The limit is 50, so the oldest entry, u0, is dropped and u1 moves to the
    // front.
    for (int i = 0; i < 51; ++i)
        cache.CacheTexture2D("u" + std::to_string(i), std::make_shared<engine::Texture2D>(1, 1));
    EXPECT_EQ(cache.textureCaches.size(), 50u);
    EXPECT_EQ(cache.textureCaches.front().Key, "u1");

    Probe twice;
    manager_->DownLoadSpriteFile(Url("/face.png"), &twice, false, true);
    // The same listener is added twice while the download runs. Here it is not merged: one
    // request, two calls.
    manager_->DownLoadSpriteFile(Url("/face.png"), &twice, false, true);
    ASSERT_TRUE(RunUntil([&] { return twice.completes == 2; }));
    EXPECT_EQ(server_->RequestCount("/face.png"), 1u);
    auto s = cache.GetMemoryCacheSprite(Url("/face.png"), false);
    ASSERT_TRUE(engine::IsAlive(s));
    // Clamping keeps the picture's edges from sampling the opposite side when it is scaled.
    EXPECT_EQ(s->texture->wrapMode, engine::TextureWrapMode::Clamp);

    Probe refused;
    // A file URL that points outside the cache folder is answered through OnLoadFail, not left
    // without a reply.
    manager_->DownLoadSpriteFile("file:///etc/passwd", &refused, false, false);
    ASSERT_TRUE(RunUntil([&] { return refused.fails == 1; }));
}
