/*
 * Splits the work between a loader, which holds the settings, the actions and the life cycle, and
 * a details object, which knows one kind of target. Load or Into creates the details, and Start
 * calls their LoadImage; the result returns to the loader, which passes it to the details'
 * SetImage. Sprites and textures take parallel paths through separate overloads. The setters
 * return the loader so that calls chain, and Start needs a URL and a Load or Into before it.
 */
#pragma once
// WebImageLoader: a builder that loads one web picture into one target (interface image, raw
// image, sprite renderer, a renderer's material, or a callback), from the memory cache when it can,
// otherwise through the download manager. WebImageLoaderManager lets one loader work on a target
// at a time: starting another cancels the one before. A loader keeps itself alive from Start until
// it finishes (loaded, failed or cancelled). Main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>
#include "engine/base/Delegate.h"
#include "engine/core/Ref.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RawImage.h"
#include "foundation/webimage/WebImageDownload.h"

namespace Com::Vantor::EngineBase {

// Start only tests this against None; the behaviour for each kind of target comes from the virtual
// methods of the details object.
enum class WebLoaderType : int32_t {
    None = 0,
    DownloadSprite = 1,
    DownloadTexture = 2,
    UiImage = 3,
    RawImage = 4,
    Renderer = 5,
    SpriteRenderer = 6,
};

class WebImageLoader;

// The loader owns its details through a unique_ptr, so the reference back to it stays valid for as
// long as the details exist. Copying settings here is unnecessary: they are read from the loader
// when needed.
class BaseWebLoaderDetails {
public:
    // A null or dead target gives id 0, which the registry skips. The test must come first, as
    // GetInstanceID is called through the pointer.
    BaseWebLoaderDetails(WebImageLoader& loader, const engine::Object* target)
        : WebImageLoader_(loader), UniqueId(target && target->IsAlive() ? target->GetInstanceID() : 0) {}
    virtual ~BaseWebLoaderDetails() = default;
    virtual void LoadImage() = 0;
    // Stays empty for callback loads, so their delegate never receives an error placeholder; the
    // failure reaches the caller through the error actions.
    virtual void LoadErrorImage() {}
    // Each derived class overrides one overload. A picture of the other kind lands in the empty
    // one and is ignored.
    virtual void SetImage(const Sprite&) {}
    virtual void SetImage(const Texture&) {}
    virtual void SetTransparent() {}

