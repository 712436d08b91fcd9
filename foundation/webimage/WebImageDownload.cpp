/*
 * Downloads each URL in one coroutine and shares the result among the listeners waiting for it. A
 * request joins the running download of its URL or starts one; Routine then polls the transfer,
 * fills both memory queues and perhaps the disk, calls Deliver or Fail, and has the manager drop
 * the downloader. The download methods do not consult the caches, so a caller that wants a cached
 * picture asks WebImageCacheManager first.
 */
#include "foundation/webimage/WebImageDownload.h"

#include "engine/core/Log.h"
#include "engine/io/File.h"
#include "engine/io/Paths.h"
#include "engine/io/Prefs.h"
#include "engine/tasks/Waits.h"
#include "engine/web/PictureRequest.h"
#include "foundation/kit/StringKit.h"

#include "engine/core/RuntimeInit.h"

namespace Com::Vantor::EngineBase {

namespace {
// Initialising this constant registers the hook during static initialisation; its value is not
// used.
const bool kManagerRegistered = [] {
    engine::RuntimeInit::RegisterAfterSceneLoad("WebImageDownloadManager", &WebImageDownloadManager::OnRuntimeMethodLoad);
    return true;
}();
}  // namespace

template <class T>
bool BaseCacheHandler<T>::HasCache(const std::string& url) {
    return IsAlive(LoadCache(url, owner_.GetLocalCacheUrl(url)));
}

template <class T>
void BaseCacheHandler<T>::SaveCache(const std::string& url, T picture) {
    cacheQueue.push_back(WebImageCache<T>{url, std::move(picture)});
    // Without the check for at least 1, a limit of 0 would drop each picture just stored; 0 or
    // less means no limit. With 200, the 201st entry pushes out the first.
    const int32_t max = owner_.MaxCacheCount();
    // An evicted picture is only dropped: it is freed once nothing shows it.
    if (max >= 1 && cacheQueue.size() > static_cast<size_t>(max)) cacheQueue.pop_front();
}

// The header only declares HasCache and SaveCache, so other sources link against these
// instantiations. A new picture type needs its own line.
template class BaseCacheHandler<Sprite>;
template class BaseCacheHandler<Texture>;

Sprite SpriteCacheHandler::LoadOtherCache(const std::string& url) {
    // GetMemoryCache, not LoadMemoryCache: the latter falls back to the sprite cache, and a URL in
    // neither cache would recurse without end.
    Texture texture = owner_.TextureCache().GetMemoryCache(url);
    if (!IsAlive(texture)) return nullptr;
    Sprite sprite = engine::CreateSprite(texture, {0.5f, 0.5f});
    // Stored so that the next lookup returns this sprite instead of creating another.
    SaveCache(url, sprite);
    return sprite;
}

Texture TextureCacheHandler::LoadOtherCache(const std::string& url) {
    Sprite sprite = owner_.SpriteCache().GetMemoryCache(url);
    // A live sprite can outlast its texture, so both are checked.
    if (!IsAlive(sprite) || !IsAlive(sprite->texture)) return nullptr;
    SaveCache(url, sprite->texture);
    return sprite->texture;
}

WebImageCacheManager::WebImageCacheManager() : SpriteCacheHandler_(*this), TextureCacheHandler_(*this) {}

bool WebImageCacheManager::HasSpriteCache(const std::string& url) { return SpriteCacheHandler_.HasCache(url); }
bool WebImageCacheManager::HasTexture2DCache(const std::string& url) { return TextureCacheHandler_.HasCache(url); }

std::string WebImageCacheManager::DownloadDir() const { return engine::Paths::PersistentDataPath() + "/" + CacheDirectory; }

// Even a lookup may create the folder, which also brings it back after DeleteCacheDir.
std::string WebImageCacheManager::GetCachePath(const std::string& url) {
    const std::string dir = DownloadDir();
    if (!engine::Directory::Exists(dir)) engine::Directory::Create(dir);
    // The file name is the MD5 text of the URL, never the URL itself.
    return dir + "/" + StringKit::Md5Sum(url);
}

std::string WebImageCacheManager::GetLocalCacheUrl(const std::string& url) {
    if (url.empty()) return {};
    try {
        const std::string path = GetCachePath(url);
        return engine::File::Exists(path) ? std::string(WWW_FILE) + path : std::string();
    } catch (const std::exception& e) {
        // An unusable cache folder only costs the disk cache.
        engine::Log::Warning(std::string("[WebImageCacheManager] cache folder unusable: ") + e.what());
        // An empty result makes LoadCache skip its second lookup.
        return {};
    }
}

bool WebImageCacheManager::IsOwnCacheFileUrl(const std::string& url) const {
    return webimage_detail::IsCacheFileUrl(url, DownloadDir());
}

void WebImageCacheManager::SaveToLocal(const std::string& url, const std::string* bytes) {
    if (!bytes || url.empty()) return;
    // Exceptions pass to the caller; Routine catches them so that delivery goes on.
    webimage_detail::WriteBoundedCacheFile(DownloadDir(), GetCachePath(url), *bytes, MaxDiskBytes, MaxDiskFiles);
}

void WebImageCacheManager::DeleteCacheDir() {
    try {
        const std::string dir = DownloadDir();
        if (engine::Directory::Exists(dir)) engine::Directory::Delete(dir, true);
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("[WebImageCacheManager] DeleteCacheDir: ") + e.what());
    }
}

