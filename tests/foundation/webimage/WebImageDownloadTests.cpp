/*
 * Exercises the download manager and its caches from request to answer: listeners register for a
 * URL, one download serves them, and the body is decoded, kept in memory and on disk, and handed
 * out. Failures, time-outs, redirects and disk limits are provoked through a local server and
 * through prepared files. Time-outs are measured on the engine clock, which the tests advance
 * themselves. The cache is a singleton whose limits some tests change, so the set-up restores them
 * each time.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/RuntimeInit.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/io/File.h"
#include "foundation/kit/StringKit.h"
#include "foundation/webimage/WebImage.h"
#include "foundation/webimage/WebImageDownload.h"
#include "tests/foundation/webimage/WebImageFixture.h"

using namespace Com::Vantor::EngineBase;

namespace {

// Keeps the last answer. A complete may carry a null sprite, so tests look at both the counter and
// the picture.
struct SpriteProbe : IWebSpriteLoading {
    int completes = 0, fails = 0;
    Sprite got;
    std::string error;
    void OnLoadComplete(Sprite s) override {
        ++completes;
        got = std::move(s);
    }
    void OnLoadFail(const std::string& e) override {
        ++fails;
        error = e;
    }
    bool IsEnableWebSpriteLoading() const override { return true; }
    // True after either kind of answer, so a wait also ends on the wrong one and the expectation
    // that follows reports it.
    bool Answered() const { return completes + fails > 0; }
};

// The texture counterpart, used to show that both listener kinds are served by one download.
struct TextureProbe : IWebTexture2DLoading {
    int completes = 0, fails = 0;
    Texture got;
    void OnLoadComplete(Texture t) override {
        ++completes;
        got = std::move(t);
    }
    void OnLoadFail(const std::string&) override { ++fails; }
    bool IsEnableWebTexture2DLoading() const override { return true; }
};

class WebImageDownloadTest : public WebPictureWorld {
protected:
    void SetUp() override {
        WebPictureWorld::SetUp();
        auto& cache = WebImageCacheManager::Instance();
        // These values outlive a test. Without the reset, the limits of 0, 2 or 15 set further
        // down would carry over into later tests.
        cache.SetMaxCacheCount(200);
        cache.SpriteCache().cacheQueue.clear();
        cache.TextureCache().cacheQueue.clear();
        cache.MaxDiskBytes = WebImageCacheManager::kDefaultMaxDiskBytes;
        cache.MaxDiskFiles = WebImageCacheManager::kDefaultMaxDiskFiles;
        // The manager is made by this start-up hook and not by Instance(), which gives null while
        // none exists.
        WebImageDownloadManager::OnRuntimeMethodLoad();
        manager_ = WebImageDownloadManager::Instance();
        ASSERT_NE(manager_, nullptr);
    }
    WebImageCacheManager& Cache() { return WebImageCacheManager::Instance(); }
    // Works out the path on its own, so tests can look at the file without asking the cache.
    std::string CacheFile(const std::string& url) { return Cache().DownloadDir() + "/" + StringKit::Md5Sum(url); }

    WebImageDownloadManager* manager_ = nullptr;
};

}  // namespace

TEST_F(WebImageDownloadTest, OneRequestForManyListeners) {
    const std::string png = testpics::Png(4, 2);
    Serve("/a.png", png);
    const std::string url = Url("/a.png");
    // Sized once and never grown, because the manager holds pointers to the elements until they
    // are answered.
    std::vector<SpriteProbe> probes(100);
    TextureProbe texture;
    for (auto& p : probes) manager_->DownLoadSpriteFile(url, &p, true);
    manager_->DownLoadSpriteFile(url, &probes[0], true);  // twice: called once
    manager_->DownLoadTexture2DFile(url, &texture, true);
    // Withdrawn before the engine runs, so probe 7 must stay at zero while the other 99 get one
    // call each.
    manager_->ClearSpriteCallback(&probes[7]);  // withdrawn
    ASSERT_TRUE(RunUntil([&] { return texture.completes > 0; }));
    EXPECT_EQ(server_->RequestCount("/a.png"), 1u);
    for (size_t i = 0; i < probes.size(); ++i) EXPECT_EQ(probes[i].completes, i == 7 ? 0 : 1) << i;
    ASSERT_TRUE(engine::IsAlive(probes[0].got));
    // Sprite and texture listeners share one decoded texture object, not two equal copies.
    EXPECT_EQ(probes[0].got->texture, texture.got);
    EXPECT_EQ(texture.got->width(), 4);
    EXPECT_EQ(probes[0].got->pivot.x, 0.5f);
    // A finished download leaves the dictionary; otherwise later requests for the URL would join a
    // download that is over.
    EXPECT_EQ(manager_->DownloaderDict.Count(), 0);
    // The disk file, named by the MD5 of the URL, holds the exact bytes.
    EXPECT_EQ(engine::File::ReadAllText(CacheFile(url)), png);
    EXPECT_EQ(Cache().GetLocalCacheUrl(url), "file://" + CacheFile(url));
    // A later request of the same URL starts a new download.
    SpriteProbe again;
    manager_->DownLoadSpriteFile(url, &again, true);
    ASSERT_TRUE(RunUntil([&] { return again.Answered(); }));
    // The manager goes to the web even though the picture is now cached. Looking in the cache
    // first is left to the caller.
    EXPECT_EQ(server_->RequestCount("/a.png"), 2u);
}

TEST_F(WebImageDownloadTest, MemoryCacheRules) {
    // The width serves as a tag that tells which texture a lookup returned.
    auto tex = [](int w) { return std::make_shared<engine::Texture2D>(w, 1); };
    // Cross lookups: a texture is found as a sprite (made and cached) and the reverse.
    Cache().CacheTexture2D("t", tex(3));
    Sprite s = Cache().LoadCacheSprite("t", "");
    ASSERT_TRUE(engine::IsAlive(s));
    EXPECT_EQ(s->texture->width(), 3);
    // The sprite made for the lookup was stored as well. The list was empty at set-up, so one
    // entry is exactly that sprite.
    EXPECT_EQ(Cache().SpriteCache().cacheQueue.size(), 1u);
    Cache().CacheSprite("s", engine::CreateSprite(tex(5)));
    ASSERT_TRUE(Cache().HasTexture2DCache("s"));
    EXPECT_EQ(Cache().LoadCacheTexture2D("s", "")->width(), 5);
    // Duplicates stay; the older is returned.
    Cache().CacheTexture2D("dup", tex(1));
    Cache().CacheTexture2D("dup", tex(2));
    EXPECT_EQ(Cache().LoadCacheTexture2D("dup", "")->width(), 1);
    // A destroyed picture counts as absent.
    Texture gone = tex(9);
    Cache().CacheTexture2D("gone", gone);
    // The cache still holds the pointer, so the lookup has to check that the object is alive and
    // not merely non-null.
    gone->Destroy();
    EXPECT_FALSE(Cache().HasTexture2DCache("gone"));
    // MaxCacheCount 2 evicts the first; the evicted picture is freed once nothing holds it.
    Cache().TextureCache().cacheQueue.clear();
    Cache().SetMaxCacheCount(2);
    // A weak pointer watches the texture without keeping it alive, so it can show when the last
    // owner lets go.
    std::weak_ptr<engine::Texture2D> first;
    {
        // The inner scope drops the local reference, which leaves the cache as the only owner.
        Texture t1 = tex(1);
        first = t1;
        Cache().CacheTexture2D("1", t1);
    }
    Cache().CacheTexture2D("2", tex(2));
    // With a limit of 2, the third entry pushes out "1", and its texture is freed along with it.
    Cache().CacheTexture2D("3", tex(3));
    EXPECT_EQ(Cache().TextureCache().cacheQueue.size(), 2u);
    EXPECT_EQ(Cache().TextureCache().GetMemoryCache("1"), nullptr);
    EXPECT_TRUE(first.expired());
    // A limit of 0 means no eviction: the two entries left plus five new ones make 7.
    Cache().SetMaxCacheCount(0);
    for (int i = 0; i < 5; ++i) Cache().CacheTexture2D("n" + std::to_string(i), tex(1));
    EXPECT_EQ(Cache().TextureCache().cacheQueue.size(), 7u);
}

TEST_F(WebImageDownloadTest, FirstRunWipesTheCacheOnce) {
    // This world's first manager ran already: the folder was wiped and the setting stored.
    EXPECT_EQ(engine::Prefs::Shared().GetInt("DeleteCacheDir"), 1);
    const std::string dir = Cache().DownloadDir();
    std::filesystem::create_directories(dir);
    engine::File::WriteAllText(dir + "/keep", "x");
    // The old manager must be gone before the hook runs, so that a new one starts up. The setting
    // is still 1, so the file survives.
    engine::DestroyImmediate(manager_->GetGameObject());
    WebImageDownloadManager::OnRuntimeMethodLoad();
    EXPECT_TRUE(engine::File::Exists(dir + "/keep"));
    // With the setting cleared, a new manager wipes the folder again.
    engine::Prefs::Shared().SetInt("DeleteCacheDir", 0);
    engine::DestroyImmediate(WebImageDownloadManager::Instance()->GetGameObject());
    WebImageDownloadManager::OnRuntimeMethodLoad();
    // The wipe removes the folder itself, not just its contents.
    EXPECT_FALSE(engine::Directory::Exists(dir));
    EXPECT_EQ(engine::Prefs::Shared().GetInt("DeleteCacheDir"), 1);
}

TEST_F(WebImageDownloadTest, FileUrlsReadButNeverWrittenBackOrForeign) {
    const std::string png = testpics::Png(2, 2);
    const std::string url = Url("/b.png");
    // Puts the file in the cache directly, so no web request is needed and the count can stay at
    // zero.
    Cache().SaveToLocal(url, &png);
    const std::string local = Cache().GetLocalCacheUrl(url);
    ASSERT_FALSE(local.empty());
    SpriteProbe probe;
    manager_->DownLoadSpriteFile(local, &probe, true);
    ASSERT_TRUE(RunUntil([&] { return probe.Answered(); }));
    ASSERT_EQ(probe.completes, 1);
    // The lookup is given both the web URL and the file URL under which the picture was loaded.
    EXPECT_TRUE(engine::IsAlive(Cache().LoadCacheSprite(url, local)));
    // Counts regular files: a picture saved again under the MD5 of its file URL would make two.
    size_t files = 0;
    for (auto& e : std::filesystem::directory_iterator(Cache().DownloadDir())) files += e.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 1u);  // not written back under the file URL
    EXPECT_EQ(server_->RequestCount(), 0u);
    // Another file, outside the cache folder, and other schemes are refused.
    const std::string outside = (dir_ / "secret.png").string();
    engine::File::WriteAllText(outside, png);
    // The last entry begins with the cache folder and then climbs out with "..", so comparing the
    // start of the path is not enough. The bare name has no scheme at all.
    for (const std::string& bad : {"file://" + outside, std::string("ftp://127.0.0.1/x.png"), std::string("a.png"),
                                   "file://" + Cache().DownloadDir() + "/../secret.png"}) {
        SpriteProbe refused;
        manager_->DownLoadSpriteFile(bad, &refused, true);
        ASSERT_TRUE(RunUntil([&] { return refused.Answered(); })) << bad;
        EXPECT_EQ(refused.fails, 1) << bad;
    }
}

TEST_F(WebImageDownloadTest, BadBodiesGiveNoneAndOthersGoOn) {
    const std::string png = testpics::Png(8, 8);
    Serve("/text", "this is no picture", "text/plain");
    // The reply itself succeeds, so only decoding can reveal that the picture is cut short.
    Serve("/cut.png", png.substr(0, png.size() / 2));
    const std::string jpeg = testpics::Jpeg(6, 4);
    Serve("/cut.jpg", jpeg.substr(0, jpeg.size() / 2), "image/jpeg");
    Serve("/ok.jpg", jpeg, "image/jpeg");
    SpriteProbe text, cutPng, cutJpg, ok;
    manager_->DownLoadSpriteFile(Url("/text"), &text, true);
    manager_->DownLoadSpriteFile(Url("/cut.png"), &cutPng, true);
    manager_->DownLoadSpriteFile(Url("/cut.jpg"), &cutJpg, true);
    manager_->DownLoadSpriteFile(Url("/ok.jpg"), &ok, true);
    ASSERT_TRUE(RunUntil([&] { return text.Answered() && cutPng.Answered() && cutJpg.Answered() && ok.Answered(); }));
    // A body that arrives but cannot be decoded is a complete with a null sprite. OnLoadFail is
    // kept for requests that fail.
    for (SpriteProbe* p : {&text, &cutPng, &cutJpg}) {
        EXPECT_EQ(p->completes, 1);
        EXPECT_EQ(p->got, nullptr);
    }
    // An undecodable body is kept neither in memory nor on disk, so a later request is not
    // answered from it.
    EXPECT_FALSE(Cache().HasSpriteCache(Url("/text")));
    EXPECT_FALSE(engine::File::Exists(CacheFile(Url("/text"))));
    ASSERT_TRUE(engine::IsAlive(ok.got));
    EXPECT_EQ(ok.got->texture->width(), 6);
    EXPECT_EQ(ok.got->texture->height(), 4);
    // Huge dimensions are refused by the decoder.
    EXPECT_EQ(engine::DecodePicture(testpics::Png(9000, 1)), nullptr);
}

TEST_F(WebImageDownloadTest, StalledBodyAbortsAfterEightyChecks) {
    SpriteProbe probe;
    engine::LogCapture log;
    // The reply begins and then stops, so the limit on the start of a reply does not apply and the
    // check for progress has to end it.
    manager_->DownLoadSpriteFile(Url("/trickle?total=100000&sent=10"), &probe, true);
    ASSERT_TRUE(RunUntil([&] { return probe.Answered(); }, 0.05f, 2000));
    EXPECT_EQ(probe.fails, 1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Error while Receiving: "));
    // 80 checks of 0.25 s: about 20 s of engine time.
    EXPECT_GE(engine::Time::GameTime(), 20.0);
    // The bounds apply to the clock itself and not to a difference, so hardly any engine time may
    // pass before the request.
    EXPECT_LT(engine::Time::GameTime(), 21.0);
}

TEST_F(WebImageDownloadTest, ReplyThatNeverBeginsTimesOut) {
    SpriteProbe probe;
    manager_->DownLoadSpriteFile(Url("/stall"), &probe, true);
    ASSERT_TRUE(RunUntil([&] { return probe.Answered(); }, 0.05f, 1000));
    EXPECT_EQ(probe.fails, 1);
    // A reply that never starts is given up after 10 s, half the time allowed to a stalled body.
    EXPECT_GE(engine::Time::GameTime(), 10.0);
    EXPECT_LT(engine::Time::GameTime(), 11.0);
    SpriteProbe missing;
    manager_->DownLoadSpriteFile(Url("/status/404"), &missing, true);
    ASSERT_TRUE(RunUntil([&] { return missing.Answered(); }));
    // An HTTP error status is a failure, unlike the unreadable body served with a normal status.
    EXPECT_EQ(missing.fails, 1);
}

TEST_F(WebImageDownloadTest, DiskCacheIsBounded) {
    Cache().MaxDiskFiles = 2;
    const std::string bytes = "0123456789";
    Cache().SaveToLocal("http://h/1", &bytes);
    // Write times are set by hand because files saved in quick succession could otherwise be
    // equally old, and the age decides which goes first.
    std::filesystem::last_write_time(CacheFile("http://h/1"),
                                     std::filesystem::file_time_type::clock::now() - std::chrono::hours(2));
    Cache().SaveToLocal("http://h/2", &bytes);
    std::filesystem::last_write_time(CacheFile("http://h/2"),
                                     std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
    Cache().SaveToLocal("http://h/3", &bytes);
    // Saving the third file exceeds the limit of 2, and the one dated two hours back is removed.
    EXPECT_FALSE(engine::File::Exists(CacheFile("http://h/1")));
    EXPECT_TRUE(engine::File::Exists(CacheFile("http://h/2")));
    EXPECT_TRUE(engine::File::Exists(CacheFile("http://h/3")));
    // Zero lifts the limit on the number of files, which leaves only the byte limit at work.
    Cache().MaxDiskFiles = 0;
    Cache().MaxDiskBytes = 15;
    // Three files of 10 bytes make 30, above 15. Removing the oldest leaves 20, still too much;
    // removing the next leaves 10, which fits. The file just saved stays.
    Cache().SaveToLocal("http://h/4", &bytes);
    EXPECT_TRUE(engine::File::Exists(CacheFile("http://h/4")));
    EXPECT_FALSE(engine::File::Exists(CacheFile("http://h/2")));
    EXPECT_FALSE(engine::File::Exists(CacheFile("http://h/3")));
}

TEST_F(WebImageDownloadTest, ManagerMadeAfterTheFirstSceneLoad) {
    engine::DestroyImmediate(manager_->GetGameObject());
    ASSERT_EQ(WebImageDownloadManager::Instance(), nullptr);
    // The start-up hooks have already run in this process, so they must be armed again for the
    // next scene load.
    engine::RuntimeInit::Rearm();
    // The scene is empty, so the manager can only come from the start-up hook.
    engine::SceneManager::RegisterScene("Boot", [](engine::Scene&) {});
    engine::SceneManager::LoadScene("Boot");
    ASSERT_NE(WebImageDownloadManager::Instance(), nullptr);
    EXPECT_EQ(WebImageDownloadManager::Instance()->GetGameObject()->Name(), "WebImageDownloadManager");
}

TEST_F(WebImageDownloadTest, TimeOutBoundsTheStartOfTheReplyOnTheEngineClock) {
    // Ten seconds of engine time pass long before the reply's real delay.
    SpriteProbe late;
    manager_->DownLoadSpriteFile(Url("/delay?ms=3000"), &late, true);
    // Large steps take the engine clock past ten seconds while the server is still holding back
    // its reply for 3000 ms of real time.
    ASSERT_TRUE(RunUntil([&] { return late.Answered(); }, 0.5f, 100));
    EXPECT_EQ(late.fails, 1);
    EXPECT_EQ(late.error, "Request timeout");
    // A short delay inside the time-out: the body (no picture) arrives.
    SpriteProbe soon;
    manager_->DownLoadSpriteFile(Url("/delay?ms=20"), &soon, true);
    // Tiny steps do the opposite: 20 ms of real time pass long before the engine clock comes near
    // the limit.
    ASSERT_TRUE(RunUntil([&] { return soon.Answered(); }, 0.001f));
    EXPECT_EQ(soon.completes, 1);
    EXPECT_EQ(soon.got, nullptr);
}

TEST_F(WebImageDownloadTest, RedirectsOnlyToWebSchemes) {
    sandbox::HttpServer::Reply toFile;
    toFile.status = 302;
    // The first address is an allowed one, so the scheme has to be checked again at the redirect.
    toFile.headers = {{"Location", "file:///etc/hostname"}};
    server_->SetReply("/to-file", toFile);
    sandbox::HttpServer::Reply toPicture;
    toPicture.status = 302;
    toPicture.headers = {{"Location", Url("/real.png")}};
    server_->SetReply("/to-picture", toPicture);
    Serve("/real.png", testpics::Png(3, 1));
    SpriteProbe refused, followed;
    manager_->DownLoadSpriteFile(Url("/to-file"), &refused, true);
    manager_->DownLoadSpriteFile(Url("/to-picture"), &followed, true);
    ASSERT_TRUE(RunUntil([&] { return refused.Answered() && followed.Answered(); }));
    EXPECT_EQ(refused.fails, 1);
    ASSERT_EQ(followed.completes, 1);
    ASSERT_TRUE(engine::IsAlive(followed.got));
    // Only /real.png is three pixels wide, so the redirect was followed to its end.
    EXPECT_EQ(followed.got->texture->width(), 3);
}

TEST_F(WebImageDownloadTest, FailingCacheWriteStillDeliversThePicture) {
    Serve("/w.png", testpics::Png(2, 3));
    // A plain file now takes the folder's path, so the cache can neither create the folder nor
    // write into it.
    std::filesystem::remove_all(Cache().DownloadDir());
    engine::File::WriteAllText(Cache().DownloadDir(), "a file where the folder should be");
    engine::LogCapture log;
    SpriteProbe probe;
    manager_->DownLoadSpriteFile(Url("/w.png"), &probe, true);
    ASSERT_TRUE(RunUntil([&] { return probe.Answered(); }));
    ASSERT_EQ(probe.completes, 1);
    EXPECT_TRUE(engine::IsAlive(probe.got));
    // The entry must go even when the write fails, or the second request below would wait on a
    // finished download.
    EXPECT_EQ(manager_->DownloaderDict.Count(), 0);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "cache write failed"));
    EXPECT_EQ(Cache().GetLocalCacheUrl(Url("/w.png")), "");
    // The same URL can be asked for again.
    SpriteProbe again;
    manager_->DownLoadSpriteFile(Url("/w.png"), &again, true);
    ASSERT_TRUE(RunUntil([&] { return again.Answered(); }));
    EXPECT_EQ(again.completes, 1);
    // The plain file is taken away because later saves need a folder at this path.
    std::filesystem::remove(Cache().DownloadDir());
}
