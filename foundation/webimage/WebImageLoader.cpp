/*
 * Carries one picture request from its settings to its target. Start checks and normalises the
 * URL, registers the loader under its target's instance id and hands over to the details object,
 * which tries the cache and then asks the download manager for the local copy or the URL. The
 * picture or the failure comes back through OnLoadComplete or OnLoadFail. These, like a cancel,
 * end in Finish, which runs the end actions and gives up the registration and the loader's hold on
 * itself.
 */
#include "foundation/webimage/WebImageLoader.h"

#include <unordered_map>

#include "engine/base/Format.h"
#include "engine/core/Log.h"

namespace Com::Vantor::EngineBase {

namespace {

// Maps a target's instance id to the loader working on it. An entry is a strong reference, so it
// keeps its loader alive.
std::unordered_map<int32_t, std::shared_ptr<WebImageLoader>>& Dict() {
    static std::unordered_map<int32_t, std::shared_ptr<WebImageLoader>> dict;
    return dict;
}

WebImageDownloadManager& Manager() {
    if (!WebImageDownloadManager::Instance()) WebImageDownloadManager::OnRuntimeMethodLoad();
    return *WebImageDownloadManager::Instance();
}

std::string Describe(const engine::Component* c) {
    if (!c || !c->GetGameObject()) return "null";
    return c->Name() + " (" + c->TypeName() + ")";
}

const char* Bool(bool b) { return b ? "True" : "False"; }

template <class Graphic>
void SetGraphicAlpha(Graphic* g, float alpha) {
    if (g) g->color.a = alpha;
}

// Absolute form of a URL with a scheme and an authority; empty when it is not one.
std::string AbsoluteUrl(const std::string& url) {
    // The text before the separator must be a scheme, starting with a letter: 1http is refused for
    // its first character, and an empty scheme by sep == 0.
    const size_t sep = url.find("://");
    if (sep == std::string::npos || sep == 0) return {};
    for (size_t i = 0; i < sep; ++i) {
        const char c = url[i];
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.') ||
            (i == 0 && !std::isalpha(static_cast<unsigned char>(c))))
            return {};
    }
    for (char c : url)
        if (std::isspace(static_cast<unsigned char>(c)) || c == '\0') return {};
    std::string out = url;
    for (size_t i = 0; i < sep; ++i) out[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(out[i])));
    const std::string scheme = out.substr(0, sep);
    // A file URL has an empty authority, which the host check would refuse. Other schemes need a
    // host, and a bare host gets a slash, so both spellings reach the cache as one URL.
    if (scheme != "file") {
        const size_t hostStart = sep + 3;
        if (hostStart >= out.size() || out[hostStart] == '/') return {};
        if (out.find('/', hostStart) == std::string::npos) out += '/';
    }
    return out;
}

}  // namespace

// Hiding comes first, because a cache hit calls OnLoadComplete before this returns and SetImage
// there puts the alpha back. withTarget is false for callback loads, whose SetImage would pass the
// loading placeholder to the caller as the result.
void BaseWebLoaderDetails::LoadSprite(bool withTarget) {
    WebImageLoader& l = WebImageLoader_;
    if (withTarget && l.LoadingTransparent()) SetTransparent();
    auto& cache = WebImageCacheManager::Instance();
    const std::string local = cache.GetLocalCacheUrl(l.Url());
    Sprite picture = cache.LoadCacheSprite(l.Url(), local);
    if (IsAlive(picture)) {
        // This can release the last reference to the loader, and this details object with it, so
        // touch no member afterwards.
        l.OnLoadComplete(picture);
        return;
    }
    if (withTarget && IsAlive(l.LoadingSprite())) SetImage(l.LoadingSprite());
    // A local copy is fetched with saving off, as it is already stored. Cached only decides
    // whether a picture from the URL is saved; the lookups above run either way.
    if (!local.empty())
        Manager().DownLoadSpriteFile(local, &l, false);
    else
        Manager().DownLoadSpriteFile(l.Url(), &l, l.Cached());
}

// Follows the order of LoadSprite, with the same lifetime rule after OnLoadComplete, but reads
// only the texture placeholder.
void BaseWebLoaderDetails::LoadTexture(bool withTarget) {
    WebImageLoader& l = WebImageLoader_;
    if (withTarget && l.LoadingTransparent()) SetTransparent();
    auto& cache = WebImageCacheManager::Instance();
    const std::string local = cache.GetLocalCacheUrl(l.Url());
    Texture picture = cache.LoadCacheTexture2D(l.Url(), local);
    if (IsAlive(picture)) {
        l.OnLoadComplete(picture);
        return;
    }
    if (withTarget && IsAlive(l.LoadingTexture())) SetImage(l.LoadingTexture());
    if (!local.empty())
        Manager().DownLoadTexture2DFile(local, &l, false);
    else
        Manager().DownLoadTexture2DFile(l.Url(), &l, l.Cached());
}

