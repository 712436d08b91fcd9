/*
 * Loads pictures by URL through memory queues, a folder of files named by the hash of their URL,
 * and downloads that run as coroutines. An element looks in memory first and then asks the
 * download manager for the web URL or for the cached file's URL. The manager keeps one downloader
 * per URL, and later listeners join it. When the request ends, the downloader leaves the manager's
 * table before it calls any listener, and a live picture goes into the caches. Listeners are raw
 * pointers, so elements unregister in OnDestroy.
 */
#include "foundation/webimage/WebImage2.h"

#include <span>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/io/File.h"
#include "engine/io/Paths.h"
#include "engine/tasks/Waits.h"
#include "engine/web/PictureRequest.h"
#include "foundation/kit/StringKit.h"

namespace Com::Vantor::WebImage2 {

std::string WebImageUtil::UGMMd5Sum(const std::string& text) { return StringKit::Md5Sum(text); }

// File times in IsCacheExpired go through the same conversion, so both sides of that comparison
// have the same unit.
int64_t WebImageUtil::GetCurrentUnixTimeStamp() { return ConverToUnixTimestamp(engine::Time::DeviceUnixMillis()); }

std::string WebImageCacheManager::DownloadDir() const { return engine::Paths::PersistentDataPath() + "/" + CacheDirectory; }

// Creates the folder even for a mere lookup, so asking for a path can touch the disk and throw.
// GetLocalCacheUrl turns that into a miss; IsCacheExpired and SaveToLocal pass it on to their
// callers.
std::string WebImageCacheManager::GetCachePath(const std::string& url) {
    const std::string dir = DownloadDir();
    if (!engine::Directory::Exists(dir)) engine::Directory::Create(dir);
    return dir + "/" + WebImageUtil::UGMMd5Sum(url);
}

// Empty means that there is no file. Otherwise the result is a URL the downloader can fetch like
// any other, and it also serves as a key in the memory queues.
std::string WebImageCacheManager::GetLocalCacheUrl(const std::string& url) {
    if (url.empty()) return {};
    try {
        const std::string path = GetCachePath(url);
        return engine::File::Exists(path) ? std::string(WWW_FILE) + path : std::string();
    } catch (const std::exception& e) {
        // An unusable cache folder only costs the disk cache.
        engine::Log::Warning(std::string("[WebImageCacheManager] cache folder unusable: ") + e.what());
        return {};
    }
}

// A missing file counts as expired, and a limit below 1 selects the default, so 0 does not mean at
// once. With a limit of 60 and a file written at 1000, the file is still good at 1060 and expired
// at 1061. The 64-bit limit keeps the sum from overflowing.
bool WebImageCacheManager::IsCacheExpired(const std::string& url, int32_t expired) {
    const int64_t limit = expired >= 1 ? expired : DEFAULT_CACHE_TIME;
    const std::string path = GetCachePath(url);
    if (!engine::File::Exists(path)) return true;
    const int64_t written = WebImageUtil::ConverToUnixTimestamp(engine::File::GetLastWriteTimeUnixMillis(path));
    return written + limit < WebImageUtil::GetCurrentUnixTimeStamp();
}

// Null bytes or an empty URL are ignored without an error. A failed write throws, and the download
// routine catches it.
void WebImageCacheManager::SaveToLocal(const std::string& url, const std::string* bytes) {
    if (!bytes || url.empty()) return;
    engine::File::WriteAllBytesAtomic(GetCachePath(url),
                                      std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()));
}

// Clears the disk only; pictures in the memory queues stay usable. GetCachePath creates the folder
// again when it is next needed.
void WebImageCacheManager::DeleteCacheDir() {
    try {
        const std::string dir = DownloadDir();
        if (engine::Directory::Exists(dir)) engine::Directory::Delete(dir, true);
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("[WebImageCacheManager] DeleteCacheDir: ") + e.what());
    }
}

// Searches from the front, so the oldest entry wins if a URL was cached more than once. The result
// may be a dead object, which is why callers test it with IsAlive.
template <class Q>
static auto Oldest(const Q& q, const std::string& url) -> decltype(q.front().ImgAsset) {
    for (const auto& e : q)
        if (e.Key == url) return e.ImgAsset;
    return nullptr;
}

