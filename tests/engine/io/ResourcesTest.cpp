/*
 * Checks how resource names are turned into files under the assets folder, which the fixture
 * points at a temporary folder filled with samples. Names may leave out the extension, an exact
 * match comes first, and a missing or refused name gives an empty optional instead of an
 * exception.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/io/File.h"
#include "engine/io/Paths.h"
#include "engine/io/Resources.h"
#include "engine/io/TempFolder.h"

using engine::Directory;
using engine::File;
using engine::Resources;

namespace {

class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Paths::SetResourcesPath(temp_.path());
        Directory::Create(temp_ / "Dialog");
        // The literal is split because a hex escape takes every hex digit that follows, so "1234"
        // would be swallowed by \xBF. The three leading bytes are a UTF-8 byte order mark, which
        // LoadText leaves out.
        File::WriteAllText(temp_ / "BuildNo.txt", "\xEF\xBB\xBF" "1234");
        File::WriteAllText(temp_ / "Dialog/ShopDialog.json", "{\"a\":1}");
        File::WriteAllText(temp_ / "both", "exact");
        File::WriteAllText(temp_ / "both.txt", "with extension");
        File::WriteAllBytes(temp_ / "data.bytes", std::vector<uint8_t>{0, 1, 2});
        // Lies beside the folder, yet its path starts with the folder's path, so comparing plain
        // string prefixes would take it for an inside file.
        File::WriteAllText(temp_.path() + "-secret.txt", "outside");
        Directory::Create(temp_ / "folderOnly");
    }
    void TearDown() override {
        // The folder's own cleanup does not reach this sibling file.
        File::Delete(temp_.path() + "-secret.txt");
        engine::Paths::SetResourcesPath("");
    }
    iotest::TempFolder temp_;
};

TEST_F(ResourcesTest, LoadsByNameWithOrWithoutExtension) {
    EXPECT_EQ(Resources::LoadText("BuildNo"), "1234");
    EXPECT_EQ(Resources::LoadText("BuildNo.txt"), "1234");
    EXPECT_EQ(Resources::LoadText("Dialog/ShopDialog"), "{\"a\":1}");
    EXPECT_EQ(Resources::LoadText("both"), "exact");
    EXPECT_EQ(Resources::LoadBytes("data"), (std::vector<uint8_t>{0, 1, 2}));
    EXPECT_EQ(Resources::Find("data"), temp_ / "data.bytes");
    EXPECT_EQ(Resources::LoadText("Missing"), std::nullopt);
    EXPECT_EQ(Resources::LoadText("folderOnly"), std::nullopt);
    EXPECT_EQ(Resources::LoadText("Dialog"), std::nullopt);
}

TEST_F(ResourcesTest, NamesCannotLeaveTheFolder) {
    engine::LogCapture log;
    // With ".txt" added this name leads to the existing secret file, so an empty result means
    // refusal and not absence.
    std::string escape = "../" + std::filesystem::path(temp_.path()).filename().string() + "-secret";
    EXPECT_EQ(Resources::LoadText(escape), std::nullopt);
    EXPECT_EQ(Resources::LoadText(temp_.path() + "-secret.txt"), std::nullopt);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "rejected name"));
}

}  // namespace
