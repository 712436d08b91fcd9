// Language archives from outside: an apply takes the archive or fails with one of the runtime's
// exceptions; never a crash, an overrun or a hang, and the layer's terms stay readable.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/base/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/l10n/Localization.h"
#include "game/app/LanguagePack.h"
#include "platform/DesktopAPI.h"
#include "platform/PlatformAPI.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = (engine::Log::SetConsole(false), true);
    (void)quiet;
    // A fresh bridge and layer per input: nothing builds up across runs.
    Com::Vantor::Platform::PlatformAPI::SetAPI(std::make_shared<Com::Vantor::Platform::DesktopAPI>());
    engine::Localization::Clear();
    LanguagePack::Manifest.reset();
    std::optional<std::vector<uint8_t>> bytes(std::vector<uint8_t>(data, data + size));
    try {
        LanguagePack::ApplyLanguageArchive(bytes);
    } catch (const engine::Exception&) {
    }
    (void)engine::Localization::Get("Cancel");
    return 0;
}
