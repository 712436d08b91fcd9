#pragma once
// The ordered start of every service (Init) and the packaged-file readers of the configuration
// loader. Each step is logged with its frame and the real time in milliseconds; a failing step
// is logged as an error naming it and ends Init with its exception.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/tasks/Task.h"

namespace engine {
class Camera;
}
class DontDestroyLoader;

class FrameworkInit : public engine::Behaviour {
public:
    engine::Ref<DontDestroyLoader> destroyLoader;

    engine::Task<void> Init();

    static engine::Camera* GetUICamera();
    static engine::Task<void> InitConfigurator();
    static std::optional<std::vector<uint8_t>> ReadPackagedBytes(const std::string& path);
    static engine::Task<std::optional<std::vector<uint8_t>>> ReadPackagedBytesAsync(const std::string& path);
    static engine::Task<void> LoadApplicationBuildNo();

    // "<n> <name>" of the step that failed the last start, empty while none did.
    static inline std::string failedStep;
    // Names of the 16 steps, in order.
    static const std::vector<std::string>& StepNames();
};