// Goes through the virtual SetImage, so the placeholder gets the same sizing and alpha handling as
// a loaded picture.
void BaseSpriteLoaderDetails::LoadErrorImage() {
    if (IsAlive(WebImageLoader_.ErrorSprite())) SetImage(WebImageLoader_.ErrorSprite());
}

void BaseTextureLoaderDetails::LoadErrorImage() {
    if (IsAlive(WebImageLoader_.ErrorTexture())) SetImage(WebImageLoader_.ErrorTexture());
}

// The sprite must be assigned before SetNativeSize, which takes the size from it. The alpha put
// back is the one given to SetLoadingTransparent, not one read from the image.
void UiImageLoaderDetails::SetImage(const Sprite& sprite) {
    engine::ui::Image* image = uiImage.Get();
    if (!image) return;
    image->sprite = sprite;
    if (setNativeSize) image->SetNativeSize();
    if (WebImageLoader_.LoadingTransparent()) SetAlpha(WebImageLoader_.OriginAlpha());
}
void UiImageLoaderDetails::SetAlpha(float alpha) { SetGraphicAlpha(uiImage.Get(), alpha); }

void SpriteRendererLoaderDetails::SetImage(const Sprite& sprite) {
    engine::SpriteRenderer* r = spriteRenderer.Get();
    if (!r) return;
    r->sprite = sprite;
    if (WebImageLoader_.LoadingTransparent()) SetAlpha(WebImageLoader_.OriginAlpha());
}
void SpriteRendererLoaderDetails::SetAlpha(float alpha) { SetGraphicAlpha(spriteRenderer.Get(), alpha); }

void RawImageLoaderDetails::SetImage(const Texture& texture) {
    engine::ui::RawImage* image = rawImage.Get();
    if (!image) return;
    image->texture = texture;
    if (setNativeSize) image->SetNativeSize();
    if (WebImageLoader_.LoadingTransparent()) SetAlpha(WebImageLoader_.OriginAlpha());
}
void RawImageLoaderDetails::SetAlpha(float alpha) { SetGraphicAlpha(rawImage.Get(), alpha); }

// The picture goes into the material, so a missing or dead material makes this do nothing; the
// load still goes on to its loaded and end actions.
void RendererLoaderDetails::SetImage(const Texture& texture) {
    engine::Renderer* r = renderer.Get();
    if (!r || !r->material || !r->material->IsAlive()) return;
    r->material->mainTexture = texture;
    if (WebImageLoader_.LoadingTransparent()) SetAlpha(WebImageLoader_.OriginAlpha());
}
void RendererLoaderDetails::SetAlpha(float alpha) {
    engine::Renderer* r = renderer.Get();
    if (r && r->material && r->material->IsAlive()) r->material->color.a = alpha;
}

// Logging starts switched off, so calls chained before SetEnableLog(true) leave no line; put that
// call first to see them.
void WebImageLoader::Log(const std::string& line) const {
    if (enableLog_) engine::Log::Info(line);
}

WebImageLoader& WebImageLoader::SetUrl(std::string url) {
    url_ = std::move(url);
    Log("[WebImageLoader] Url set : " + url_);
    return *this;
}

WebImageLoader& WebImageLoader::SetLoadingTransparent(bool on, float originAlpha) {
    loadingTransparent_ = on;
    originAlpha_ = originAlpha;
    Log(engine::Format("[WebImageLoader] Loading Transparent set : {0} | {1}", Bool(on), originAlpha));
    return *this;
}

// Replaces the details, so the last Load or Into before Start decides where the picture goes. A
// Load has no target and thus id 0, which keeps it out of the registry.
WebImageLoader& WebImageLoader::Load(engine::Delegate<void(Sprite)> action) {
    type_ = WebLoaderType::DownloadSprite;
    details_ = std::make_unique<LoadSpriteLoaderDetails>(*this, std::move(action));
    Log("[WebImageLoader] set Load Mode");
    return *this;
}

WebImageLoader& WebImageLoader::Load(engine::Delegate<void(Texture)> action) {
    type_ = WebLoaderType::DownloadTexture;
    details_ = std::make_unique<LoadTextureLoaderDetails>(*this, std::move(action));
    Log("[WebImageLoader] set Load Mode");
    return *this;
}

WebImageLoader& WebImageLoader::Into(engine::ui::Image* image, bool setNativeSize) {
    type_ = WebLoaderType::UiImage;
    details_ = std::make_unique<UiImageLoaderDetails>(*this, image, setNativeSize);
    Log("[WebImageLoader] Target as UIImage set : " + Describe(image));
    return *this;
}