    WebImageLoader& WebImageLoader_;
    // Fixed at construction, so the registry entry can still be found and removed after the target
    // itself has been destroyed.
    const int32_t UniqueId;

protected:
    // withTarget allows changes to the target before the picture is there: hiding it and showing
    // the loading placeholder.
    void LoadSprite(bool withTarget);
    void LoadTexture(bool withTarget);
};

// Leaves SetImage and SetAlpha to the concrete target; hiding is alpha 0, so the target stays
// enabled and keeps its old sprite meanwhile.
class BaseSpriteLoaderDetails : public BaseWebLoaderDetails {
public:
    using BaseWebLoaderDetails::BaseWebLoaderDetails;
    void LoadImage() override { LoadSprite(true); }
    void LoadErrorImage() override;
    void SetTransparent() override { SetAlpha(0.0f); }
    virtual void SetAlpha(float alpha) = 0;
};

class BaseTextureLoaderDetails : public BaseWebLoaderDetails {
public:
    using BaseWebLoaderDetails::BaseWebLoaderDetails;
    void LoadImage() override { LoadTexture(true); }
    void LoadErrorImage() override;
    void SetTransparent() override { SetAlpha(0.0f); }
    virtual void SetAlpha(float alpha) = 0;
};

class UiImageLoaderDetails final : public BaseSpriteLoaderDetails {
public:
    UiImageLoaderDetails(WebImageLoader& l, engine::ui::Image* image, bool nativeSize)
        : BaseSpriteLoaderDetails(l, image), uiImage(image), setNativeSize(nativeSize) {}
    void SetImage(const Sprite& sprite) override;
    void SetAlpha(float alpha) override;
    // Read through Get at each use and tested for null, because the download may end long after
    // Into was called.
    engine::Ref<engine::ui::Image> uiImage;
    bool setNativeSize;
};

class SpriteRendererLoaderDetails final : public BaseSpriteLoaderDetails {
public:
    SpriteRendererLoaderDetails(WebImageLoader& l, engine::SpriteRenderer* r)
        : BaseSpriteLoaderDetails(l, r), spriteRenderer(r) {}
    void SetImage(const Sprite& sprite) override;
    void SetAlpha(float alpha) override;
    engine::Ref<engine::SpriteRenderer> spriteRenderer;
};

class RawImageLoaderDetails final : public BaseTextureLoaderDetails {
public:
    RawImageLoaderDetails(WebImageLoader& l, engine::ui::RawImage* image, bool nativeSize)
        : BaseTextureLoaderDetails(l, image), rawImage(image), setNativeSize(nativeSize) {}
    void SetImage(const Texture& texture) override;
    void SetAlpha(float alpha) override;
    engine::Ref<engine::ui::RawImage> rawImage;
    bool setNativeSize;
};

class RendererLoaderDetails final : public BaseTextureLoaderDetails {
public:
    RendererLoaderDetails(WebImageLoader& l, engine::Renderer* r) : BaseTextureLoaderDetails(l, r), renderer(r) {}
    void SetImage(const Texture& texture) override;
    void SetAlpha(float alpha) override;
    engine::Ref<engine::Renderer> renderer;
};

// Delivers to a delegate instead of a target. With no target the id is 0, so starting one such
// load never cancels another.
class LoadSpriteLoaderDetails final : public BaseWebLoaderDetails {
public:
    LoadSpriteLoaderDetails(WebImageLoader& l, engine::Delegate<void(Sprite)> action)
        : BaseWebLoaderDetails(l, nullptr), loadAction(std::move(action)) {}
    void LoadImage() override { LoadSprite(false); }
    // The delegate runs where a target would be set: after the downloaded actions and before the
    // loaded ones.
    void SetImage(const Sprite& sprite) override {
        if (loadAction) loadAction(sprite);
    }
    engine::Delegate<void(Sprite)> loadAction;
};

class LoadTextureLoaderDetails final : public BaseWebLoaderDetails {
public:
    LoadTextureLoaderDetails(WebImageLoader& l, engine::Delegate<void(Texture)> action)
        : BaseWebLoaderDetails(l, nullptr), loadAction(std::move(action)) {}
    void LoadImage() override { LoadTexture(false); }
    void SetImage(const Texture& texture) override {
        if (loadAction) loadAction(texture);
    }
    engine::Delegate<void(Texture)> loadAction;
};

class WebImageLoader final : public IWebSpriteLoading,
                             public IWebTexture2DLoading,
                             public std::enable_shared_from_this<WebImageLoader> {
public:
    using Action = engine::Delegate<void()>;

    // The constructor is private, so make_shared can't reach it and new is used here. Since this
    // is the only way to get a loader, shared_from_this in Start and Add finds an owner.
    static std::shared_ptr<WebImageLoader> Get() { return std::shared_ptr<WebImageLoader>(new WebImageLoader()); }

    WebImageLoader& SetUrl(std::string url);
    WebImageLoader& SetLoadingTransparent(bool on, float originAlpha = 1.0f);
    WebImageLoader& Load(engine::Delegate<void(Sprite)> action);
    WebImageLoader& Load(engine::Delegate<void(Texture)> action);
    WebImageLoader& Into(engine::ui::Image* image, bool setNativeSize = false);
    WebImageLoader& Into(engine::ui::RawImage* image, bool setNativeSize = false);
    WebImageLoader& Into(engine::SpriteRenderer* renderer);
    WebImageLoader& Into(engine::Renderer* renderer);
    WebImageLoader& SetCached(bool on);
    WebImageLoader& SetEnableLog(bool on);
    WebImageLoader& SetLoadingImage(Texture texture);
    WebImageLoader& SetLoadingImage(Sprite sprite);
    WebImageLoader& SetErrorImage(Texture texture);
    WebImageLoader& SetErrorImage(Sprite sprite);
    WebImageLoader& WithStartAction(Action action);
    WebImageLoader& WithDownloadedAction(Action action);
    WebImageLoader& WithLoadedSpriteAction(engine::Delegate<void(Sprite)> action);
    WebImageLoader& WithLoadedTextureAction(engine::Delegate<void(Texture)> action);
    WebImageLoader& WithErrorAction(engine::Delegate<void(std::string)> action);
    WebImageLoader& WithCancelAction(Action action);
    WebImageLoader& WithEndAction(Action action);
    void Start();
    // Cancels the loader.
    void ClearListener();

    void OnLoadComplete(Sprite sprite) override;
    void OnLoadComplete(Texture texture) override;
    void OnLoadFail(const std::string& errorMsg) override;
    // Constant even for a finished loader; late results are stopped by the finished_ test in
    // OnLoadComplete.
    bool IsEnableWebSpriteLoading() const override { return true; }
    bool IsEnableWebTexture2DLoading() const override { return true; }

    const std::string& Url() const { return url_; }
    WebLoaderType GetWebLoaderType() const { return type_; }
    BaseWebLoaderDetails* LoaderDetails() const { return details_.get(); }
    // Is 0 until Load or Into has created the details, the same value as for a load without a
    // target.
    int32_t UniqueId() const { return details_ ? details_->UniqueId : 0; }
    bool LoadingTransparent() const { return loadingTransparent_; }
    float OriginAlpha() const { return originAlpha_; }
    bool Cached() const { return cached_; }
    bool EnableLog() const { return enableLog_; }
    const Texture& LoadingTexture() const { return loadingTexture_; }
    const Sprite& LoadingSprite() const { return loadingSprite_; }
    const Texture& ErrorTexture() const { return errorTexture_; }
    const Sprite& ErrorSprite() const { return errorSprite_; }
    bool Finished() const { return finished_; }

private:
    WebImageLoader() = default;
    void Log(const std::string& line) const;
    void Error(const std::string& message);
    void Finish();
    // Compares with each stored delegate and appends only a new one, so registering the same
    // action twice runs it once. Returns false for an empty or equal delegate.
    template <class D>
    static bool AddOnce(std::vector<D>& set, D d) {
        if (!d) return false;
        for (const D& x : set)
            if (x == d) return false;
        set.push_back(std::move(d));
        return true;
    }

    // Start replaces the text from SetUrl with the normalised form, once the checks have passed.
    std::string url_;
    WebLoaderType type_ = WebLoaderType::None;
    std::unique_ptr<BaseWebLoaderDetails> details_;
    bool loadingTransparent_ = false;
    // Used only while loadingTransparent_ is on; SetImage writes it to the target together with
    // the picture.
    float originAlpha_ = 1.0f;
    bool cached_ = true;
    bool enableLog_ = false;
    Texture loadingTexture_, errorTexture_;
    Sprite loadingSprite_, errorSprite_;
    // Not cleared by Finish, so a loader started again runs the same actions again.
    std::vector<Action> StartActionList, DownloadedActionList, CancelActionList, EndActionList;
    std::vector<engine::Delegate<void(Sprite)>> LoadedSpriteActionList;
    std::vector<engine::Delegate<void(Texture)>> LoadedTextureActionList;
    std::vector<engine::Delegate<void(std::string)>> ErrorActionList;
    // A deliberate cycle: set by Start and moved out by Finish, it lets the caller drop its own
    // pointer during a download. Without Finish the loader would never be freed.
    std::shared_ptr<WebImageLoader> self_;
    // Also false before the first Start, so it does not tell a waiting loader from a running one.
    bool finished_ = false;
};

// Which loader works on which target.
class WebImageLoaderManager {
public:
    // Cancels a different loader registered for the same target before storing this one.
    static void Add(WebImageLoader& loader);
    static void Remove(WebImageLoader& loader);
    static size_t Count();
};

}  // namespace Com::Vantor::EngineBase
