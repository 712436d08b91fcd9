/*
 * Exercises reading, writing, deleting and pruning on real files under the system's temp
 * directory. Each test works below its own root, named from the random seed and the test's name,
 * and that root is removed both before and after the test. Leftovers of an interrupted run
 * therefore can't disturb the file counts.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/io/File.h"
#include "game/app/FileKit.h"

namespace {

class FileKitTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = (std::filesystem::temp_directory_path() /
                ("filekit_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name()))
                   .string();
        std::filesystem::remove_all(root);
    }
    void TearDown() override { std::filesystem::remove_all(root); }
    int Count(const std::string& dir) {
        int n = 0;
        // is_regular_file() adds 1 or 0, so subfolders are not counted. The iterator throws if the
        // folder does not exist.
        for (auto& e : std::filesystem::directory_iterator(dir)) n += e.is_regular_file();
        return n;
    }
    std::string root;
};

TEST_F(FileKitTest, MissingFilesReadEmptyAndWritesCreateTheFolder) {
    EXPECT_EQ(FileKit::ReadText(root + "/none.txt"), "");
    EXPECT_FALSE(FileKit::ReadBytes(root + "/none.bin"));
    FileKit::WriteBytes(root + "/a/b/c.bin", {1, 2, 3});
    EXPECT_EQ(*FileKit::ReadBytes(root + "/a/b/c.bin"), (std::vector<uint8_t>{1, 2, 3}));
    FileKit::Delete(root + "/a/b/c.bin");
    // The second delete finds nothing and must still return normally.
    FileKit::Delete(root + "/a/b/c.bin");
    EXPECT_FALSE(FileKit::ReadBytes(root + "/a/b/c.bin"));
}

TEST_F(FileKitTest, PruneKeepsTheFolderBelowItsLimit) {
    const std::string dir = root + "/snap";
    for (int i = 0; i < 5; ++i) {
        FileKit::WriteText(dir + "/f" + std::to_string(i), "x", -1);
        // Explicit times give a definite age order, which files written within one tick of the
        // clock might lack: f0 is 10 hours old, f4 only 6.
        auto t = std::filesystem::file_time_type::clock::now() - std::chrono::hours(10 - i);
        std::filesystem::last_write_time(dir + "/f" + std::to_string(i), t);
    }
    EXPECT_EQ(Count(dir), 5);
    // Five files and a limit of 3: the oldest three go, then the new file makes three.
    FileKit::WriteText(dir + "/new", "y", 3);
    EXPECT_EQ(Count(dir), 3);
    EXPECT_TRUE(std::filesystem::exists(dir + "/new"));
    FileKit::PruneOldest(dir, 4);  // three files: fewer than four, nothing goes
    EXPECT_EQ(Count(dir), 3);
}

}  // namespace
