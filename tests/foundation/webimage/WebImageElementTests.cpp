/*
 * Checks what an image element shows and reports while its picture is requested, found in memory,
 * refused or no longer wanted. An element registers with the download manager and is called back
 * later, or at once on a memory hit; its url and isInRequest decide whether a repeated call does
 * anything. The tests read the recorded callbacks together with the server's request count.
 * Destroying an element or giving it an empty URL must withdraw it before the download ends.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/webimage/WebImage.h"
#include "tests/foundation/webimage/WebImageFixture.h"

using namespace Com::Vantor::EngineBase;

namespace {

class WebImageElementTest : public WebPictureWorld {
protected:
    void SetUp() override {
        WebPictureWorld::SetUp();
        // The memory lists are shared by all tests, and a picture left over would turn an expected
        // download into a memory hit.
        auto& cache = WebImageCacheManager::Instance();
        cache.SetMaxCacheCount(200);
        cache.SpriteCache().cacheQueue.clear();
        cache.TextureCache().cacheQueue.clear();
        WebImageDownloadManager::OnRuntimeMethodLoad();
        Serve("/wide.png", testpics::Png(200, 100));
        Serve("/other.png", testpics::Png(10, 10));
        image_ = engine::GameObject::Create("Portrait")->AddComponent<WebImage>();
        // Records each result in order, so a missing, extra or wrong callback shows.
        image_->onDownloadComplete = [this](bool ok) { calls_.push_back(ok); };
    }
    // Makes a new object on each call. The tests compare pointers, so they can tell exactly which
    // sprite is shown.
    Sprite Default() {
        auto s = std::make_shared<engine::ui::Sprite>();
        s->size = {1, 1};
        return s;
    }

    WebImage* image_ = nullptr;
    std::vector<bool> calls_;
};

}  // namespace

TEST_F(WebImageElementTest, StateTable) {
    const std::string url = Url("/wide.png");
    Sprite def = Default();
    image_->SetWebSprite(url, def);
    EXPECT_TRUE(image_->isInRequest);
    // The default appears within the call, before any reply can have come.
    EXPECT_EQ(image_->sprite, def);
    image_->SetWebSprite(url, def);  // same URL while downloading: nothing
    EXPECT_TRUE(calls_.empty());
    ASSERT_TRUE(RunUntil([&] { return !calls_.empty(); }));
    EXPECT_EQ(calls_, std::vector<bool>{true});
    EXPECT_FALSE(image_->isInRequest);
    ASSERT_TRUE(engine::IsAlive(image_->sprite));
    EXPECT_EQ(image_->sprite->texture->width(), 200);
    image_->SetWebSprite(url, def);  // shown: true without a request
    EXPECT_EQ(calls_, (std::vector<bool>{true, true}));
    EXPECT_EQ(server_->RequestCount("/wide.png"), 1u);

    // A memory hit keeps isInRequest set: the same URL again does nothing.
    auto* second = engine::GameObject::Create("Second")->AddComponent<WebImage>();
    std::vector<bool> secondCalls;
    second->onDownloadComplete = [&](bool ok) { secondCalls.push_back(ok); };
    second->SetWebSprite(url, nullptr);
    EXPECT_EQ(secondCalls, std::vector<bool>{true});
    // A finished download clears this flag, but a memory hit does not, which is why the repeat
    // below is ignored.
    EXPECT_TRUE(second->isInRequest);
    second->SetWebSprite(url, nullptr);
    EXPECT_EQ(secondCalls.size(), 1u);
}

TEST_F(WebImageElementTest, EmptyUrlWhileDownloadingAndRetryAfterFailure) {
    Sprite def = Default();
    image_->SetWebSprite(Url("/other.png"), nullptr);
    image_->SetWebSprite("", def);  // withdraws, shows the default, reports false
    EXPECT_FALSE(image_->isInRequest);
    EXPECT_EQ(image_->sprite, def);
    EXPECT_EQ(calls_, std::vector<bool>{false});
    // Waits until the withdrawn download is over, because only then could it have wrongly changed
    // the element.
    RunUntil([&] { return WebImageDownloadManager::Instance()->DownloaderDict.Count() == 0; });
    EXPECT_EQ(image_->sprite, def);  // the late download changes nothing
    EXPECT_EQ(calls_.size(), 1u);

    calls_.clear();
    image_->SetWebSprite(Url("/status/500"), nullptr);
    ASSERT_TRUE(RunUntil([&] { return !calls_.empty(); }));
    EXPECT_EQ(calls_, std::vector<bool>{false});
    // A failure clears the URL. Otherwise the next call with the same URL would count as a repeat
    // and be ignored.
    EXPECT_TRUE(image_->url.empty());
    image_->SetWebSprite(Url("/status/500"), nullptr);  // the same URL again: a new request
    ASSERT_TRUE(RunUntil([&] { return calls_.size() == 2; }));
    EXPECT_EQ(server_->RequestCount("/status/500"), 2u);
}

TEST_F(WebImageElementTest, AspectFitAndNullDefaultKeepsFormerPicture) {
    Sprite former = Default();
    image_->sprite = former;
    image_->SetAspectFitWidth(true);
    // The width is kept and the height follows the picture: 200 by 100 at a width of 300 gives 300
    // * 100 / 200 = 150, replacing the 10.
    image_->GetRectTransform()->sizeDelta = {300, 10};
    image_->SetWebSprite(Url("/wide.png"), nullptr);
    EXPECT_EQ(image_->sprite, former);  // a none default leaves the former picture
    ASSERT_TRUE(RunUntil([&] { return !calls_.empty(); }));
    EXPECT_FLOAT_EQ(image_->GetRectTransform()->sizeDelta.x, 300.0f);
    EXPECT_FLOAT_EQ(image_->GetRectTransform()->sizeDelta.y, 150.0f);

    auto* raw = engine::GameObject::Create("Raw")->AddComponent<WebRawImage>();
    bool rawOk = false;
    // The raw element takes its callback with the call and not from a member.
    raw->SetWebTexture(Url("/other.png"), [&](bool ok) { rawOk = ok; }, nullptr);
    ASSERT_TRUE(RunUntil([&] { return rawOk; }));
    EXPECT_EQ(raw->texture->width(), 10);
}

TEST_F(WebImageElementTest, DestroyedElementIsWithdrawn) {
    image_->SetWebSprite(Url("/other.png"), nullptr);
    // The element is gone from here on, so only the fixture's own list is examined below.
    engine::DestroyImmediate(image_->GetGameObject());
    // The download still runs to its end, so a callback to the destroyed element would have
    // happened by then.
    ASSERT_TRUE(RunUntil([&] { return WebImageDownloadManager::Instance()->DownloaderDict.Count() == 0; }));
    EXPECT_TRUE(calls_.empty());
}