WebImageLoader& WebImageLoader::Into(engine::ui::RawImage* image, bool setNativeSize) {
    type_ = WebLoaderType::RawImage;
    details_ = std::make_unique<RawImageLoaderDetails>(*this, image, setNativeSize);
    Log("[WebImageLoader] Target as RawImage set : " + Describe(image));
    return *this;
}

WebImageLoader& WebImageLoader::Into(engine::SpriteRenderer* renderer) {
    type_ = WebLoaderType::SpriteRenderer;
    details_ = std::make_unique<SpriteRendererLoaderDetails>(*this, renderer);
    Log("[WebImageLoader] Target as SpriteRenderer set : " + Describe(renderer));
    return *this;
}

WebImageLoader& WebImageLoader::Into(engine::Renderer* renderer) {
    type_ = WebLoaderType::Renderer;
    details_ = std::make_unique<RendererLoaderDetails>(*this, renderer);
    Log("[WebImageLoader] Target as Renderer set : " + Describe(renderer));
    return *this;
}

WebImageLoader& WebImageLoader::SetCached(bool on) {
    cached_ = on;
    Log(std::string("[WebImageLoader] Cache enabled : ") + Bool(on));
    return *this;
}

WebImageLoader& WebImageLoader::SetEnableLog(bool on) {
    enableLog_ = on;
    Log(std::string("[WebImageLoader] Logging enabled : ") + Bool(on));
    return *this;
}

// Texture placeholders serve raw images and renderers, sprite placeholders interface images and
// sprite renderers. They are stored apart, so one of the wrong kind is never shown.
WebImageLoader& WebImageLoader::SetLoadingImage(Texture texture) {
    loadingTexture_ = std::move(texture);
    Log("[WebImageLoader] Loading placeholder has been set.");
    return *this;
}
WebImageLoader& WebImageLoader::SetLoadingImage(Sprite sprite) {
    loadingSprite_ = std::move(sprite);
    Log("[WebImageLoader] Loading placeholder has been set.");
    return *this;
}
WebImageLoader& WebImageLoader::SetErrorImage(Texture texture) {
    errorTexture_ = std::move(texture);
    Log("[WebImageLoader] Error placeholder has been set.");
    return *this;
}
WebImageLoader& WebImageLoader::SetErrorImage(Sprite sprite) {
    errorSprite_ = std::move(sprite);
    Log("[WebImageLoader] Error placeholder has been set.");
    return *this;
}

// Repeated calls add up, and the actions run in the order added. AddOnce drops an empty or equal
// action, but the line is logged regardless.
WebImageLoader& WebImageLoader::WithStartAction(Action action) {
    AddOnce(StartActionList, std::move(action));
    Log("[WebImageLoader] On start action set : System.Action");
    return *this;
}
WebImageLoader& WebImageLoader::WithDownloadedAction(Action action) {
    AddOnce(DownloadedActionList, std::move(action));
    Log("[WebImageLoader] On downloaded action set : System.Action");
    return *this;
}
WebImageLoader& WebImageLoader::WithLoadedSpriteAction(engine::Delegate<void(Sprite)> action) {
    AddOnce(LoadedSpriteActionList, std::move(action));
    Log("[WebImageLoader] On loaded action set : System.Action`1[Sprite]");
    return *this;
}
WebImageLoader& WebImageLoader::WithLoadedTextureAction(engine::Delegate<void(Texture)> action) {
    AddOnce(LoadedTextureActionList, std::move(action));
    Log("[WebImageLoader] On loaded action set : System.Action`1[Texture2D]");
    return *this;
}
WebImageLoader& WebImageLoader::WithErrorAction(engine::Delegate<void(std::string)> action) {
    AddOnce(ErrorActionList, std::move(action));
    Log("[WebImageLoader] On error action set : System.Action`1[System.String]");
    return *this;
}
WebImageLoader& WebImageLoader::WithCancelAction(Action action) {
    AddOnce(CancelActionList, std::move(action));
    Log("[WebImageLoader] On cancel action set : System.Action");
    return *this;
}
WebImageLoader& WebImageLoader::WithEndAction(Action action) {
    AddOnce(EndActionList, std::move(action));
    Log("[WebImageLoader] On end action set : System.Action");
    return *this;
}

