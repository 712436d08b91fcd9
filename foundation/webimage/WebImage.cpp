/*
 * Shows web pictures on sprite and texture elements through one shared routine. SetWebPicture
 * chooses between the default picture, a cached one and a download; a PictureKind table supplies
 * the manager methods for the element's kind, and a lambda puts the picture on it. The download
 * manager answers later through OnLoadComplete or OnLoadFail, which hand over to the
 * webimage_detail helpers. Elements register by raw pointer, so they have to be cleared from the
 * manager before they go.
 */
#include "foundation/webimage/WebImage.h"

namespace Com::Vantor::EngineBase {

namespace {

using webimage_detail::CompleteLoad;
using webimage_detail::FailLoad;
using webimage_detail::FitWidth;

// Can be null, so each use checks it first.
WebImageDownloadManager* Manager() { return WebImageDownloadManager::Instance(); }

// What an element of one picture kind asks of the managers.
template <class Listener, class Picture>
struct PictureKind {
    void (WebImageDownloadManager::*clear)(Listener*);
    Picture (WebImageCacheManager::*fromCache)(const std::string& url, const std::string& cacheUrl);
    void (WebImageDownloadManager::*download)(const std::string& url, Listener*, bool saveCache);
};

constexpr PictureKind<IWebSpriteLoading, Sprite> kSprites{&WebImageDownloadManager::ClearSpriteCallback,
                                                          &WebImageCacheManager::LoadCacheSprite,
                                                          &WebImageDownloadManager::DownLoadSpriteFile};
constexpr PictureKind<IWebTexture2DLoading, Texture> kTextures{&WebImageDownloadManager::ClearTextureCallback,
                                                               &WebImageCacheManager::LoadCacheTexture2D,
                                                               &WebImageDownloadManager::DownLoadTexture2DFile};

// Shows the picture of newUrl on the element: show(picture) puts a picture on it.
template <class Element, class Listener, class Picture, class Show>
void SetWebPicture(Element& e, const PictureKind<Listener, Picture>& kind, const std::string& newUrl, Picture defaultPicture,
                   Show&& show) {
    // An empty URL ends a running request and shows the default unconditionally, so a null default
    // takes the old picture away. The callback gets false, as no web picture is shown.
    if (newUrl.empty()) {
        if (e.isInRequest) {
            if (auto* m = Manager()) (m->*kind.clear)(&e);
            e.isInRequest = false;
        }
        show(std::move(defaultPicture));
        e.url = newUrl;
        if (e.onDownloadComplete) e.onDownloadComplete(false);
        return;
    }
    if (newUrl != e.url) {
        // Both fields are set before the download starts, so a second call with the same URL
        // during it skips this block and reports nothing.
        e.isInRequest = true;
        e.url = newUrl;
        auto* m = Manager();
        // Drops the registration for the former URL, so that its late picture does not replace the
        // new one.
        if (m) (m->*kind.clear)(&e);
        auto& cache = WebImageCacheManager::Instance();
        const std::string cacheUrl = cache.GetLocalCacheUrl(newUrl);
        Picture cached = (cache.*kind.fromCache)(newUrl, cacheUrl);
        if (!engine::IsAlive(cached)) {
            // Without a live default the previous picture stays until the download arrives.
            if (engine::IsAlive(defaultPicture)) show(std::move(defaultPicture));
            if (m)
                webimage_detail::DownloadLocalFirst(newUrl, cacheUrl, [&](const std::string& from, bool saveCache) {
                    (m->*kind.download)(from, &e, saveCache);
                });
            return;
        }
        show(std::move(cached));
        if (e.onDownloadComplete) e.onDownloadComplete(true);
        return;
    }
    if (!e.isInRequest && e.onDownloadComplete) e.onDownloadComplete(true);
}

}  // namespace

void WebImage::SetImageSprite(Sprite picture) {
    sprite = std::move(picture);
    // The picture is stored even if it is null or dead; only the fitting needs a live one, because
    // it reads the size.
    if (engine::IsAlive(sprite) && aspectFitWidth) FitWidth(*this, sprite->size.x, sprite->size.y);
}

void WebImage::SetWebSprite(const std::string& newUrl, Sprite defaultSprite) {
    SetWebPicture(*this, kSprites, newUrl, std::move(defaultSprite), [this](Sprite s) { SetImageSprite(std::move(s)); });
}

void WebImage::OnLoadComplete(Sprite picture) {
    // A result can arrive after the element has died and is then dropped before anything is shown
    // or reported.
    if (!IsAlive()) return;
    CompleteLoad(*this, std::move(picture), [this](Sprite s) { SetImageSprite(std::move(s)); });
}

void WebImage::OnLoadFail(const std::string&) {
    if (!IsAlive()) return;
    FailLoad(*this);
}

void WebImage::OnDestroy() {
    // Unregisters before the base class tears the element down. The manager may already be gone at
    // that point.
    if (auto* m = Manager()) m->ClearSpriteCallback(this);
    Image::OnDestroy();
}

void WebRawImage::SetImageTexture(Texture picture) {
    texture = std::move(picture);
    if (engine::IsAlive(texture) && aspectFitWidth)
        FitWidth(*this, static_cast<float>(texture->width()), static_cast<float>(texture->height()));
}

void WebRawImage::SetWebTexture(const std::string& newUrl, Texture defaultTexture) {
    SetWebPicture(*this, kTextures, newUrl, std::move(defaultTexture), [this](Texture t) { SetImageTexture(std::move(t)); });
}

void WebRawImage::OnLoadComplete(Texture picture) {
    if (!IsAlive()) return;
    CompleteLoad(*this, std::move(picture), [this](Texture t) { SetImageTexture(std::move(t)); });
}

void WebRawImage::OnLoadFail(const std::string&) {
    if (!IsAlive()) return;
    FailLoad(*this);
}

void WebRawImage::OnDestroy() {
    if (auto* m = Manager()) m->ClearTextureCallback(this);
    RawImage::OnDestroy();
}

}  // namespace Com::Vantor::EngineBase
