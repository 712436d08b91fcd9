#pragma once
// Pictures loaded by address, asynchronously. A load hands its picture (a held asset) to the
// callback, later or at once; whoever keeps it releases it. The packaged assets complete at once;
// a backend can replace the loading (a platform's bundles, tests).
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace engine {
namespace ui {
struct Sprite;
}

struct PictureAsset {
    std::string address;
    std::shared_ptr<ui::Sprite> sprite;
    bool released = false;
};

class PictureLoader {
public:
    using Done = std::function<void(std::shared_ptr<PictureAsset>)>;
    using Backend = std::function<void(const std::string& address, Done done)>;

    static bool Exists(std::string_view address);
    // `done` receives the picture, or null when it cannot be loaded.
    static void LoadAsync(const std::string& address, Done done);
    static void Release(const std::shared_ptr<PictureAsset>& asset);
    // Replaces the loading and the existence check (empty: the packaged assets).
    static void SetBackend(Backend backend, std::function<bool(std::string_view)> exists = {});
};

}  // namespace engine