// Needs a loader owned by a shared_ptr, as Get returns. Clearing finished_ lets a finished loader
// run again with the same settings and actions.
void WebImageLoader::Start() {
    self_ = shared_from_this();
    finished_ = false;
    if (url_.empty()) {
        Error("Url has not been set. Use 'load' function to set image url.");
        return;
    }
    if (type_ == WebLoaderType::None || !details_) {
        Error("WebLoaderType has not been set. Use 'into/download' function to set WebLoaderType.");
        return;
    }
    const std::string absolute = AbsoluteUrl(url_);
    if (absolute.empty()) {
        Error("Url is not correct.");
        return;
    }
    url_ = absolute;
    // Registering comes before the start actions, so a loader already busy with this target runs
    // its cancel and end actions before this one reports its start.
    WebImageLoaderManager::Add(*this);
    Log("[WebImageLoader] Start Working. Url = \n" + url_);
    // Loops over a copy, because an action may add to the list, and a growing vector would
    // invalidate the iteration.
    for (const auto& a : std::vector<Action>(StartActionList))
        if (a) a();
    details_->LoadImage();
}

// Cache hits and downloads both land here. The target is set between the downloaded and the loaded
// actions, so a loaded action finds the picture in place. The finished_ test drops a result that
// arrives after a cancel.
void WebImageLoader::OnLoadComplete(Sprite sprite) {
    if (finished_) return;
    for (const auto& a : std::vector<Action>(DownloadedActionList))
        if (a) a();
    if (details_) details_->SetImage(sprite);
    for (const auto& a : std::vector<engine::Delegate<void(Sprite)>>(LoadedSpriteActionList))
        if (a) a(sprite);
    Finish();
}

// A texture that reaches a loader with a sprite target meets the empty base SetImage, but the
// texture actions and Finish still run.
void WebImageLoader::OnLoadComplete(Texture texture) {
    if (finished_) return;
    for (const auto& a : std::vector<Action>(DownloadedActionList))
        if (a) a();
    if (details_) details_->SetImage(texture);
    for (const auto& a : std::vector<engine::Delegate<void(Texture)>>(LoadedTextureActionList))
        if (a) a(texture);
    Finish();
}

void WebImageLoader::OnLoadFail(const std::string& errorMsg) {
    if (finished_) return;
    Error("Error while downloading the image : " + errorMsg);
}

// Serves both the failed checks in Start and failed downloads. A live error placeholder is set
// after the error actions, so it replaces a picture they put on the target.
void WebImageLoader::Error(const std::string& message) {
    if (enableLog_) engine::Log::Error("[WebImageLoader] Error : " + message);
    for (const auto& a : std::vector<engine::Delegate<void(std::string)>>(ErrorActionList))
        if (a) a(message);
    if (details_) details_->LoadErrorImage();
    Finish();
}

void WebImageLoader::Finish() {
    if (finished_) return;
    // Set before the end actions, so an action that calls ClearListener returns at its guard and
    // the list does not run twice.
    finished_ = true;
    Log("[WebImageLoader] Operation has been finished.");
    for (const auto& a : std::vector<Action>(EndActionList))
        if (a) a();
    auto keep = std::move(self_);  // released when this call returns
    // Erasing the registry entry may drop another reference to this loader; keep still holds it,
    // so the object outlives this call.
    WebImageLoaderManager::Remove(*this);
}

// Runs the cancel actions and then, through Finish, the end actions, but no error actions. A
// loader that was never started runs both lists too.
void WebImageLoader::ClearListener() {
    if (finished_) return;
    Log("[WebImageLoader] ClearListener.");
    for (const auto& a : std::vector<Action>(CancelActionList))
        if (a) a();
    // The download manager was handed a raw pointer to this loader and must forget it before
    // Finish lets the loader go.
    if (auto* m = WebImageDownloadManager::Instance()) {
        m->ClearTextureCallback(this);
        m->ClearSpriteCallback(this);
    }
    Finish();
}

// Loads with id 0, which are callback loads and those whose target was null or dead, stay
// unregistered, so several can run side by side.
void WebImageLoaderManager::Add(WebImageLoader& loader) {
    const int32_t id = loader.UniqueId();
    if (!loader.LoaderDetails() || id == 0) return;
    auto& dict = Dict();
    if (auto it = dict.find(id); it != dict.end()) {
        auto previous = it->second;
        dict.erase(it);
        // The old loader is cancelled before the new one is stored, because its Finish calls
        // Remove with the same id and would take out the new entry. A loader restarted on its own
        // target is not cancelled.
        if (previous.get() != &loader) previous->ClearListener();
    }
    dict[id] = loader.shared_from_this();
}

void WebImageLoaderManager::Remove(WebImageLoader& loader) {
    const int32_t id = loader.UniqueId();
    if (!loader.LoaderDetails() || id == 0) return;
    Dict().erase(id);
}

size_t WebImageLoaderManager::Count() { return Dict().size(); }

}  // namespace Com::Vantor::EngineBase
