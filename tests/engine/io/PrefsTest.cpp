/*
 * Exercises the Prefs store against real files: values and their types across restarts, recovery
 * from damaged or half-written files, read errors, failed saves, saving from a second thread and
 * the shared instance. A restart is played by destroying one Prefs and opening another on the same
 * folder, so the scopes in these tests are part of the logic. The recovery tests work on bytes
 * captured from genuine saves, which they place as main, temporary and backup file before opening
 * a store. LogCapture objects are declared before the store they observe, so messages from loading
 * are caught too.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <cmath>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/io/File.h"
#include "engine/io/Paths.h"
#include "engine/io/Prefs.h"
#include "engine/io/FileSizeLimit.h"
#include "engine/io/TempFolder.h"

using engine::Directory;
using engine::File;
using engine::LogCapture;
using engine::LogLevel;
using engine::Prefs;

namespace {

std::string Bytes(const std::string& path) { return File::ReadAllText(path); }

// Names of the files in the folder, sorted.
std::vector<std::string> Names(const std::string& folder) {
    std::vector<std::string> names;
    // Entries keep the order in which Directory::List returns them.
    for (const auto& e : Directory::List(folder)) names.push_back(e.name);
    return names;
}

TEST(Prefs, ValuesSurviveARestart) {
    iotest::TempFolder temp;
    // The explicit length keeps the embedded NUL and, at 34, also takes in the literal's own
    // terminator after its 33 characters, so the key ends with a NUL byte as well.
    const std::string oddKey = std::string("key with spaces\nand a newline\0nul", 34);
    {
        Prefs p(temp.path());
        EXPECT_FALSE(p.HasKey("level"));
        EXPECT_EQ(p.GetInt("level", 7), 7);
        // The smallest int is written as a subtraction because 2147483648 does not fit an int, so
        // negating that literal would not be an int expression.
        p.SetInt("level", -2147483647 - 1);
        // 0.1f has no exact binary form, so the later equality check demands that the stored form
        // brings back the identical float, not a nearby one.
        p.SetFloat("volume", 0.1f);
        p.SetFloat("neg-zero", -0.0f);
        p.SetFloat("inf", std::numeric_limits<float>::infinity());
        p.SetFloat("nan", std::nanf(""));
        p.SetString("name", "Zoë \"the\" farmer\n12:34");
        p.SetString("empty", "");
        p.SetString(oddKey, "v");
        p.SetString("", "empty key");
        EXPECT_TRUE(p.Save());
    }
    {
        Prefs p(temp.path());
        EXPECT_EQ(p.GetInt("level"), -2147483647 - 1);
        EXPECT_EQ(p.GetFloat("volume"), 0.1f);
        // Negative zero compares equal to zero, so only the sign bit can tell them apart. The
        // default 1.0f has a clear sign bit, which makes a lost key fail here too.
        EXPECT_TRUE(std::signbit(p.GetFloat("neg-zero", 1.0f)));
        EXPECT_EQ(p.GetFloat("inf"), std::numeric_limits<float>::infinity());
        EXPECT_TRUE(std::isnan(p.GetFloat("nan")));
        EXPECT_EQ(p.GetString("name"), "Zoë \"the\" farmer\n12:34");
        EXPECT_TRUE(p.HasKey("empty"));
        // A stored empty string is a value, so it wins over the default.
        EXPECT_EQ(p.GetString("empty", "default"), "");
        EXPECT_EQ(p.GetString(oddKey), "v");
        EXPECT_EQ(p.GetString(""), "empty key");

        // Unsaved changes are written when the store closes.
        p.DeleteKey("name");
        p.SetInt("later", 5);
    }
    Prefs p(temp.path());
    EXPECT_FALSE(p.HasKey("name"));
    EXPECT_EQ(p.GetInt("later"), 5);
    p.DeleteAll();
    EXPECT_TRUE(p.Save());
    // The temporary store opens the folder while p is still alive, so the deletion must have
    // reached the disk through Save and not through closing p.
    EXPECT_FALSE(Prefs(temp.path()).HasKey("later"));
}

// A key holds one value of one type, and setting it replaces both. Reading with another type gives
// the default without conversion: the string "12" read as an int yields -1, and the int 12 read as
// a float yields 0.5.
TEST(Prefs, TypesAreKeptPerKey) {
    iotest::TempFolder temp;
    Prefs p(temp.path());
    p.SetString("k", "12");
    EXPECT_EQ(p.GetInt("k", -1), -1);
    EXPECT_EQ(p.GetFloat("k", -1.0f), -1.0f);
    p.SetInt("k", 12);
    EXPECT_EQ(p.GetInt("k"), 12);
    EXPECT_EQ(p.GetString("k", "none"), "none");
    EXPECT_EQ(p.GetFloat("k", 0.5f), 0.5f);
    p.SetFloat("k", 1.5f);
    EXPECT_EQ(p.GetFloat("k"), 1.5f);
    EXPECT_EQ(p.GetInt("k", 3), 3);
}

// Files as a save leaves them: `oldBytes` after saving {a=1, s="old"}, `newBytes` after then
// saving {a=2, s="new", b=3}.
class PrefsRecovery : public ::testing::Test {
protected:
    // Builds the sample bytes in source_, a folder of its own, so that Reset, which empties temp_,
    // cannot disturb the store that produces them. A failed ASSERT here keeps the test body from
    // running on empty samples.
    void SetUp() override {
        {
            Prefs p(source_.path());
            p.SetInt("a", 1);
            p.SetString("s", "old");
            ASSERT_TRUE(p.Save());
            // Read right after Save and before the next change, so the bytes belong to exactly one
            // state of the store.
            oldBytes_ = Bytes(p.FilePath());
            p.SetInt("a", 2);
            p.SetString("s", "new");
            p.SetInt("b", 3);
            ASSERT_TRUE(p.Save());
            newBytes_ = Bytes(p.FilePath());
        }
        // The recovery files sit beside the main file, with a suffix added to its full name.
        main_ = temp_ / Prefs::kFileName;
        tmp_ = main_ + ".tmp";
        bak_ = main_ + ".bak";
    }

    // Which of the saved states a load must bring back; Empty means that neither save is visible.
    enum class Expect { Old, New, Empty };

    void CheckValues(const Prefs& p, Expect e, const std::string& what) {
        switch (e) {
            case Expect::Old:
                EXPECT_EQ(p.GetInt("a"), 1) << what;
                EXPECT_EQ(p.GetString("s"), "old") << what;
                // Key "b" exists only in the newer save, so its absence shows that the two saves
                // were not mixed.
                EXPECT_FALSE(p.HasKey("b")) << what;
                break;
            case Expect::New:
                EXPECT_EQ(p.GetInt("a"), 2) << what;
                EXPECT_EQ(p.GetString("s"), "new") << what;
                EXPECT_EQ(p.GetInt("b"), 3) << what;
                break;
            case Expect::Empty:
                EXPECT_FALSE(p.HasKey("a")) << what;
                EXPECT_FALSE(p.HasKey("s")) << what;
                break;
        }
    }

    // Loads the folder as left; then again, as the next start would, which must find a clean
    // store with the same values.
    void LoadAndCheck(Expect e, bool corruptLogged, const std::string& what) {
        {
            // The inner scope closes the first store before the second one opens, so any repair it
            // made is finished on disk by then.
            LogCapture log;
            Prefs p(temp_.path());
            CheckValues(p, e, what);
            // Compared for equality, so a corruption message that was not expected fails just like
            // a missing one.
            EXPECT_EQ(log.Contains(LogLevel::Error, "corrupt"), corruptLogged) << what;
        }
        LogCapture log;
        Prefs again(temp_.path());
        CheckValues(again, e, what + " (second start)");
        // Warnings count as well: after one recovery the next start has nothing left to report.
        EXPECT_EQ(log.Count(LogLevel::Error) + log.Count(LogLevel::Warning), 0u) << what << " (second start)";
        EXPECT_FALSE(File::Exists(tmp_)) << what;
    }

    // Also removes the ".corrupt-N" copies, so numbering starts at 1 again for the next case.
    void Reset() {
        for (const auto& name : Names(temp_.path())) File::Delete(temp_ / name);
    }

    iotest::TempFolder source_, temp_;
    std::string oldBytes_, newBytes_, main_, tmp_, bak_;
};

TEST_F(PrefsRecovery, EveryTruncationIsDetected) {
    // Every prefix of a saved file is rejected, so a torn write never loads half a store.
    for (size_t len = 0; len < newBytes_.size(); ++len) {
        Reset();
        File::WriteAllText(main_, newBytes_.substr(0, len));
        File::WriteAllText(bak_, oldBytes_);
        LoadAndCheck(Expect::Old, true, "main cut at " + std::to_string(len) + " with backup");
    }
}

TEST_F(PrefsRecovery, StoreLeftMidWriteLoadsOldOrNewValues) {
    // Cut points from an empty file up to one that lacks only its last byte. Cases without a "cut"
    // file simply repeat with the same content.
    const size_t cuts[] = {0, 1, 15, newBytes_.size() / 2, newBytes_.size() - 1};
    // The cases fix the order of preference: an intact main file wins even over a complete
    // temporary file, since that save was never finished by its rename. If the main file is
    // missing or damaged, a complete temporary file comes next, then the backup, then an empty
    // store.
    struct Case {
        const char* what;
        const char* main;  // "old", "new", "cut" (new, truncated) or "" (missing)
        const char* tmp;   // the same, for the temporary file
        const char* bak;
        Expect expect;
        // True exactly where the main file is cut; a cut temporary file alone is an ordinary
        // interrupted save and is not reported as corruption.
        bool corrupt;
    } cases[] = {
        {"temporary file cut before the rename", "old", "cut", "", Expect::Old, false},
        {"temporary file complete, not yet renamed", "old", "new", "", Expect::Old, false},
        {"between the two renames", "", "new", "old", Expect::New, false},
        {"main cut, temporary file complete", "cut", "new", "old", Expect::New, true},
        {"main cut, backup only", "cut", "", "old", Expect::Old, true},
        {"main cut, temporary file cut, backup", "cut", "cut", "old", Expect::Old, true},
        {"first save interrupted", "", "cut", "", Expect::Empty, false},
        {"main cut, nothing else", "cut", "", "", Expect::Empty, true},
    };
    for (const auto& c : cases) {
        for (size_t cut : cuts) {
            Reset();
            // An empty kind matches none of the branches, so that file stays missing, which
            // differs from "cut" at 0, where it exists with no bytes.
            auto write = [&](const std::string& path, std::string_view kind) {
                if (kind == "old") File::WriteAllText(path, oldBytes_);
                if (kind == "new") File::WriteAllText(path, newBytes_);
                if (kind == "cut") File::WriteAllText(path, newBytes_.substr(0, cut));
            };
            write(main_, c.main);
            write(tmp_, c.tmp);
            write(bak_, c.bak);
            LoadAndCheck(c.expect, c.corrupt, std::string(c.what) + ", cut at " + std::to_string(cut));
        }
    }
}

TEST_F(PrefsRecovery, CorruptFileIsLoggedAndKeptAside) {
    struct Damage {
        const char* what;
        // The flipped byte keeps the file's length, so size alone cannot reveal it. For the wrong
        // count, "end 3" is found and offset 4, past "end" and the space, is the digit, which
        // becomes 2 although three keys are stored.
        std::string bytes;
    } damages[] = {
        {"flipped byte", [&] { std::string b = newBytes_; b[b.find("new")] = 'N'; return b; }()},
        {"bytes after the end", newBytes_ + "x"},
        {"not a store", "{\"a\": 1}"},
        {"wrong count", [&] { std::string b = newBytes_; b[b.find("end 3")+4] = '2'; return b; }()},
    };
    for (const auto& d : damages) {
        Reset();
        // No backup is written, so nothing can be restored and the store must come up empty.
        File::WriteAllText(main_, d.bytes);
        {
            LogCapture log;
            Prefs p(temp_.path());
            CheckValues(p, Expect::Empty, d.what);
            EXPECT_TRUE(log.Contains(LogLevel::Error, main_)) << d.what;
        }
        // The copy set aside is byte for byte the damaged file, so nothing is lost by replacing
        // the original.
        EXPECT_EQ(Bytes(main_ + ".corrupt-1"), d.bytes) << d.what;
        EXPECT_TRUE(File::Exists(main_)) << d.what;  // replaced by a valid, empty store
    }

    // A second corrupt file does not overwrite the first one kept aside.
    File::WriteAllText(main_, "garbage 2");
    { Prefs p(temp_.path()); }
    // The last damage in the loop was number 3 and no Reset followed it, so its copy still
    // occupies the first number.
    EXPECT_EQ(Bytes(main_ + ".corrupt-1"), damages[3].bytes);
    EXPECT_EQ(Bytes(main_ + ".corrupt-2"), "garbage 2");
}

// Fails the reads of one file with `err`, the first `times` of them (-1: every one).
class ReadFault {
public:
    ReadFault(std::string path, int err, int times) {
        // The hook is process-wide and captures this object, so the object must stay alive and in
        // place until its destructor removes the hook.
        File::SetReadFault([this, path = std::move(path), err, times](std::string_view p) {
            // Returning 0 injects no error. With times 1 the first matching read sees hits_ at 0
            // and fails, the second sees 1 and goes through; a negative times never reaches that
            // limit. Paths must match exactly.
            if (p != path || (times >= 0 && hits_ >= times)) return 0;
            ++hits_;
            return err;
        });
    }
    ~ReadFault() { File::SetReadFault(nullptr); }
    int hits() const { return hits_; }

private:
    std::atomic<int> hits_{0};
};

// A single failed read is retried and leaves no trace in the result. If the retry fails too, the
// store starts empty, reports a load error and refuses to save, because the files on disk may be
// perfectly good and must not be replaced by the empty state.
TEST_F(PrefsRecovery, AReadErrorIsNotCorruption) {
    struct Case {
        const char* what;
        const char* main;  // "new", "cut" or "" (missing)
        const char* faulty;  // the file whose reads fail: "main", "tmp" or "bak"
        int err;
        int times;
        Expect expect;  // after the load; a failed load starts empty
        bool loadFails;
    } cases[] = {
        {"one EMFILE on the file", "new", "main", EMFILE, 1, Expect::New, false},
        {"one EIO on the file", "new", "main", EIO, 1, Expect::New, false},
        {"EIO on every read of the file", "new", "main", EIO, -1, Expect::Empty, true},
        {"ENOSPC on every read of the file", "new", "main", ENOSPC, -1, Expect::Empty, true},
        {"EMFILE on every read of the file", "new", "main", EMFILE, -1, Expect::Empty, true},
        {"file cut, one EIO on the backup", "cut", "bak", EIO, 1, Expect::Old, false},
        {"file cut, EIO on every read of the backup", "cut", "bak", EIO, -1, Expect::Empty, true},
        {"file missing, EMFILE on every read of the backup", "", "bak", EMFILE, -1, Expect::Empty, true},
    };
    for (const auto& c : cases) {
        Reset();
        const std::string mainBytes = std::string(c.main) == "new"   ? newBytes_
                                      : std::string(c.main) == "cut" ? newBytes_.substr(0, 20)
                                                                     : std::string();
        // An empty string starts with its terminator, so the "missing" case writes no main file.
        if (*c.main) File::WriteAllText(main_, mainBytes);
        File::WriteAllText(bak_, oldBytes_);
        const std::vector<std::string> before = Names(temp_.path());
        const std::string faulty = std::string(c.faulty) == "main" ? main_ : std::string(c.faulty) == "bak" ? bak_ : tmp_;
        {
            // Declared before the store and therefore destroyed after it, so the fault still
            // applies while the store closes.
            ReadFault fault(faulty, c.err, c.times);
            LogCapture log;
            Prefs p(temp_.path());
            CheckValues(p, c.expect, c.what);
            EXPECT_EQ(!p.LoadError().empty(), c.loadFails) << c.what;
            EXPECT_EQ(log.Contains(LogLevel::Error, "could not read " + faulty), c.loadFails) << c.what;
            // An intact main file that merely cannot be read must not be called corrupt.
            EXPECT_FALSE(log.Contains(LogLevel::Error, "corrupt file " + main_) && std::string(c.main) == "new")
                << c.what;
            if (c.loadFails) {
                // Exactly two reads: the first attempt and one retry.
                EXPECT_EQ(fault.hits(), 2) << c.what << ": tried twice";
                // Nothing moved aside, restored or written over, even by a change and a save.
                p.SetInt("a", 9);
                EXPECT_FALSE(p.Save()) << c.what;
            }
        }
        if (c.loadFails) {
            // Checked after the store has closed with its change still pending, so closing must
            // not have written anything either.
            EXPECT_EQ(Names(temp_.path()), before) << c.what;
            if (*c.main) EXPECT_EQ(Bytes(main_), mainBytes) << c.what;
            EXPECT_EQ(Bytes(bak_), oldBytes_) << c.what;
            // The next start reads the files as they were: the last good save is there.
            Prefs again(temp_.path());
            EXPECT_TRUE(again.LoadError().empty()) << c.what;
            // Without a usable main file the values come from the backup, which holds the older
            // save.
            CheckValues(again, std::string(c.main) == "new" ? Expect::New : Expect::Old, c.what + std::string(", next start"));
        }
    }
}

TEST(Prefs, SaveFailureIsReportedAndKeepsTheValues) {
    iotest::TempFolder temp;
    File::WriteAllText(temp / "file", "x");
    LogCapture log;
    // "file" is a regular file, so no folder can be made beneath it.
    Prefs p(temp / "file/sub");  // the folder cannot exist
    p.SetInt("a", 1);
    EXPECT_FALSE(p.Save());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "could not save"));
    EXPECT_EQ(p.GetInt("a"), 1);
}

TEST(Prefs, FailedSaveLeavesNoPartialTemporaryFile) {
    iotest::TempFolder temp;
    {
        Prefs first(temp.path());
        first.SetInt("a", 1);
        ASSERT_TRUE(first.Save());
    }
    LogCapture log;
    Prefs p(temp.path());
    p.SetString("big", std::string(256 * 1024, 'x'));
    {
        // The 256 KiB value is four times this limit, so the write cannot complete. The limit ends
        // with the scope, which lets the last Save in this test succeed.
        iotest::FileSizeLimit full(64 * 1024);
        EXPECT_FALSE(p.Save());
    }
    EXPECT_TRUE(log.Contains(LogLevel::Error, "could not save"));
    // Neither a temporary file nor a backup is left, only the file from the first save.
    EXPECT_EQ(Names(temp.path()), std::vector<std::string>{"prefs.dat"});
    Prefs reopened(temp.path());
    EXPECT_EQ(reopened.GetInt("a"), 1);
    EXPECT_FALSE(reopened.HasKey("big"));
    EXPECT_TRUE(p.Save());  // room again: the pending change is written
}

TEST(Prefs, SaveFromAWorkerWhileTheMainThreadWrites) {
    iotest::TempFolder temp;
    {
        Prefs p(temp.path());
        std::thread worker([&] {
            for (int i = 0; i < 20; ++i) EXPECT_TRUE(p.Save());
        });
        for (int i = 0; i < 2000; ++i) p.SetInt("k" + std::to_string(i), i);
        worker.join();
        // The worker may finish before the last keys are set, so a final save after the join is
        // needed to store them all.
        EXPECT_TRUE(p.Save());
    }
    Prefs p(temp.path());
    // Samples every 97th key, the last being 1940, so the final key gets its own check. The
    // default -1 is never stored and thus marks a missing key.
    for (int i = 0; i < 2000; i += 97) EXPECT_EQ(p.GetInt("k" + std::to_string(i), -1), i);
    EXPECT_EQ(p.GetInt("k1999", -1), 1999);
}

TEST(Prefs, SharedStoreLivesInThePersistentDataFolder) {
    iotest::TempFolder temp;
    engine::Paths::SetPersistentDataPath(temp.path());
    // Drops a shared store that may already be open on another folder, so the next Shared call
    // opens one at the path just set.
    Prefs::ResetShared();
    Prefs::Shared().SetInt("DeleteCacheDir", 1);
    Prefs::ResetShared();  // saves
    EXPECT_TRUE(File::Exists(temp / Prefs::kFileName));
    EXPECT_EQ(Prefs::Shared().GetInt("DeleteCacheDir"), 1);
    // Closed before the path is cleared and the folder removed, so that no later test inherits a
    // store bound to it.
    Prefs::ResetShared();
    engine::Paths::SetPersistentDataPath("");
}

}  // namespace
