/*
 * Checks how names are joined to folders and how the data and assets folders are chosen. The first
 * two tests are string work on fixed paths; the last two share a fixture, because the chosen
 * folders depend on process-wide overrides and environment variables that have to be put back
 * afterwards. A path given to a setter wins over the environment variable, and an empty one hands
 * the choice back.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/base/Exceptions.h"
#include "engine/io/File.h"
#include "engine/io/Path.h"
#include "engine/io/Paths.h"
#include "engine/io/TempFolder.h"

using engine::Path;
using engine::Paths;

namespace {

TEST(Paths, ResolveUnderKeepsNamesInsideTheirFolder) {
    // Dots count only as a whole path component: "..hidden" and "x..y" pass unchanged, while "."
    // is dropped, so "a/./b" gives "/data/a/b".
    struct Ok {
        const char* base;
        const char* name;
        const char* expected;
    } accepted[] = {
        {"/data", "a", "/data/a"},
        {"/data/", "Dialog/ShopDialog", "/data/Dialog/ShopDialog"},
        {"/data", "a/./b", "/data/a/b"},
        {"/data", "a//b/", "/data/a/b"},
        {"/data", "UmVsaWFibGU=", "/data/UmVsaWFibGU="},
        {"/data", "..hidden/x..y", "/data/..hidden/x..y"},
        {"/", "etc", "/etc"},
        {"", "a/b", "a/b"},
    };
    for (const auto& c : accepted) {
        EXPECT_EQ(Paths::ResolveUnder(c.base, c.name), c.expected) << c.name;
        EXPECT_EQ(Paths::TryResolveUnder(c.base, c.name).value_or("<rejected>"), c.expected) << c.name;
    }

    // Names that reduce to the folder itself, such as "a/..", are refused like those that climb
    // out. The explicit length 3 keeps the NUL inside the view; without it the name would be just
    // "a", which is valid.
    const std::string_view rejected[] = {
        "", "/etc/passwd", "..", "../x", "a/../../x", "a/..", "a\\..\\x", std::string_view("a\0b", 3), ".", "./", "//",
    };
    for (std::string_view name : rejected) {
        EXPECT_FALSE(Paths::TryResolveUnder("/data", name).has_value()) << name;
        EXPECT_THROW(Paths::ResolveUnder("/data", name), engine::ArgumentException) << name;
        EXPECT_FALSE(Paths::TryResolveUnder("", name).has_value()) << name;
    }
    try {
        Paths::ResolveUnder("/data", "../secret");
        FAIL();
    } catch (const engine::ArgumentException& e) {
        EXPECT_NE(std::string(e.what()).find("../secret"), std::string::npos) << e.what();
    }
}

TEST(Paths, CombineAndNameParts) {
    EXPECT_EQ(Path::Combine("/a", "b"), "/a/b");
    EXPECT_EQ(Path::Combine("/a/", "b"), "/a/b");
    // A rooted second part replaces the first instead of being appended.
    EXPECT_EQ(Path::Combine("/a", "/b"), "/b");
    EXPECT_EQ(Path::Combine("", "b"), "b");
    EXPECT_EQ(Path::Combine("/a", ""), "/a");
    EXPECT_EQ(Path::Combine("/a", "b", "c.txt"), "/a/b/c.txt");
    EXPECT_EQ(Path::GetFileName("/a/b/c.txt"), "c.txt");
    EXPECT_EQ(Path::GetDirectoryName("/a/b/c.txt"), "/a/b");
    EXPECT_EQ(Path::GetDirectoryName("/c.txt"), "/");
    EXPECT_EQ(Path::GetDirectoryName("c.txt"), "");
    EXPECT_EQ(Path::GetExtension("/a.b/c.txt"), ".txt");
    EXPECT_EQ(Path::GetExtension("/a.b/c"), "");
    EXPECT_EQ(Path::GetFileNameWithoutExtension("/a/c.tar.gz"), "c.tar");
}

class PathsOverride : public ::testing::Test {
protected:
    void TearDown() override {
        ::unsetenv(Paths::kDataDirVariable);
        ::unsetenv(Paths::kAssetsDirVariable);
        // The overrides outlive a test, so they are cleared here, before temp_ is destroyed and
        // its path stops existing.
        Paths::SetPersistentDataPath("");
        Paths::SetResourcesPath("");
    }
    iotest::TempFolder temp_;
};

TEST_F(PathsOverride, DataFolderFromSetterBeforeEnvironmentAndCreated) {
    ::setenv(Paths::kDataDirVariable, (temp_ / "from-env").c_str(), 1);
    // The empty path comes after the environment change, so the next lookup has no setter value to
    // prefer.
    Paths::SetPersistentDataPath("");
    EXPECT_EQ(Paths::PersistentDataPath(), temp_ / "from-env");
    EXPECT_TRUE(engine::Directory::Exists(temp_ / "from-env"));

    // The variable is still set here, which proves the setter's precedence; the trailing slash is
    // dropped and both missing levels are created.
    Paths::SetPersistentDataPath(temp_ / "flag/nested/");
    EXPECT_EQ(Paths::PersistentDataPath(), temp_ / "flag/nested");
    EXPECT_TRUE(engine::Directory::Exists(temp_ / "flag/nested"));

    ::unsetenv(Paths::kDataDirVariable);
    Paths::SetPersistentDataPath("");
    std::string fallback = Paths::PersistentDataPath();
    EXPECT_TRUE(Path::IsPathRooted(fallback));
    EXPECT_EQ(Path::GetFileName(fallback), Paths::kAppFolderName);
}

TEST_F(PathsOverride, ResourcesFolderFromSetterEnvironmentOrSearch) {
    // Tests run inside the repository, whose assets/ folder the upward search finds.
    std::string found = Paths::ResourcesPath();
    EXPECT_EQ(Path::GetFileName(found), "assets");
    EXPECT_TRUE(engine::Directory::Exists(found));

    ::setenv(Paths::kAssetsDirVariable, temp_.path().c_str(), 1);
    Paths::SetResourcesPath("");
    EXPECT_EQ(Paths::ResourcesPath(), temp_.path());
    // This folder is never created: an assets path from the setter is returned as given.
    Paths::SetResourcesPath(temp_ / "other");
    EXPECT_EQ(Paths::ResourcesPath(), temp_ / "other");
}

}  // namespace