Sprite WebImageCacheManager::TryGetMemoryCacheSprite(const std::string& url, bool checkOtherCache) {
    if (Sprite s = Oldest(spriteCaches, url); IsAlive(s)) return s;
    if (checkOtherCache) {
        // The false stops the two caches from asking each other without end: the texture lookup
        // must not come back here for a sprite.
        Texture t = GetMemoryCacheTexture2D(url, false);
        if (IsAlive(t)) {
            Sprite s = engine::CreateSprite(t, {0.5f, 0.5f});
            // The sprite made from the texture is queued under this URL, so the next lookup finds
            // it without creating another.
            CacheSprite(url, s);
            return s;
        }
    }
    return nullptr;
}

Texture WebImageCacheManager::TryGetMemoryCacheTexture2D(const std::string& url, bool checkOtherCache) {
    if (Texture t = Oldest(textureCaches, url); IsAlive(t)) return t;
    if (checkOtherCache) {
        // Mirrors the sprite lookup, again with false to end the recursion. No new texture is
        // made: the sprite's own texture is queued and returned.
        Sprite s = GetMemoryCacheSprite(url, false);
        if (IsAlive(s) && IsAlive(s->texture)) {
            CacheTexture2D(url, s->texture);
            return s->texture;
        }
    }
    return nullptr;
}

Sprite WebImageCacheManager::GetMemoryCacheSprite(const std::string& url, bool checkOtherCache) {
    if (Sprite s = TryGetMemoryCacheSprite(url, checkOtherCache); IsAlive(s)) return s;
    // A picture that was loaded from the disk cache was queued under the file's URL, not the web
    // URL, so both keys have to be tried. If the file is gone, the second key is empty and is
    // skipped.
    const std::string local = GetLocalCacheUrl(url);
    if (!local.empty())
        if (Sprite s = TryGetMemoryCacheSprite(local, checkOtherCache); IsAlive(s)) return s;
    return nullptr;
}

Texture WebImageCacheManager::GetMemoryCacheTexture2D(const std::string& url, bool checkOtherCache) {
    if (Texture t = TryGetMemoryCacheTexture2D(url, checkOtherCache); IsAlive(t)) return t;
    const std::string local = GetLocalCacheUrl(url);
    if (!local.empty())
        if (Texture t = TryGetMemoryCacheTexture2D(local, checkOtherCache); IsAlive(t)) return t;
    return nullptr;
}

// A file on disk is enough for true, whatever its age. The memory lookup can create and queue a
// sprite when only the texture is cached.
bool WebImageCacheManager::HasSpriteCache(const std::string& url) {
    return GetMemoryCacheSprite(url, true) != nullptr || !GetLocalCacheUrl(url).empty();
}

bool WebImageCacheManager::HasTexture2DCache(const std::string& url) {
    return GetMemoryCacheTexture2D(url, true) != nullptr || !GetLocalCacheUrl(url).empty();
}

// Entries leave in the order they came; a lookup does not renew them. Caching a URL twice takes
// two places out of MaxCacheCount.
void WebImageCacheManager::CacheSprite(const std::string& url, Sprite sprite) {
    spriteCaches.push_back({url, std::move(sprite)});
    if (spriteCaches.size() > static_cast<size_t>(MaxCacheCount)) spriteCaches.pop_front();
}

void WebImageCacheManager::CacheTexture2D(const std::string& url, Texture texture) {
    textureCaches.push_back({url, std::move(texture)});
    if (textureCaches.size() > static_cast<size_t>(MaxCacheCount)) textureCaches.pop_front();
}

namespace {

// Calls each listener of a snapshot once per registration still present when its turn comes.
template <class L, class F>
void CallEach(std::vector<L*>& live, F&& call) {
    // The loop runs over a copy because a callback may change the live list. Each entry is erased
    // before its call, so it cannot be served twice, and a listener added meanwhile is not called
    // in this pass.
    const auto snapshot = live;
    for (L* l : snapshot) {
        auto it = std::find(live.begin(), live.end(), l);
        if (it == live.end()) continue;
        live.erase(it);
        if (l) call(l);
    }
}

}  // namespace