void WebImageDownloadManager::Awake() {
    EngineSingleton::Awake();
    // This object hosts the downloads, and Routine aborts a transfer whose host is gone.
    engine::DontDestroyOnLoad(GetGameObject());
    auto& prefs = engine::Prefs::Shared();
    // A missing key reads as 0, so the folder is wiped once and later starts skip it.
    // DeleteCacheDir logs its exceptions instead of throwing, so the flag is set even if the wipe
    // failed.
    if (prefs.GetInt(DeleteCacheDirKey, 0) == 0) {
        WebImageCacheManager::Instance().DeleteCacheDir();
        prefs.SetInt(DeleteCacheDirKey, 1);
        prefs.Save();
    }
}

void WebImageDownloadManager::OnRuntimeMethodLoad() {
    if (Instance()) return;
    engine::GameObject::Create("WebImageDownloadManager")->AddComponent<WebImageDownloadManager>();
}

std::shared_ptr<WebImageDownloader> WebImageDownloadManager::Ensure(const std::string& url) {
    if (auto* found = DownloaderDict.Find(url)) return *found;
    // The coroutine can keep a downloader alive longer than the manager, so the callback holds a
    // checkable Ref instead of a raw this.
    engine::Ref<WebImageDownloadManager> self(this);
    auto d = std::make_shared<WebImageDownloader>([self](std::string u) {
        if (self) self->RemoveDownloader(std::move(u));
    });
    DownloaderDict.Set(url, d);
    return d;
}

void WebImageDownloadManager::DownLoadSpriteFile(const std::string& url, IWebSpriteLoading* listener, bool saveCache) {
    if (auto* found = DownloaderDict.Find(url)) {
        // The running download keeps the saveCache of its first caller; the value passed here has
        // no effect.
        WebImageDownloader::AddUnique((*found)->SpriteLoadingCallbacks, listener);
        return;
    }
    auto d = Ensure(url);
    // Dictionary entry and listener must be in place before Download: a refused URL reaches no
    // co_await, so its routine may end within that call.
    WebImageDownloader::AddUnique(d->SpriteLoadingCallbacks, listener);
    d->Download(this, url, saveCache);
}

void WebImageDownloadManager::DownLoadTexture2DFile(const std::string& url, IWebTexture2DLoading* listener,
                                                    bool saveCache) {
    // Keyed by URL alone, so a texture request also joins a download begun for a sprite.
    if (auto* found = DownloaderDict.Find(url)) {
        WebImageDownloader::AddUnique((*found)->Texture2DLoadingCallbacks, listener);
        return;
    }
    auto d = Ensure(url);
    WebImageDownloader::AddUnique(d->Texture2DLoadingCallbacks, listener);
    d->Download(this, url, saveCache);
}

void WebImageDownloadManager::ClearSpriteCallback(IWebSpriteLoading* listener) {
    if (!listener) return;
    // Withdraws one registration per call. The transfer itself continues and still fills the
    // caches.
    for (auto& kv : DownloaderDict)
        if (WebImageDownloader::RemoveOne(kv.second->SpriteLoadingCallbacks, listener)) return;
}

void WebImageDownloadManager::ClearTextureCallback(IWebTexture2DLoading* listener) {
    if (!listener) return;
    for (auto& kv : DownloaderDict)
        if (WebImageDownloader::RemoveOne(kv.second->Texture2DLoadingCallbacks, listener)) return;
}

