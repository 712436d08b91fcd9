#pragma once
// Web pictures fetched once per URL however many views wait for them, decoded into a texture and
// a sprite, kept in bounded memory caches (MaxCacheCount entries each) and, as downloaded bytes, in
// a bounded disk cache "<persistent>/HttpCache" of one file per URL named by the MD5 of the URL.
//
// Only http(s) URLs, and "file://" URLs of this cache's own files (GetLocalCacheUrl), are fetched;
// anything else fails at once. A failing cache write is logged and the picture still delivered.
// Listeners are called from a snapshot of the download's listeners; one withdrawn meanwhile is
// skipped. Main thread only.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "engine/base/Dictionary.h"
#include "engine/tasks/Task.h"
#include "foundation/kit/Singleton.h"
#include "foundation/webimage/WebImageTypes.h"

namespace Com::Vantor::EngineBase {

template <class T>
class IWebImageLoading {
public:
    virtual ~IWebImageLoading() = default;
    virtual void OnLoadComplete(T picture) = 0;
    virtual void OnLoadFail(const std::string& errorMsg) = 0;
};

class IWebSpriteLoading : public IWebImageLoading<Sprite> {
public:
    virtual bool IsEnableWebSpriteLoading() const = 0;
};

class IWebTexture2DLoading : public IWebImageLoading<Texture> {
public:
    virtual bool IsEnableWebTexture2DLoading() const = 0;
};

template <class T>
struct WebImageCache {
    std::string Key;
    T ImgAsset;
};

class WebImageCacheManager;

template <class T>
class BaseCacheHandler {
public:
    explicit BaseCacheHandler(WebImageCacheManager& owner) : owner_(owner) {}
    virtual ~BaseCacheHandler() = default;

    bool HasCache(const std::string& url);
    T LoadCache(const std::string& url, const std::string& cacheUrl) {
        T r = LoadMemoryCache(url);
        if (IsAlive(r) || cacheUrl.empty()) return r;
        return LoadMemoryCache(cacheUrl);
    }
    // The oldest entry of the URL (possibly destroyed), or none.
    T GetMemoryCache(const std::string& url) const {
        for (const auto& e : cacheQueue)
            if (e.Key == url) return e.ImgAsset;
        return T{};
    }
    void SaveCache(const std::string& url, T picture);
    virtual T LoadMemoryCache(const std::string& url) {
        T r = GetMemoryCache(url);
        return IsAlive(r) ? r : LoadOtherCache(url);
    }

    std::deque<WebImageCache<T>> cacheQueue;

protected:
    virtual T LoadOtherCache(const std::string& url) = 0;
    WebImageCacheManager& owner_;
};

class SpriteCacheHandler final : public BaseCacheHandler<Sprite> {
public:
    using BaseCacheHandler::BaseCacheHandler;

protected:
    Sprite LoadOtherCache(const std::string& url) override;
};

class TextureCacheHandler final : public BaseCacheHandler<Texture> {
public:
    using BaseCacheHandler::BaseCacheHandler;

protected:
    Texture LoadOtherCache(const std::string& url) override;
};

class WebImageCacheManager : public Singleton<WebImageCacheManager> {
public:
    static constexpr const char* WWW_FILE = "file://";
    static constexpr const char* CacheDirectory = "HttpCache";
    static constexpr int64_t kDefaultMaxDiskBytes = 64ll << 20;
    static constexpr int32_t kDefaultMaxDiskFiles = 2000;

    WebImageCacheManager();

    int32_t MaxCacheCount() const { return maxCacheCount_; }
    void SetMaxCacheCount(int32_t count) { maxCacheCount_ = count; }
    // Bounds of the disk cache; the oldest written files go first. 0 or less: no bound.
    int64_t MaxDiskBytes = kDefaultMaxDiskBytes;
    int32_t MaxDiskFiles = kDefaultMaxDiskFiles;