void WebImageDownloader::Download(engine::Behaviour* host, const std::string& url, bool saveCache, bool isClampWrapMode) {
    // The routine reads Url as soon as it starts, so it has to be set first.
    Url = url;
    // shared_from_this requires that a shared_ptr already owns the downloader, as Start ensures.
    // The pointer given to the routine keeps the object alive after it has been removed from the
    // manager's table.
    Routine(shared_from_this(), engine::Ref<engine::Behaviour>(host), saveCache, isClampWrapMode).Forget();
}

engine::Task<void> WebImageDownloader::Routine(std::shared_ptr<WebImageDownloader> self, engine::Ref<engine::Behaviour> host,
                                               bool saveCache, bool isClampWrapMode) {
    auto& cache = WebImageCacheManager::Instance();
    const std::string url = self->Url;
    std::unique_ptr<engine::PictureRequest> request;
    bool failed = false;
    std::string error;
    // A refused URL takes the same way out as a failed request, so the listeners still get
    // OnLoadFail. The request stays null in that case and must not be used on the failure path.
    if (!webimage_detail::IsWebUrl(url) && !cache.IsOwnCacheFileUrl(url)) {
        failed = true;
        error = "URL refused: only http(s) and this cache's own files are fetched";
    } else {
        request = std::make_unique<engine::PictureRequest>(url);
        request->timeoutSeconds = TIME_OUT;
        request->Send();
        float progress = 0;
        int32_t stalls = 0;
        // Four checks per second, so a RequestTimeOut of 10 would allow 40 checks in a row without
        // progress.
        constexpr int32_t kChecks = static_cast<int32_t>((1 / 0.25f) * RequestTimeOut);
        while (!request->IsDone()) {
            co_await engine::Delay(0.25);
            // The host died during the wait. Leaving the loop does not skip the rest: the result
            // is still examined and the listeners still hear the outcome.
            if (!host) {
                request->Abort();
                break;
            }
            // The request may have finished during the delay, and that must not count as a stall.
            if (request->IsDone()) break;
            const float now = request->DownloadProgress();
            // The reference value moves only on a change of at least 0.1, so slow progress adds
            // up: 0.04 and 0.08 count as two stalls, then 0.12 resets the count and becomes the
            // new reference. After an abort the loop still waits for IsDone.
            if (now - progress < 0.1f && progress - now < 0.1f) {
                if (++stalls >= kChecks) request->Abort();
            } else {
                stalls = 0;
                progress = now;
            }
        }
        if (request->Result() != engine::WebRequestResult::Success) {
            failed = true;
            error = request->Error();
        }
    }
    // Removes this downloader from the table before any listener runs. A callback that asks for
    // the same URL again then starts a new download and does not join one that is already
    // finished.
    if (self->OnCompleteAction) self->OnCompleteAction();
    if (failed) {
        engine::Log::Info("Error while Receiving: " + error);
        CallEach(self->SpriteLoadingCallbacks, [](IWebSpriteLoading* l) { l->OnLoadFail(); });
        CallEach(self->Texture2DLoadingCallbacks, [](IWebTexture2DLoading* l) { l->OnLoadFail(); });
        co_return;
    }
    // A request can succeed without yielding a live texture. Listeners then get OnLoadComplete
    // with a picture that is not alive, and nothing is cached.
    Texture texture = request->Texture();
    CallEach(self->Texture2DLoadingCallbacks, [&](IWebTexture2DLoading* l) { l->OnLoadComplete(texture); });
    // Texture listeners were served first; a sprite is created only if someone waits for one.
    if (!self->SpriteLoadingCallbacks.empty()) {
        Sprite sprite;
        if (IsAlive(texture)) {
            // The wrap mode belongs to the texture, so the texture listeners and later users of
            // the cached texture see it too.
            if (isClampWrapMode) texture->wrapMode = engine::TextureWrapMode::Clamp;
            sprite = engine::CreateSprite(texture, {0.5f, 0.5f});
            cache.CacheSprite(url, sprite);
        }
        CallEach(self->SpriteLoadingCallbacks, [&](IWebSpriteLoading* l) { l->OnLoadComplete(sprite); });
    }
    if (IsAlive(texture)) {
        // The key is the URL actually fetched, which is the file's URL for a picture from disk;
        // the memory lookups try that key as well.
        cache.CacheTexture2D(url, texture);
        // A picture read from the cache folder is not written back. That would renew the file's
        // write time and put off its expiry.
        if (saveCache && !webimage_detail::StartsWith(url, WebImageCacheManager::WWW_FILE)) {
            // The picture has already been delivered, so a failed write is logged and costs only
            // the disk copy.
            try {
                cache.SaveToLocal(url, &request->DownloadedBytes());
            } catch (const std::exception& e) {
                engine::Log::Error(std::string("[WebImageDownloader] cache write failed: ") + e.what());
            }
        }
    }
}

