#pragma once
// Interface elements that show a picture given by URL: WebImage (a sprite) and WebRawImage (a
// texture). The cached picture shows at once; otherwise the default shows, the picture is
// downloaded and shown when it arrives. onDownloadComplete tells whether a picture for the URL is
// shown. Main thread only.
#include <functional>
#include <string>
#include "engine/ui/Graphic.h"
#include "engine/ui/RawImage.h"
#include "foundation/webimage/WebImageDownload.h"

namespace Com::Vantor::EngineBase {

class WebImage : public engine::ui::Image, public IWebSpriteLoading {
public:
    bool aspectFitWidth = false;
    std::string url;  // empty: none
    bool isInRequest = false;
    std::function<void(bool)> onDownloadComplete;

    void SetWebSprite(const std::string& newUrl, std::function<void(bool)> callback, Sprite defaultSprite) {
        onDownloadComplete = std::move(callback);
        SetWebSprite(newUrl, std::move(defaultSprite));
    }
    void SetWebSprite(const std::string& newUrl, Sprite defaultSprite);
    void SetAspectFitWidth(bool on) { aspectFitWidth = on; }

    void OnLoadComplete(Sprite picture) override;
    void OnLoadFail(const std::string& errorMsg) override;
    bool IsEnableWebSpriteLoading() const override { return IsAlive(); }
    void OnDestroy() override;

private:
    void SetImageSprite(Sprite picture);
};

class WebRawImage : public engine::ui::RawImage, public IWebTexture2DLoading {
public:
    bool aspectFitWidth = false;
    std::string url;
    bool isInRequest = false;
    std::function<void(bool)> onDownloadComplete;

    void SetWebTexture(const std::string& newUrl, std::function<void(bool)> callback, Texture defaultTexture) {
        onDownloadComplete = std::move(callback);
        SetWebTexture(newUrl, std::move(defaultTexture));
    }
    void SetWebTexture(const std::string& newUrl, Texture defaultTexture = nullptr);
    void SetAspectFitWidth(bool on) { aspectFitWidth = on; }

    void OnLoadComplete(Texture picture) override;
    void OnLoadFail(const std::string& errorMsg) override;
    bool IsEnableWebTexture2DLoading() const override { return IsAlive(); }
    void OnDestroy() override;

private:
    void SetImageTexture(Texture picture);
};

}  // namespace Com::Vantor::EngineBase
