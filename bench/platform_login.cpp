// The stored login: a protected save and load of the login record through the preferences,
// against the same record saved and loaded as plain text through engine::Prefs (within 1.5x).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "engine/io/Prefs.h"
#include "engine/platform/ProtectedStore.h"
#include "engine/platform/SecretsFolder.h"

#include "BenchSupport.h"

namespace benchlogin {

namespace fs = std::filesystem;

const std::string kRecord =
    R"({"userId":123456,"name":"Player123456","profile":"","token":"tk0123456789abcdef0123456789","authType":2,"login_auth_types":[4,2]})";

fs::path Dir() {
    static const fs::path dir = [] {
        auto d = fs::temp_directory_path() / ("bench_login_" + std::to_string(::getpid()));
        fs::remove_all(d);
        fs::create_directories(d);
        engine::SecretsFolder::SetFolder((d / "secrets").string());
        return d;
    }();
    return dir;
}

void BM_PlainPrefs(benchmark::State& state) {
    engine::Prefs prefs((Dir() / "plain").string());
    for (auto _ : state) {
        prefs.SetString("UserAuth", kRecord);
        prefs.Save();
        benchmark::DoNotOptimize(prefs.GetString("UserAuth"));
    }
}

void BM_ProtectedPrefs(benchmark::State& state) {
    engine::Prefs prefs((Dir() / "protected").string());
    engine::ProtectedStore::HasKey();  // the key is loaded once per run
    for (auto _ : state) {
        engine::ProtectedStore::SetString(prefs, "UserAuth", kRecord);
        prefs.Save();
        benchmark::DoNotOptimize(engine::ProtectedStore::GetString(prefs, "UserAuth").value);
    }
}

BENCHMARK(BM_PlainPrefs)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ProtectedPrefs)->Unit(benchmark::kMicrosecond);

}  // namespace benchlogin

int main(int argc, char** argv) {
    int rc = bench::RunWithRatios(argc, argv, [](const bench::RatioReporter& r) {
        r.PrintRatio("protected / plain login", "BM_ProtectedPrefs", "BM_PlainPrefs", 1.5);
    });
    std::filesystem::remove_all(benchlogin::Dir());
    return rc;
}