void WebImageDownloadManager::RemoveDownloader(std::string url) { DownloaderDict.Remove(url); }

void WebImageDownloader::Download(engine::Behaviour* host, const std::string& url, bool saveCache) {
    // Routine reads Url from the downloader, so it is set first.
    Url = url;
    Routine(shared_from_this(), engine::Ref<engine::Behaviour>(host), saveCache).Forget();
}

void WebImageDownloader::Fail(const std::string& error) {
    engine::Log::Info("Error while Receiving: " + error);
    // Iterates over a copy because callbacks may change the list. Removing before calling means
    // that if A's callback withdraws B, RemoveOne fails for B and B is not called.
    const auto textures = Texture2DLoadingCallbacks;
    for (IWebTexture2DLoading* l : textures)
        if (l && RemoveOne(Texture2DLoadingCallbacks, l)) l->OnLoadFail(error);
    const auto sprites = SpriteLoadingCallbacks;
    for (IWebSpriteLoading* l : sprites)
        if (l && RemoveOne(SpriteLoadingCallbacks, l)) l->OnLoadFail(error);
}

// Both pictures may be null or dead when a successful request yields no live texture; listeners
// still get OnLoadComplete and must check.
void WebImageDownloader::Deliver(const Texture& texture, const Sprite& sprite) {
    const auto textures = Texture2DLoadingCallbacks;
    for (IWebTexture2DLoading* l : textures)
        if (l && RemoveOne(Texture2DLoadingCallbacks, l)) l->OnLoadComplete(texture);
    // Copied only now, so changes made by the texture callbacks are taken into account.
    const auto sprites = SpriteLoadingCallbacks;
    for (IWebSpriteLoading* l : sprites)
        if (l && RemoveOne(SpriteLoadingCallbacks, l)) l->OnLoadComplete(sprite);
}

engine::Task<void> WebImageDownloader::Routine(std::shared_ptr<WebImageDownloader> self,
                                               engine::Ref<engine::Behaviour> host, bool saveCache) {
    auto& cache = WebImageCacheManager::Instance();
    const std::string url = self->Url;
    if (!webimage_detail::IsWebUrl(url) && !cache.IsOwnCacheFileUrl(url)) {
        self->Fail("URL refused: only http(s) and this cache's own files are fetched");
    } else {
        engine::PictureRequest request(url);
        request.timeoutSeconds = TIME_OUT;
        request.Send();
        float progress = 0;
        int32_t stalls = 0;
        bool aborted = false;
        while (!request.IsDone() && !aborted) {
            co_await engine::Delay(interval);
            if (!host) {
                request.Abort();
                aborted = true;
                break;
            }
            // The request may have finished during the wait; without this check it could be
            // counted as stalled and aborted.
            if (request.IsDone()) break;
            const float now = request.DownloadProgress();
            // Compares with the last noted progress, not the last poll, so slow steady transfers
            // survive: at 0.03 per check, the fourth reaches 0.12 and resets the count. Aborting
            // takes 80 checks in a row (20 / 0.25), about 20 seconds.
            if (now - progress < 0.1f && progress - now < 0.1f) {
                if (++stalls >= kStallChecks) {
                    request.Abort();
                    aborted = true;
                }
            } else {
                stalls = 0;
                progress = now;
            }
        }
        if (aborted || request.Result() != engine::WebRequestResult::Success) {
            self->Fail(request.Error());
        } else {
            Texture texture = request.Texture();
            Sprite sprite;
            if (IsAlive(texture)) {
                cache.CacheTexture2D(url, texture);
                sprite = engine::CreateSprite(texture, {0.5f, 0.5f});
                cache.CacheSprite(url, sprite);
                if (saveCache && !webimage_detail::StartsWith(url, WebImageCacheManager::WWW_FILE)) {
                    try {
                        cache.SaveToLocal(url, &request.DownloadedBytes());
                    } catch (const std::exception& e) {
                        engine::Log::Error(std::string("[WebImageDownloader] cache write failed: ") + e.what());
                    }
                }
            }
            self->Deliver(texture, sprite);
        }
    }
    self->finished = true;
    // Refusal, failure and success all lead here, so a later request for the URL starts a new
    // download.
    if (self->OnCompleteAction) self->OnCompleteAction(self->Url);
}

}  // namespace Com::Vantor::EngineBase