    bool HasSpriteCache(const std::string& url);
    bool HasTexture2DCache(const std::string& url);
    Sprite LoadCacheSprite(const std::string& url, const std::string& cacheUrl) { return SpriteCacheHandler_.LoadCache(url, cacheUrl); }
    Texture LoadCacheTexture2D(const std::string& url, const std::string& cacheUrl) {
        return TextureCacheHandler_.LoadCache(url, cacheUrl);
    }
    void CacheSprite(const std::string& url, Sprite sprite) { SpriteCacheHandler_.SaveCache(url, std::move(sprite)); }
    void CacheTexture2D(const std::string& url, Texture texture) { TextureCacheHandler_.SaveCache(url, std::move(texture)); }
    // "file://" + the URL's cache file when it exists, else empty.
    std::string GetLocalCacheUrl(const std::string& url);
    // Writes the bytes to the URL's cache file (atomically), then trims the folder to its bounds.
    void SaveToLocal(const std::string& url, const std::string* bytes);
    void DeleteCacheDir();

    std::string DownloadDir() const;
    // True for a "file://" URL of one of this cache's files.
    bool IsOwnCacheFileUrl(const std::string& url) const;

    SpriteCacheHandler& SpriteCache() { return SpriteCacheHandler_; }
    TextureCacheHandler& TextureCache() { return TextureCacheHandler_; }

private:
    std::string GetCachePath(const std::string& url);

    int32_t maxCacheCount_ = 200;
    SpriteCacheHandler SpriteCacheHandler_;
    TextureCacheHandler TextureCacheHandler_;
};

class WebImageDownloader;

class WebImageDownloadManager final : public EngineSingleton<WebImageDownloadManager> {
public:
    static constexpr const char* DeleteCacheDirKey = "DeleteCacheDir";

    void Awake() override;

    void DownLoadSpriteFile(const std::string& url, IWebSpriteLoading* listener, bool saveCache);
    void DownLoadTexture2DFile(const std::string& url, IWebTexture2DLoading* listener, bool saveCache);
    void ClearSpriteCallback(IWebSpriteLoading* listener);
    void ClearTextureCallback(IWebTexture2DLoading* listener);

    // Creates the manager when there is no live one (the engine's after-first-scene-load step).
    static void OnRuntimeMethodLoad();

    engine::Dictionary<std::string, std::shared_ptr<WebImageDownloader>> DownloaderDict;

private:
    std::shared_ptr<WebImageDownloader> Ensure(const std::string& url);
    void RemoveDownloader(std::string url);
};

class WebImageDownloader : public std::enable_shared_from_this<WebImageDownloader> {
public:
    static constexpr int32_t TIME_OUT = 10;
    static constexpr int32_t RequestTimeOut = 20;
    static constexpr float interval = 0.25f;
    static constexpr int32_t kStallChecks = static_cast<int32_t>(RequestTimeOut / interval);

    explicit WebImageDownloader(std::function<void(std::string)> onComplete) : OnCompleteAction(std::move(onComplete)) {}

    void Download(engine::Behaviour* host, const std::string& url, bool saveCache);

    std::string Url;
    std::function<void(std::string)> OnCompleteAction;
    std::vector<IWebTexture2DLoading*> Texture2DLoadingCallbacks;
    std::vector<IWebSpriteLoading*> SpriteLoadingCallbacks;
    bool finished = false;

    template <class L>
    static bool AddUnique(std::vector<L*>& set, L* l) {
        if (!l) return false;
        for (L* x : set)
            if (x == l) return false;
        set.push_back(l);
        return true;
    }
    template <class L>
    static bool RemoveOne(std::vector<L*>& set, L* l) {
        for (auto it = set.begin(); it != set.end(); ++it)
            if (*it == l) {
                set.erase(it);
                return true;
            }
        return false;
    }

private:
    static engine::Task<void> Routine(std::shared_ptr<WebImageDownloader> self, engine::Ref<engine::Behaviour> host,
                                      bool saveCache);
    void Fail(const std::string& error);
    void Deliver(const Texture& texture, const Sprite& sprite);
};

}  // namespace Com::Vantor::EngineBase
