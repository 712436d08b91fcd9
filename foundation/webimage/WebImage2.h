/*
 * Lets an image view show a picture named by a URL. WebImage and WebRawImage are themselves the
 * listeners, so a view can stand directly in a downloader's callback list and learn the result
 * through OnLoadComplete or OnLoadFail. The download manager holds shared downloaders in a
 * dictionary, while the cache manager keeps decoded pictures in two queues, one for sprites and
 * one for textures. Callback lists hold raw pointers, so a view must be out of them before it is
 * destroyed.
 */
#pragma once
// The second, self-contained web picture set: its own folder "<persistent>/HttpPicCache" whose
// files expire (seven days unless told), memory caches of 50 entries each, listeners kept in
// registration order with duplicates, forced reloads and clamped texture edges. Shares no state
// with Com::Vantor::EngineBase. The download manager is a component a scene provides.
// URLs: http(s), or "file://" files of this cache's own folder; anything else fails at once.
// Main thread only.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "engine/base/Dictionary.h"
#include "engine/math/Vector2.h"
#include "engine/tasks/Task.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RawImage.h"
#include "foundation/kit/Singleton.h"
#include "foundation/webimage/WebImageTypes.h"

namespace Com::Vantor::WebImage2 {

using Texture = std::shared_ptr<engine::Texture2D>;
using Sprite = std::shared_ptr<engine::ui::Sprite>;
using engine::IsAlive;

template <class T>
class IWebImageLoading {
public:
    virtual ~IWebImageLoading() = default;
    virtual void OnLoadComplete(T picture) = 0;
    // Carries no reason, so a listener cannot tell a refused URL from a failed transfer.
    virtual void OnLoadFail() = 0;
};
// The two listener types select the ClearDownloadingIfExists overload: a WebImage pointer picks
// the sprite one, a WebRawImage pointer the texture one.
class IWebSpriteLoading : public IWebImageLoading<Sprite> {};
class IWebTexture2DLoading : public IWebImageLoading<Texture> {};

// Entries sit in a deque, not a map, so nothing in the container stops a key from occurring twice.
// Each entry shares ownership of its picture.
template <class T>
struct WebImageCache {
    std::string Key;
    T ImgAsset;
};

// ConverToUnixTimestamp truncates toward zero: 1999 ms gives 1, and -1500 ms gives -1, not -2.
class WebImageUtil {
public:
    static std::string UGMMd5Sum(const std::string& text);
    // Whole seconds since 1970-01-01 UTC (64-bit).
    static int64_t ConverToUnixTimestamp(int64_t unixMillis) { return unixMillis / 1000; }
    static int64_t GetCurrentUnixTimeStamp();
};

struct WebImageData {
    std::string Url;
    engine::Vector2 Scale{1, 1};
    Sprite DefaultImage;
};

class WebImageCacheManager : public Singleton<WebImageCacheManager> {
public:
    static constexpr const char* WWW_FILE = "file://";
    static constexpr const char* CacheDirectory = "HttpPicCache";
    static constexpr int32_t MaxCacheCount = 50;
    // In seconds: 7 * 24 * 3600.
    static constexpr int32_t DEFAULT_CACHE_TIME = 604800;

    std::deque<WebImageCache<Texture>> textureCaches;
    std::deque<WebImageCache<Sprite>> spriteCaches;

    bool IsCacheExpired(const std::string& url, int32_t expired = 0);
    bool HasSpriteCache(const std::string& url);
    bool HasTexture2DCache(const std::string& url);
    Sprite GetMemoryCacheSprite(const std::string& url, bool checkOtherCache = true);
    Texture GetMemoryCacheTexture2D(const std::string& url, bool checkOtherCache = true);
    void CacheSprite(const std::string& url, Sprite sprite);
    void CacheTexture2D(const std::string& url, Texture texture);
    std::string GetLocalCacheUrl(const std::string& url);
    void SaveToLocal(const std::string& url, const std::string* bytes);
    void DeleteCacheDir();
    std::string DownloadDir() const;
    // Tests against HttpPicCache, not the HttpCache folder of the EngineBase manager.
    bool IsOwnCacheFileUrl(const std::string& url) const { return webimage_detail::IsCacheFileUrl(url, DownloadDir()); }

private:
    Sprite TryGetMemoryCacheSprite(const std::string& url, bool checkOtherCache);
    Texture TryGetMemoryCacheTexture2D(const std::string& url, bool checkOtherCache);
    std::string GetCachePath(const std::string& url);
};

// Must be owned by a shared_ptr, since shared_from_this throws std::bad_weak_ptr otherwise.
// Routine takes such a pointer by value, which keeps the downloader alive across the coroutine's
// waits.
class WebImageDownloader : public std::enable_shared_from_this<WebImageDownloader> {
public:
    static constexpr int32_t TIME_OUT = 10;
    static constexpr int32_t RequestTimeOut = 20;

