// Linked into every test program that runs game code: each test starts on a persistent data
// folder of its own (removed after it), so what one test stores (logins, settings, push
// counters, databases) is not found by another, whether they run one after the other in one
// process or at once in several.
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

#include <gtest/gtest.h>

#include "engine/io/Paths.h"
#include "engine/io/Prefs.h"

namespace {

class DataFolderPerTest : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo&) override {
        folder_ = std::filesystem::temp_directory_path() /
                  ("client-test-data-" + std::to_string(::getpid()) + "-" + std::to_string(++count_));
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
        engine::Prefs::ResetShared();  // the shared store binds to the folder it is first opened in
        engine::Paths::SetPersistentDataPath(folder_.string());
    }
    void OnTestEnd(const ::testing::TestInfo&) override {
        engine::Prefs::ResetShared();  // saves now, not at exit into a folder already removed
        engine::Paths::SetPersistentDataPath("");
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }

private:
    std::filesystem::path folder_;
    int count_ = 0;
};

const bool kInstalled = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new DataFolderPerTest);
    return true;
}();

}  // namespace