// Registers the downloader but does not start it. The callback holds a Ref to the manager and does
// nothing if the manager has been destroyed by the time the download ends.
std::shared_ptr<WebImageDownloader> WebImageDownloadManager::Start(const std::string& url) {
    auto d = std::make_shared<WebImageDownloader>();
    engine::Ref<WebImageDownloadManager> self(this);
    d->OnCompleteAction = [self, url] {
        if (self) self->downloaders.Remove(url);
    };
    downloaders.Set(url, d);
    return d;
}

void WebImageDownloadManager::DownLoadSpriteFile(const std::string& url, IWebSpriteLoading* listener, bool saveCache,
                                                 bool isClampWrapMode) {
    // A second request for a running URL only adds its listener; the saveCache and wrap mode of
    // the first request apply to both.
    if (auto* found = downloaders.Find(url)) {
        if (listener) (*found)->SpriteLoadingCallbacks.push_back(listener);
        return;
    }
    auto d = Start(url);
    // The listener is added before Download, because a refused URL involves no waiting and its
    // failure could otherwise be reported to an empty list.
    if (listener) d->SpriteLoadingCallbacks.push_back(listener);
    d->Download(this, url, saveCache, isClampWrapMode);
}

void WebImageDownloadManager::DownLoadTexture2DFile(const std::string& url, IWebTexture2DLoading* listener, bool saveCache) {
    // The table is shared with sprite requests, so a sprite and a texture wanted from one URL come
    // from a single download.
    if (auto* found = downloaders.Find(url)) {
        if (listener) (*found)->Texture2DLoadingCallbacks.push_back(listener);
        return;
    }
    auto d = Start(url);
    if (listener) d->Texture2DLoadingCallbacks.push_back(listener);
    d->Download(this, url, saveCache, false);
}

void WebImageDownloadManager::DownLoadByUrl(const std::string& url, IWebSpriteLoading* listener) {
    auto& cache = WebImageCacheManager::Instance();
    const std::string local = cache.GetLocalCacheUrl(url);
    // The 0 selects the default age. A missing or outdated file is fetched from the web and saved;
    // a file that is still good is loaded from disk without saving.
    if (local.empty() || cache.IsCacheExpired(url, 0))
        DownLoadSpriteFile(url, listener, true, false);
    else
        DownLoadSpriteFile(local, listener, false, false);
}

// Removes one registration, the first one found, and leaves the download running. Even with no
// listener left, its texture is still cached.
void WebImageDownloadManager::ClearDownloadingIfExists(IWebSpriteLoading* listener) {
    for (auto& kv : downloaders) {
        auto& list = kv.second->SpriteLoadingCallbacks;
        if (auto it = std::find(list.begin(), list.end(), listener); it != list.end()) {
            list.erase(it);
            return;
        }
    }
}

void WebImageDownloadManager::ClearDownloadingIfExists(IWebTexture2DLoading* listener) {
    for (auto& kv : downloaders) {
        auto& list = kv.second->Texture2DLoadingCallbacks;
        if (auto it = std::find(list.begin(), list.end(), listener); it != list.end()) {
            list.erase(it);
            return;
        }
    }
}

using webimage_detail::CompleteLoad;
using webimage_detail::FailLoad;
using webimage_detail::FitWidth;

void WebImage::SetImageSprite(Sprite picture) {
    sprite = std::move(picture);
    if (sprite && aspectFitWidth) FitWidth(*this, sprite->size.x, sprite->size.y);
}

