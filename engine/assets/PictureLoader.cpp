#include "engine/assets/PictureLoader.h"

#include "engine/assets/AssetLoader.h"
#include "engine/ui/Graphic.h"

namespace engine {

namespace {
struct Hooks {
    PictureLoader::Backend load;
    std::function<bool(std::string_view)> exists;
};
Hooks& Current() {
    static Hooks hooks;
    return hooks;
}
}  // namespace

bool PictureLoader::Exists(std::string_view address) {
    if (address.empty()) return false;
    const auto& exists = Current().exists;
    return exists ? exists(address) : AssetLoader::Exists(address);
}

void PictureLoader::LoadAsync(const std::string& address, Done done) {
    if (!done) return;
    if (const auto& load = Current().load) {
        load(address, std::move(done));
        return;
    }
    if (!AssetLoader::Exists(address)) {
        done(nullptr);
        return;
    }
    auto asset = std::make_shared<PictureAsset>();
    asset->address = address;
    asset->sprite = std::make_shared<ui::Sprite>();
    asset->sprite->name = address;
    done(std::move(asset));
}

void PictureLoader::Release(const std::shared_ptr<PictureAsset>& asset) {
    if (asset) asset->released = true;
}

void PictureLoader::SetBackend(Backend backend, std::function<bool(std::string_view)> exists) {
    Current() = Hooks{std::move(backend), std::move(exists)};
}

}  // namespace engine