    std::function<void()> OnCompleteAction;
    std::vector<IWebTexture2DLoading*> Texture2DLoadingCallbacks;
    std::vector<IWebSpriteLoading*> SpriteLoadingCallbacks;
    std::string Url;

    void Download(engine::Behaviour* host, const std::string& url, bool saveCache, bool isClampWrapMode = false);

private:
    static engine::Task<void> Routine(std::shared_ptr<WebImageDownloader> self, engine::Ref<engine::Behaviour> host,
                                      bool saveCache, bool isClampWrapMode);
};

class WebImageDownloadManager : public EngineSingleton<WebImageDownloadManager> {
public:
    using engine::Behaviour::Start;
    engine::Dictionary<std::string, std::shared_ptr<WebImageDownloader>> downloaders;

    // The only one of the three download entries that lets the caller choose clamped edges.
    void DownLoadSpriteFile(const std::string& url, IWebSpriteLoading* listener, bool saveCache, bool isClampWrapMode);
    void DownLoadTexture2DFile(const std::string& url, IWebTexture2DLoading* listener, bool saveCache);
    void DownLoadByUrl(const std::string& url, IWebSpriteLoading* listener);
    void ClearDownloadingIfExists(IWebSpriteLoading* listener);
    void ClearDownloadingIfExists(IWebTexture2DLoading* listener);

private:
    // Shares its name with a Behaviour member; without the using-declaration above it would hide
    // the inherited Start.
    std::shared_ptr<WebImageDownloader> Start(const std::string& url);
};

class WebImage : public engine::ui::Image, public IWebSpriteLoading {
public:
    static constexpr int32_t headPortraitsExpired = 86400;
    bool aspectFitWidth = false;
    std::string url;
    bool isInRequest = false;
    std::function<void(bool)> onDownloadComplete;

    // The callback is stored before the request begins, so a result arriving during the call would
    // already find it. A literal nullptr as second argument fits both overloads and is rejected as
    // ambiguous.
    void SetWebSprite(const std::string& newUrl, std::function<void(bool)> callback, Sprite defaultSprite = nullptr,
                      bool isRepeatRequest = false, int32_t expired = 0, bool isClampWrapMode = false) {
        onDownloadComplete = std::move(callback);
        SetWebSprite(newUrl, std::move(defaultSprite), isRepeatRequest, expired, isClampWrapMode);
    }
    void SetWebSprite(const std::string& newUrl, Sprite defaultSprite = nullptr, bool isRepeatRequest = false,
                      int32_t expired = 0, bool isClampWrapMode = false);
    // Clears the flag alone; url, the callback and any place in a downloader's list stay as they
    // are.
    void ResetData() { isInRequest = false; }
    // Records the choice only; this call does not resize a picture already shown.
    void SetAspectFitWidth(bool on) { aspectFitWidth = on; }
    void OnLoadComplete(Sprite picture) override;
    void OnLoadFail() override;
    void OnDestroy() override;

private:
    void SetImageSprite(Sprite picture);
};

// The texture counterpart of WebImage, without its expiry, repeat and clamp parameters.
class WebRawImage : public engine::ui::RawImage, public IWebTexture2DLoading {
public:
    bool aspectFitWidth = false;
    std::string url;
    bool isInRequest = false;
    std::function<void(bool)> onDownloadComplete;

    void SetWebTexture(const std::string& newUrl, std::function<void(bool)> callback, Texture defaultTexture = nullptr) {
        onDownloadComplete = std::move(callback);
        SetWebTexture(newUrl, std::move(defaultTexture));
    }
    void SetWebTexture(const std::string& newUrl, Texture defaultTexture = nullptr);
    void SetAspectFitWidth(bool on) { aspectFitWidth = on; }
    void OnLoadComplete(Texture picture) override;
    void OnLoadFail() override;
    void OnDestroy() override;

private:
    void SetImageTexture(Texture picture);
};

}  // namespace Com::Vantor::WebImage2
