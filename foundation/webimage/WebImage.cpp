#include "foundation/webimage/WebImage.h"

namespace Com::Vantor::EngineBase {

namespace {

template <class Element>
void FitWidth(Element& e, float nativeW, float nativeH) {
    auto* rect = e.GetRectTransform();
    const float w = rect->rect().width;
    rect->sizeDelta = {nativeW, nativeH};
    if (nativeW > 0) rect->sizeDelta = {w, w * nativeH / nativeW};
}

WebImageDownloadManager* Manager() { return WebImageDownloadManager::Instance(); }

}  // namespace

void WebImage::SetImageSprite(Sprite picture) {
    sprite = std::move(picture);
    if (engine::IsAlive(sprite) && aspectFitWidth) FitWidth(*this, sprite->size.x, sprite->size.y);
}

void WebImage::SetWebSprite(const std::string& newUrl, Sprite defaultSprite) {
    if (newUrl.empty()) {
        if (isInRequest) {
            if (auto* m = Manager()) m->ClearSpriteCallback(this);
            isInRequest = false;
        }
        SetImageSprite(std::move(defaultSprite));
        url = newUrl;
        if (onDownloadComplete) onDownloadComplete(false);
        return;
    }
    if (newUrl != url) {
        isInRequest = true;
        url = newUrl;
        auto* m = Manager();
        if (m) m->ClearSpriteCallback(this);
        auto& cache = WebImageCacheManager::Instance();
        const std::string cacheUrl = cache.GetLocalCacheUrl(newUrl);
        Sprite cached = cache.LoadCacheSprite(newUrl, cacheUrl);
        if (!engine::IsAlive(cached)) {
            if (engine::IsAlive(defaultSprite)) SetImageSprite(std::move(defaultSprite));
            if (m) {
                if (!cacheUrl.empty())
                    m->DownLoadSpriteFile(cacheUrl, this, false);
                else
                    m->DownLoadSpriteFile(newUrl, this, true);
            }
            return;
        }
        SetImageSprite(std::move(cached));
        if (onDownloadComplete) onDownloadComplete(true);
        return;
    }
    if (!isInRequest && onDownloadComplete) onDownloadComplete(true);
}

void WebImage::OnLoadComplete(Sprite picture) {
    if (!IsAlive()) return;
    isInRequest = false;
    const bool ok = engine::IsAlive(picture);
    if (ok) SetImageSprite(std::move(picture));
    if (onDownloadComplete) onDownloadComplete(ok);
}

void WebImage::OnLoadFail(const std::string&) {
    if (!IsAlive()) return;
    isInRequest = false;
    url.clear();
    if (onDownloadComplete) onDownloadComplete(false);
}

void WebImage::OnDestroy() {
    if (auto* m = Manager()) m->ClearSpriteCallback(this);
    Image::OnDestroy();
}

void WebRawImage::SetImageTexture(Texture picture) {
    texture = std::move(picture);
    if (engine::IsAlive(texture) && aspectFitWidth)
        FitWidth(*this, static_cast<float>(texture->width()), static_cast<float>(texture->height()));
}

void WebRawImage::SetWebTexture(const std::string& newUrl, Texture defaultTexture) {
    if (newUrl.empty()) {
        if (isInRequest) {
            if (auto* m = Manager()) m->ClearTextureCallback(this);
            isInRequest = false;
        }
        SetImageTexture(std::move(defaultTexture));
        url = newUrl;
        if (onDownloadComplete) onDownloadComplete(false);
        return;
    }
    if (newUrl != url) {
        isInRequest = true;
        url = newUrl;
        auto* m = Manager();
        if (m) m->ClearTextureCallback(this);
        auto& cache = WebImageCacheManager::Instance();
        const std::string cacheUrl = cache.GetLocalCacheUrl(newUrl);
        Texture cached = cache.LoadCacheTexture2D(newUrl, cacheUrl);
        if (!engine::IsAlive(cached)) {
            if (engine::IsAlive(defaultTexture)) SetImageTexture(std::move(defaultTexture));
            if (m) {
                if (!cacheUrl.empty())
                    m->DownLoadTexture2DFile(cacheUrl, this, false);
                else
                    m->DownLoadTexture2DFile(newUrl, this, true);
            }
            return;
        }
        SetImageTexture(std::move(cached));
        if (onDownloadComplete) onDownloadComplete(true);
        return;
    }
    if (!isInRequest && onDownloadComplete) onDownloadComplete(true);
}

void WebRawImage::OnLoadComplete(Texture picture) {
    if (!IsAlive()) return;
    isInRequest = false;
    const bool ok = engine::IsAlive(picture);
    if (ok) SetImageTexture(std::move(picture));
    if (onDownloadComplete) onDownloadComplete(ok);
}

void WebRawImage::OnLoadFail(const std::string&) {
    if (!IsAlive()) return;
    isInRequest = false;
    url.clear();
    if (onDownloadComplete) onDownloadComplete(false);
}

void WebRawImage::OnDestroy() {
    if (auto* m = Manager()) m->ClearTextureCallback(this);
    RawImage::OnDestroy();
}

}  // namespace Com::Vantor::EngineBase
