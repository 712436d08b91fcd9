// The secrets folder's own checks: what the client makes is private, what it is given must be.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/base/Exceptions.h"
#include "engine/platform/SecretsFolder.h"

namespace fs = std::filesystem;

namespace {

class SecretsFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("secrets_folder_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        // The folder setting outlives the test, so it is cleared before the directory goes.
        engine::SecretsFolder::SetFolder("");
        fs::remove_all(dir);
    }
    // The mask keeps the setuid, setgid and sticky bits, so a match with 0700 rules those out too.
    // A failed stat gives 0, which equals none of the modes expected here.
    static unsigned Mode(const fs::path& path) {
        struct stat st {};
        return ::stat(path.c_str(), &st) == 0 ? unsigned(st.st_mode & 07777) : 0;
    }
    fs::path dir;
};

TEST_F(SecretsFolderTest, AFolderMadeHereIsPrivateWhateverTheUmask) {
    const fs::path folder = dir / "secrets";
    engine::SecretsFolder::SetFolder(folder.string());
    // Creating a folder with 0700 under this umask would leave 0700 & ~0277 = 0500, so Ensure has
    // to set the mode itself. The umask is process-wide and is restored right after the call.
    const mode_t old = ::umask(0277);  // a umask that would leave the owner unable to write to it
    const std::string checked = engine::SecretsFolder::Ensure();
    ::umask(old);
    EXPECT_EQ(checked, folder.string());
    EXPECT_EQ(Mode(folder), 0700u);
}

TEST_F(SecretsFolderTest, AGivenFolderOthersCanReachIsRefusedNamingItAndTheFix) {
    struct Case {
        unsigned mode;
        const char* shown;  // empty: accepted
    };
    // Any access for group or others is enough: 0701 is refused for a single execute bit.
    const Case cases[] = {{0755, "(mode 0755)"}, {0750, "(mode 0750)"}, {0701, "(mode 0701)"}, {0700, ""}};
    const fs::path folder = dir / "given";
    // Made before Ensure runs, so it counts as given and is checked rather than created.
    fs::create_directories(folder);
    engine::SecretsFolder::SetFolder(folder.string());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        ASSERT_EQ(::chmod(folder.c_str(), c.mode), 0);
        if (!*c.shown) {
            EXPECT_NO_THROW(engine::SecretsFolder::Ensure());
            continue;
        }
        try {
            engine::SecretsFolder::Ensure();
            // Reached only if Ensure did not throw; a refusal jumps to the catch.
            ADD_FAILURE() << "accepted";
        } catch (const engine::InvalidOperationException& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find("'" + folder.string() + "' is open to others " + c.shown), std::string::npos) << what;
            EXPECT_NE(what.find("chmod 700 '" + folder.string() + "'"), std::string::npos) << what;
            // The whole message, remedy included, stays on one line.
            EXPECT_EQ(what.find('\n'), std::string::npos) << what;
        }
        // Ensure reports the loose mode but does not tighten it.
        EXPECT_EQ(Mode(folder), c.mode);  // left as it was given
    }
}

}  // namespace