void WebImage::SetWebSprite(const std::string& newUrl, Sprite defaultSprite, bool isRepeatRequest, int32_t expired,
                            bool isClampWrapMode) {
    if (newUrl.empty()) {
        // Without a live default the element keeps the picture it has.
        if (engine::IsAlive(defaultSprite)) SetImageSprite(std::move(defaultSprite));
        if (onDownloadComplete) onDownloadComplete(false);
        return;
    }
    // isRepeatRequest lets the same URL pass through the caches again.
    if (newUrl != url || isRepeatRequest) {
        isInRequest = true;
        url = newUrl;
        auto* m = WebImageDownloadManager::Instance();
        // Leaves the earlier download first, so that a late picture from the old URL does not
        // reach this element.
        if (m) m->ClearDownloadingIfExists(static_cast<IWebSpriteLoading*>(this));
        auto& cache = WebImageCacheManager::Instance();
        // A picture in memory is used whatever its age; expired applies to the file on disk only.
        Sprite cached = cache.GetMemoryCacheSprite(newUrl, true);
        if (!cached) {
            if (engine::IsAlive(defaultSprite)) SetImageSprite(std::move(defaultSprite));
            if (!m) return;
            const std::string local = cache.GetLocalCacheUrl(newUrl);
            // An outdated file is downloaded again under the web URL with saving on, which
            // replaces it.
            if (local.empty() || cache.IsCacheExpired(newUrl, expired))
                m->DownLoadSpriteFile(newUrl, this, true, isClampWrapMode);
            else
                m->DownLoadSpriteFile(local, this, false, isClampWrapMode);
            return;
        }
        SetImageSprite(std::move(cached));
        if (onDownloadComplete) onDownloadComplete(true);
        return;
    }
    if (!isInRequest && onDownloadComplete) onDownloadComplete(true);
}

void WebImage::OnLoadComplete(Sprite picture) {
    CompleteLoad(*this, std::move(picture), [this](Sprite s) { SetImageSprite(std::move(s)); });
}

void WebImage::OnLoadFail() { FailLoad(*this); }

void WebImage::OnDestroy() {
    // The download table holds this element as a raw pointer, so it is taken out before the base
    // class finishes the teardown.
    if (auto* m = WebImageDownloadManager::Instance()) m->ClearDownloadingIfExists(static_cast<IWebSpriteLoading*>(this));
    Image::OnDestroy();
}

void WebRawImage::SetImageTexture(Texture picture) {
    texture = std::move(picture);
    if (texture && aspectFitWidth) FitWidth(*this, static_cast<float>(texture->width()), static_cast<float>(texture->height()));
}

void WebRawImage::SetWebTexture(const std::string& newUrl, Texture defaultTexture) {
    if (newUrl.empty()) {
        if (engine::IsAlive(defaultTexture)) SetImageTexture(std::move(defaultTexture));
        if (onDownloadComplete) onDownloadComplete(false);
        return;
    }
    if (newUrl != url) {
        isInRequest = true;
        url = newUrl;
        auto* m = WebImageDownloadManager::Instance();
        if (m) m->ClearDownloadingIfExists(static_cast<IWebTexture2DLoading*>(this));
        auto& cache = WebImageCacheManager::Instance();
        Texture cached = cache.GetMemoryCacheTexture2D(newUrl, true);
        if (!cached) {
            if (engine::IsAlive(defaultTexture)) SetImageTexture(std::move(defaultTexture));
            if (!m) return;
            // No expiry is passed here, unlike in SetWebSprite; the helper gets only the file's
            // URL, which is empty when nothing is on disk.
            webimage_detail::DownloadLocalFirst(newUrl, cache.GetLocalCacheUrl(newUrl), [&](const std::string& from, bool saveCache) {
                m->DownLoadTexture2DFile(from, this, saveCache);
            });
            return;
        }
        SetImageTexture(std::move(cached));
        if (onDownloadComplete) onDownloadComplete(true);
        return;
    }
    if (!isInRequest && onDownloadComplete) onDownloadComplete(true);
}

void WebRawImage::OnLoadComplete(Texture picture) {
    // The shared helper gets the setter as a lambda, so the same code serves sprites and textures,
    // and the width fitting in SetImageTexture applies to downloaded pictures too.
    CompleteLoad(*this, std::move(picture), [this](Texture t) { SetImageTexture(std::move(t)); });
}

void WebRawImage::OnLoadFail() { FailLoad(*this); }

void WebRawImage::OnDestroy() {
    if (auto* m = WebImageDownloadManager::Instance()) m->ClearDownloadingIfExists(static_cast<IWebTexture2DLoading*>(this));
    RawImage::OnDestroy();
}

}  // namespace Com::Vantor::WebImage2
