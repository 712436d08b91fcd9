/*
 * Runs the file and folder helpers against real temporary folders: whole-file reads and writes,
 * atomic replacement with the removal of its temporary files, and listing and deleting folders.
 * Each test has its own TempFolder, so a listing's size shows directly whether something was left
 * behind. Failures of the system calls are expected as IOException, and the old content of a file
 * has to survive a failed atomic write.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Exceptions.h"
#include "engine/io/File.h"
#include "engine/io/FileSizeLimit.h"
#include "engine/io/TempFolder.h"

using engine::Directory;
using engine::File;

namespace {

TEST(File, WholeFileRoundTrips) {
    iotest::TempFolder temp;
    std::string textPath = temp / "a.txt";
    File::WriteAllText(textPath, "first\nline two\n");
    EXPECT_TRUE(File::Exists(textPath));
    EXPECT_EQ(File::ReadAllText(textPath), "first\nline two\n");
    File::WriteAllText(textPath, "short");  // truncates
    EXPECT_EQ(File::ReadAllText(textPath), "short");
    EXPECT_EQ(File::Length(textPath), 5);

    // A UTF-8 byte order mark is dropped from text, kept in bytes.
    std::vector<uint8_t> withBom = {0xEF, 0xBB, 0xBF, 'h', 'i', 0x00, 0xFF};
    std::string binPath = temp / "b.bin";
    File::WriteAllBytes(binPath, withBom);
    EXPECT_EQ(File::ReadAllBytes(binPath), withBom);
    // Dropping the three mark bytes from seven leaves four. The length is given explicitly because
    // the text contains a zero byte, where a plain C string would end.
    EXPECT_EQ(File::ReadAllText(binPath), std::string("hi\0\xFF", 4));

    File::WriteAllBytes(binPath, std::vector<uint8_t>{});
    EXPECT_TRUE(File::ReadAllBytes(binPath).empty());

    File::Delete(binPath);
    EXPECT_FALSE(File::Exists(binPath));
    File::Delete(binPath);  // missing: no error
    EXPECT_FALSE(File::Exists(temp.path()));  // a folder is not a file
}

TEST(File, ErrorsNameThePath) {
    iotest::TempFolder temp;
    // Each call fails for a different reason, and they share one loop because the rule is the
    // same: an IOException whose message contains the folder's path.
    struct Case {
        const char* what;
        std::function<void()> call;
    } cases[] = {
        {"read missing", [&] { File::ReadAllText(temp / "missing.txt"); }},
        {"read folder", [&] { File::ReadAllBytes(temp.path()); }},
        {"write in missing folder", [&] { File::WriteAllText(temp / "no/such/x.txt", "x"); }},
        {"atomic in missing folder", [&] { File::WriteAllTextAtomic(temp / "no/x.txt", "x"); }},
        {"time of missing", [&] { File::GetLastWriteTimeUnixMillis(temp / "missing"); }},
        {"list missing", [&] { Directory::List(temp / "missing"); }},
        {"delete missing folder", [&] { Directory::Delete(temp / "missing"); }},
    };
    for (const auto& c : cases) {
        try {
            c.call();
            ADD_FAILURE() << c.what << ": no exception";
        } catch (const engine::IOException& e) {
            EXPECT_NE(std::string(e.what()).find(temp.path()), std::string::npos) << c.what << ": " << e.what();
        }
    }
}

TEST(File, AtomicWriteReplacesWholeAndLeavesNoTemporaryFile) {
    iotest::TempFolder temp;
    std::string path = temp / "state.json";
    File::WriteAllTextAtomic(path, "old");
    File::WriteAllTextAtomic(path, "new content");
    EXPECT_EQ(File::ReadAllText(path), "new content");
    // The third argument sets the path of the temporary file, which must be gone afterwards just
    // like an automatically named one.
    File::WriteAllBytesAtomic(path, std::vector<uint8_t>{1, 2, 3}, temp / "state.json.tmp");
    EXPECT_EQ(File::ReadAllBytes(path), (std::vector<uint8_t>{1, 2, 3}));
    auto entries = Directory::List(temp.path());
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].name, "state.json");

    // A failed write leaves the old file alone and removes its temporary file.
    EXPECT_THROW(File::WriteAllTextAtomic(path, "x", temp / "no-such-folder/t"), engine::IOException);
    // A folder at the target path makes the write fail although the containing folder is usable,
    // so a temporary file could be left there.
    Directory::Create(path + ".dir");
    EXPECT_THROW(File::WriteAllTextAtomic(path + ".dir", "x"), engine::IOException);  // cannot replace a folder
    EXPECT_EQ(File::ReadAllBytes(path), (std::vector<uint8_t>{1, 2, 3}));
    // The two entries are state.json and the folder state.json.dir, so neither failed write left a
    // file.
    EXPECT_EQ(Directory::List(temp.path()).size(), 2u);
}

// A process id that has ended.
pid_t EndedProcess() {
    const pid_t child = ::fork();
    // _exit ends the child at once, without running the exit handlers or flushing the output
    // buffers it inherited from the test process.
    if (child == 0) ::_exit(0);
    // The wait is needed: until it is collected, an ended child still occupies its process id and
    // would look as if it existed.
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

TEST(File, AtomicWritesClearTemporariesNoWriterOwns) {
    iotest::TempFolder temp;
    const std::string path = temp / "state.json";
    const std::string dead = std::to_string(EndedProcess());
    const std::string self = std::to_string(::getpid());
    // The parent stands in for another process that is still running, one whose temporary file
    // must not be touched.
    const std::string parent = std::to_string(::getppid());
    struct Case {
        std::string name;
        bool kept;
    };
    // A name counts as a leftover when it is the target's name, ".tmp-", a process id, a dash and
    // a number. Names that lack a part, or have "x" as the id, are kept, as are those of another
    // target.
    const Case cases[] = {
        {"state.json.tmp-" + dead + "-0", false},     // a crashed process
        {"state.json.tmp-" + dead + "-17", false},
        {"state.json.tmp-" + self + "-999999", false},  // this process, no such write running
        {"state.json.tmp-" + parent + "-3", true},    // a live process may still rename it
        {"other.json.tmp-" + dead + "-0", true},      // another target
        {"state.json.tmp", true},                     // not a unique temporary name
        {"state.json.tmp-" + dead, true},
        {"state.json.tmp-x-1", true},
        {"state.json.bak", true},
    };
    for (const Case& c : cases) File::WriteAllText(temp / c.name, "left over");
    // This single write to state.json has to do the clearing: the leftovers lie beside it, and
    // nothing else removes them before the check.
    File::WriteAllTextAtomic(path, "new");
    EXPECT_EQ(File::ReadAllText(path), "new");
    for (const Case& c : cases) EXPECT_EQ(File::Exists(temp / c.name), c.kept) << c.name;
}

TEST(File, FailedAtomicWriteOnAFullDiskRemovesItsTemporaryFile) {
    iotest::TempFolder temp;
    const std::string path = temp / "state.json";
    File::WriteAllTextAtomic(path, "old");
    {
        // The 64 KiB texts exceed this 4096-byte limit, so the writes fail. The braces lift the
        // limit again before the checks that follow.
        iotest::FileSizeLimit full(4096);
        EXPECT_THROW(File::WriteAllTextAtomic(path, std::string(64 * 1024, 'x')), engine::IOException);
        // The same failure with a temporary path chosen by the caller, which has to be removed as
        // well.
        EXPECT_THROW(File::WriteAllTextAtomic(path, std::string(64 * 1024, 'x'), temp / "t"), engine::IOException);
    }
    EXPECT_EQ(File::ReadAllText(path), "old");
    ASSERT_EQ(Directory::List(temp.path()).size(), 1u);
}

TEST(Directory, CreateListDelete) {
    iotest::TempFolder temp;
    std::string deep = temp / "a/b/c";
    // Creates the missing parents a and a/b along with the last folder.
    Directory::Create(deep);
    Directory::Create(deep);  // exists: fine
    EXPECT_TRUE(Directory::Exists(deep));
    File::WriteAllText(temp / "a/z.txt", "12345");
    File::WriteAllText(temp / "a/m.txt", "");

    // Known access and modification times come back in Unix milliseconds.
    struct timespec times[2] = {{1'600'000'000, 5'000'000}, {1'700'000'000, 250'000'000}};
    // The first entry is the access time and the second the modification time. The nanoseconds
    // become milliseconds: 250'000'000 gives the final 250, and 5'000'000 gives 005. This comes
    // after the writes, which would otherwise set new times.
    ASSERT_EQ(::utimensat(AT_FDCWD, (temp / "a/z.txt").c_str(), times, 0), 0);

    auto entries = Directory::List(temp / "a");
    // Only direct children are listed, so c inside b is not counted. They come sorted by name,
    // although z.txt was written before m.txt.
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].name, "b");
    EXPECT_TRUE(entries[0].isDirectory);
    EXPECT_EQ(entries[1].name, "m.txt");
    EXPECT_EQ(entries[2].name, "z.txt");
    EXPECT_EQ(entries[2].path, temp / "a/z.txt");
    EXPECT_FALSE(entries[2].isDirectory);
    EXPECT_EQ(entries[2].size, 5);
    EXPECT_EQ(entries[2].lastWriteUnixMillis, 1'700'000'000'250);
    EXPECT_EQ(entries[2].lastAccessUnixMillis, 1'600'000'000'005);
    EXPECT_EQ(File::GetLastWriteTimeUnixMillis(temp / "a/z.txt"), 1'700'000'000'250);
    EXPECT_EQ(File::GetLastAccessTimeUnixMillis(temp / "a/z.txt"), 1'600'000'000'005);

    // Without the second argument only an empty folder can be deleted. Passing true, as below,
    // removes the contents too.
    EXPECT_THROW(Directory::Delete(temp / "a"), engine::IOException);  // not empty
    EXPECT_TRUE(Directory::Exists(temp / "a"));
    Directory::Delete(temp / "a/b/c");
    EXPECT_FALSE(Directory::Exists(temp / "a/b/c"));
    Directory::Delete(temp / "a", true);
    EXPECT_FALSE(Directory::Exists(temp / "a"));

    File::WriteAllText(temp / "file", "x");
    // An existing file blocks the path both as the folder itself and as a parent of it, and each
    // case throws.
    EXPECT_THROW(Directory::Create(temp / "file"), engine::IOException);
    EXPECT_THROW(Directory::Create(temp / "file/sub"), engine::IOException);
}

}  // namespace
