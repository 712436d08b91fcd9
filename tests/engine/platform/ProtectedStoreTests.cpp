/*
 * Checks that short texts are sealed under a key kept in a file of the secrets folder, and that
 * they open again only with that key and the same slot name. The fixture gives each test its own
 * temporary directory and points the global secrets folder into it. The key is held in memory
 * after its first use, so a test that alters the key file or folder calls ResetKey before the
 * change can count. Results are told apart by their form: protected, plain, absent or failed. The
 * last tests carry the same sealing through to files and prefs.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/base/Base64.h"
#include "engine/core/Log.h"
#include "engine/io/File.h"
#include "engine/io/Prefs.h"
#include "engine/platform/ProtectedStore.h"
#include "engine/platform/SecretsFolder.h"

namespace fs = std::filesystem;
using engine::ProtectedStore;
using Form = ProtectedStore::Form;

namespace {

class ProtectedStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name keep runs in parallel out of each other's directory.
        dir = fs::temp_directory_path() / ("pstore_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        UseSecrets("secrets");
    }
    void TearDown() override {
        // The folder and key are process-wide, so both are cleared before the directory they point
        // into is deleted.
        engine::SecretsFolder::SetFolder("");
        ProtectedStore::ResetKey();
        fs::remove_all(dir);
    }
    void UseSecrets(const std::string& name) {
        engine::SecretsFolder::SetFolder((dir / name).string());
        ProtectedStore::ResetKey();
    }
    // Stays on the "secrets" folder even after UseSecrets has chosen another.
    fs::path KeyFile() const { return dir / "secrets" / ProtectedStore::kKeyFileName; }

    fs::path dir;
};

TEST_F(ProtectedStoreTest, SealsWithAFreshNonceAndOpensForTheSameSlotOnly) {
    auto a = ProtectedStore::Seal("UserAuth", "{\"token\":\"t\"}");
    auto b = ProtectedStore::Seal("UserAuth", "{\"token\":\"t\"}");
    ASSERT_TRUE(a && b);
    EXPECT_NE(*a, *b);
    EXPECT_EQ(a->rfind("pv1:", 0), 0u);
    std::string raw = engine::Base64::Decode(a->substr(4));
    // The 13 bytes are the text itself; the 12 and 16 are the fixed overhead of a sealed value.
    EXPECT_EQ(raw.size(), 12 + 13 + 16u);

    auto opened = ProtectedStore::Open("UserAuth", *a);
    EXPECT_EQ(opened.form, Form::Protected);
    EXPECT_EQ(opened.value, "{\"token\":\"t\"}");
    EXPECT_EQ(ProtectedStore::Open("asstkn", *a).form, Form::Failed);  // the slot is bound in

    struct stat st {};
    // Nothing in the test made this file: the first Seal created both it and its folder.
    ASSERT_EQ(::stat(KeyFile().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(st.st_size, 32);
    ASSERT_EQ(::stat(KeyFile().parent_path().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST_F(ProtectedStoreTest, ValuesWeDidNotWriteReadAsAbsentWithOneWarningNamingTheSlot) {
    const std::string sealed = *ProtectedStore::Seal("UserAuth", "secret-token-value");
    std::string flipped = engine::Base64::Decode(sealed.substr(4));
    // One bit of a 12 + 18 + 16 = 46 byte value. It still encodes as proper base64, so only the
    // integrity check can notice.
    flipped[14] ^= 0x01;
    // The cases fail at different stages. Truncation drops 8 characters, two whole base64 groups,
    // so the rest can still decode and must fail later than "@@@" does.
    struct Case {
        const char* name;
        std::string stored;
    } cases[] = {
        {"flipped byte", "pv1:" + engine::Base64::Encode(flipped)},
        {"truncated", sealed.substr(0, sealed.size() - 8)},
        {"too short", "pv1:" + engine::Base64::Encode("short")},
        {"not base64", "pv1:@@@"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture for each case, so the count of one warning is per call.
        engine::LogCapture capture;
        auto opened = ProtectedStore::Open("UserAuth", c.stored);
        EXPECT_EQ(opened.form, Form::Failed);
        EXPECT_TRUE(opened.value.empty());
        ASSERT_EQ(capture.Count(engine::LogLevel::Warning), 1u);
        EXPECT_TRUE(capture.Contains("'UserAuth'"));
        EXPECT_FALSE(capture.Contains("secret-token-value"));
    }
    // Another key: the same.
    UseSecrets("other");
    EXPECT_EQ(ProtectedStore::Open("UserAuth", sealed).form, Form::Failed);
}

TEST_F(ProtectedStoreTest, PlainOlderFormAndEmptyTextPassThrough) {
    EXPECT_EQ(ProtectedStore::Open("UserAuth", "").form, Form::Absent);
    // Text without the "pv1:" prefix comes back unchanged, marked Plain so a caller can tell it
    // was not protected.
    auto plain = ProtectedStore::Open("UserAuth", "{\"userId\":1}");
    EXPECT_EQ(plain.form, Form::Plain);
    EXPECT_EQ(plain.value, "{\"userId\":1}");
}

TEST_F(ProtectedStoreTest, ALooseOrMissingKeyFileIsRefusedOnce) {
    const std::string sealed = *ProtectedStore::Seal("UserAuth", "x");
    ::chmod(KeyFile().c_str(), 0644);
    // Without this the key already in memory would be used and the loosened mode never seen.
    ProtectedStore::ResetKey();
    {
        engine::LogCapture capture;
        EXPECT_EQ(ProtectedStore::Open("UserAuth", sealed).form, Form::Failed);
        EXPECT_FALSE(ProtectedStore::Seal("UserAuth", "y"));
        // Both calls above are refused, yet only the first logs: the refusal is remembered until
        // the next ResetKey.
        EXPECT_EQ(capture.Count(engine::LogLevel::Error), 1u);  // one line for the refusal
    }
    // A missing key file is made anew: old values no longer open.
    fs::remove(KeyFile());
    ProtectedStore::ResetKey();
    EXPECT_EQ(ProtectedStore::Open("UserAuth", sealed).form, Form::Failed);
    EXPECT_TRUE(ProtectedStore::Seal("UserAuth", "z"));
    // A key file of the wrong size.
    fs::remove(KeyFile());
    { std::ofstream(KeyFile()) << "short"; }
    ::chmod(KeyFile().c_str(), 0600);
    // The mode is right this time, so the five-byte length alone causes the refusal.
    ProtectedStore::ResetKey();
    EXPECT_FALSE(ProtectedStore::HasKey());
    // A link in place of the key file.
    fs::remove(KeyFile());
    // The target does not exist, so this also shows that no key is created through the link.
    fs::create_symlink(dir / "elsewhere", KeyFile());
    ProtectedStore::ResetKey();
    EXPECT_FALSE(ProtectedStore::HasKey());
}

TEST_F(ProtectedStoreTest, FilesAreWrittenAtomicallyAsPrivateFiles) {
    const std::string path = (dir / "data" / "sub" / "UserInfo_Guest").string();
    // The parent folders "data/sub" do not exist yet; WriteFile has to make them.
    ASSERT_TRUE(ProtectedStore::WriteFile(path, "UserInfo_Guest", "{\"userId\":5}"));
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_FALSE(fs::exists(path + ".tmp"));
    auto opened = ProtectedStore::ReadFile(path, "UserInfo_Guest");
    EXPECT_EQ(opened.form, Form::Protected);
    EXPECT_EQ(opened.value, "{\"userId\":5}");
    EXPECT_EQ(ProtectedStore::ReadFile(path + "-missing", "UserInfo_Guest").form, Form::Absent);
}

TEST_F(ProtectedStoreTest, PrefsHoldOnlyTheSealedForm) {
    engine::Prefs prefs((dir / "prefs").string());
    ASSERT_TRUE(ProtectedStore::SetString(prefs, "asstkn", "EAAB-token"));
    // Read through Prefs directly, this is the stored text; the next line opens it through the
    // store.
    EXPECT_EQ(prefs.GetString("asstkn").find("EAAB"), std::string::npos);
    EXPECT_EQ(ProtectedStore::GetString(prefs, "asstkn").value, "EAAB-token");
}

}  // namespace
