/*
 * Checks how a zip with a manifest and one CSV per language turns into the manifest, the language
 * list and the terms the game shows. Archives are built in memory and either applied directly or
 * served through the config loader, and the fixture records refreshes, warnings and platform
 * calls. A good archive sets the manifest, loads the current language's terms and ends with one
 * forced refresh; a bad one must leave terms and manifest alone. Most of this state is global, so
 * it is cleared both before and after a test.
 */
#include "game/app/LanguagePack.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "data/configurator/ConfigLoader.h"
#include "engine/base/Exceptions.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Player.h"
#include "engine/io/ZipWriter.h"
#include "engine/l10n/Localization.h"
#include "game/app/LanguageList.h"
#include "game/app/TextKeys.h"
#include "platform/DesktopAPI.h"

namespace {

using engine::Localization;
using Bytes = std::vector<uint8_t>;

// English stands first, which the check on the first language's code relies on.
const char* kManifest = R"({"languages":[{"code":"en","name":"English"},{"code":"de","name":"Deutsch"}]})";

// Holds the recorders and the archive that the replaced loaders hand out.
class LanguagePackTest : public ::testing::Test {
protected:
    // Clears what an earlier test may have left, then hooks into the refresh event, the log, the
    // platform and the loaders. The hooks capture this, so each must be undone in TearDown.
    void SetUp() override {
        Localization::Clear();
        LanguagePack::Manifest.reset();
        LanguageList::Instance().Languages.Clear();
        // The platform in place is kept, to be put back by TearDown after the recording one has
        // served.
        previous_ = Com::Vantor::Platform::PlatformAPI::APIPtr();
        Com::Vantor::Platform::PlatformAPI::SetAPI(platform_);
        Localization::OnRefresh().Add([this](bool force) { refreshes_.push_back(force); });
        sink_ = engine::Log::AddSink([this](const engine::LogEntry& e) {
            if (e.level == engine::LogLevel::Warning) warnings_.push_back(std::string(e.text));
        });
        ConfigLoader::ClearCache();
        // Answers for a single config name, and for that only when a test has set an archive;
        // otherwise nullopt, as for a file that is not there.
        ConfigLoader::AssetFileLoader = [this](const std::string& name) -> std::optional<Bytes> {
            if (name != "localConfig_language_conf" || !archive_) return std::nullopt;
            return archive_;
        };
        // Wraps the synchronous loader in a finished task, so the asynchronous path reads the same
        // archive and adds no waiting of its own.
        ConfigLoader::AssetFileAsyncLoader = [this](const std::string& name) {
            return engine::Task<std::optional<Bytes>>::FromResult(ConfigLoader::AssetFileLoader(name));
        };
    }
    // Removes the loaders, the log sink and the refresh handlers while the fixture still exists,
    // because they write into its members.
    void TearDown() override {
        ConfigLoader::AssetFileLoader = nullptr;
        ConfigLoader::AssetFileAsyncLoader = nullptr;
        ConfigLoader::ClearCache();
        engine::Log::RemoveSink(sink_);
        Localization::OnRefresh().Clear();
        Com::Vantor::Platform::PlatformAPI::SetAPI(previous_);
        LanguageList::Instance().Languages.Clear();
        LanguagePack::Manifest.reset();
        Localization::Clear();
    }
    // Yields the first argument of each recorded call, in call order, so a test can check both the
    // codes and how often the platform was told.
    std::vector<std::string> LanguageSetCalls() const {
        std::vector<std::string> codes;
        for (const auto& call : platform_->CallsNamed("SetLanguage")) codes.push_back(call.args.at(0));
        return codes;
    }
    // Copies into an ordered map for easy comparison. An unknown language and one without terms
    // both come back empty; HasLanguage tells them apart.
    std::map<std::string, std::string> TermsOf(const std::string& code) const {
        std::map<std::string, std::string> out;
        if (const auto* table = Localization::Terms(code))
            for (const auto& [k, v] : *table) out[k] = v;
        return out;
    }

    std::shared_ptr<Com::Vantor::Platform::DesktopAPI> platform_ = std::make_shared<Com::Vantor::Platform::DesktopAPI>();
    decltype(Com::Vantor::Platform::PlatformAPI::APIPtr()) previous_;
    // Ticks at most 100 times by 10 ms, thus one second of engine time, without sleeping. A false
    // result means the task is still waiting; a faulted task counts as completed, so callers check
    // success themselves.
    template <class T>
    bool Settle(engine::Task<T>& task) {
        for (int i = 0; i < 100 && !task.IsCompleted(); ++i) player_.Tick(0.01f);
        return task.IsCompleted();
    }

    // The clock is manual, so delays pass only through Tick and do not depend on the speed of the
    // machine.
    engine::Player player_{std::make_shared<engine::ManualClock>()};
    std::vector<bool> refreshes_;
    int sink_ = 0;
    std::vector<std::string> warnings_;
    // Empty until a test sets it; the loader reads it on each call, so changing it between loads
    // changes what the next load sees.
    std::optional<Bytes> archive_;
};

TEST_F(LanguagePackTest, EntriesAtTheTopLevelWinOverTheSubfolder) {
    const std::string sub = LanguagePack::kSubfolder;
    const std::string other = R"({"languages":[{"code":"fr","name":"Francais"}]})";
    struct Case {
        const char* what;
        std::vector<test::ZipFile> files;
        std::string firstCode;
        std::string hello;
    };
    // Each entry is looked up on its own: in the last case the manifest comes from the top level
    // and the terms from the subfolder. In "both" the subfolder entries come first in the zip, so
    // order in the archive cannot explain the result.
    const std::vector<Case> cases = {
        {"top level", {{"manifest.json", kManifest}, {"en.csv", "hello,Hello top\n"}}, "en", "Hello top"},
        {"subfolder", {{sub + "manifest.json", kManifest}, {sub + "en.csv", "hello,Hello sub\n"}}, "en", "Hello sub"},
        {"both",
         {{sub + "manifest.json", other}, {"manifest.json", kManifest}, {sub + "en.csv", "hello,sub\n"}, {"en.csv", "hello,top\n"}},
         "en", "top"},
        {"manifest on top, terms below", {{"manifest.json", kManifest}, {sub + "en.csv", "hello,below\n"}}, "en", "below"},
    };
    for (const auto& c : cases) {
        // Without this the text of the case before could pass for the result of this one.
        Localization::Clear();
        refreshes_.clear();
        LanguagePack::ApplyLanguageArchive(test::MakeZip(c.files));
        ASSERT_TRUE(LanguagePack::Manifest) << c.what;
        EXPECT_EQ(LanguagePack::Manifest->languages.at(0).code, c.firstCode) << c.what;
        EXPECT_EQ(Localization::Get("hello"), c.hello) << c.what;
        // One refresh per archive, and a forced one.
        EXPECT_EQ(refreshes_, std::vector<bool>{true}) << c.what;
    }
    // The platform is told the language once for each of the four archives, even though the code
    // is the same every time.
    EXPECT_EQ(LanguageSetCalls(), (std::vector<std::string>(cases.size(), "en")));
}

TEST_F(LanguagePackTest, TermsRowsAndTheirTexts) {
    // A term missing from the CSV; it must survive, since loading merges into the language instead
    // of replacing it.
    Localization::SetText("en", "kept", "old");
    // By CSV quoting the "wrapped" field reads as inner with quotes around it, and the expected
    // text has lost those as well. A row with one field gives an empty text, fields after the
    // second are dropped, the last of two equal keys wins, and blank lines add no term.
    const std::string csv =
        "single\n"
        "quoted,\"with, comma\"\n"
        "wrapped,\"\"\"inner\"\"\"\n"
        "crlf,ends in cr\r\n"
        "dup,first\n"
        "dup,second\n"
        "extra,text,ignored,fields\n"
        "\r\n"
        "\n";
    // Just the file name before its extension counts: the folder in the path does not become part
    // of the code "en".
    LanguagePack::LoadTermsFromCsv(LanguagePack::ArchiveEntry{"localConfig_lang/en.csv", csv});
    EXPECT_EQ(TermsOf("en"), (std::map<std::string, std::string>{{"single", ""},
                                                                  {"quoted", "with, comma"},
                                                                  {"wrapped", "inner"},
                                                                  {"crlf", "ends in cr"},
                                                                  {"dup", "second"},
                                                                  {"extra", "text"},
                                                                  {"kept", "old"}}));
    // The file name names the language, not the current one.
    LanguagePack::LoadTermsFromCsv(LanguagePack::ArchiveEntry{"de.csv", "hello,Hallo"});
    EXPECT_EQ(TermsOf("de"), (std::map<std::string, std::string>{{"hello", "Hallo"}}));
    // A file without rows leaves the language as it was; no entry does nothing.
    LanguagePack::LoadTermsFromCsv(LanguagePack::ArchiveEntry{"en.csv", "\n\n"});
    LanguagePack::LoadTermsFromCsv(std::nullopt);
    // Six keys from the CSV plus the one set beforehand; neither the file of blank lines nor the
    // absent entry changed that.
    EXPECT_EQ(TermsOf("en").size(), 7u);
    EXPECT_FALSE(Localization::HasLanguage("fr"));
}

TEST_F(LanguagePackTest, LanguageNamesFromTheManifestAndTheLayer) {
    // Mixes full entries with one lacking a name and one whose name is null; both are accepted and
    // give an empty manifest name.
    LanguagePack::ApplyLanguageArchive(test::MakeZip(
        {{"manifest.json",
          R"({"languages":[{"code":"zh-TW","name":"繁體中文"},{"code":"zh-XX"},{"code":"sr","name":"Srpski"},{"code":"xx","name":null},{"code":"pt_BR","name":"Português"}]})"}}));
    struct Case {
        std::string code, manifestName, layerName;
    };
    // The two names have different sources. For "zh-XX" the manifest has none and the layer
    // derives "Chinese" from the code; for "xx" the layer knows nothing and falls back to the code
    // itself.
    const std::vector<Case> cases = {
        {"zh-TW", "繁體中文", "Chinese Taiwan"}, {"zh-XX", "", "Chinese"}, {"sr", "Srpski", "Serbian (Latin_Cyrillic)"},
        {"xx", "", "xx"},                       {"pt_BR", "Português", "Portuguese Brazil"},
    };
    ASSERT_EQ(Localization::Languages().size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(LanguagePack::GetLanguageName(cases[i].code), cases[i].manifestName) << cases[i].code;
        EXPECT_EQ(Localization::Languages()[i].code, cases[i].code);
        EXPECT_EQ(Localization::Languages()[i].name, cases[i].layerName) << cases[i].code;
    }
    // Codes are compared with their case, and an unknown code gives an empty string instead of an
    // error.
    EXPECT_EQ(LanguagePack::GetLanguageName("ZH-TW"), "");
    EXPECT_EQ(LanguagePack::GetLanguageName("de"), "");
    // The display name puts the region in brackets, unlike the name held in the language list.
    EXPECT_EQ(Localization::DisplayName("zh-TW"), "Chinese (Taiwan)");
    // With no manifest at all the lookup still answers, with an empty name.
    LanguagePack::Manifest.reset();
    EXPECT_EQ(LanguagePack::GetLanguageName("sr"), "");
}

TEST_F(LanguagePackTest, BadArchivesFailTheLoadAndKeepTermsAndManifest) {
    // A good archive first, so that there are terms and a manifest to lose.
    LanguagePack::ApplyLanguageArchive(test::MakeZip({{"manifest.json", kManifest}, {"en.csv", "hello,Hello"}}));
    refreshes_.clear();
    std::string notZip = "PK but not really";
    struct Case {
        const char* what;
        Bytes bytes;
        // Bytes that cannot be read as a zip raise the I/O error; a readable zip whose manifest
        // has the wrong shape raises the format error.
        bool format;  // FormatException, else IOException
    };
    const std::vector<Case> cases = {
        {"not a zip", Bytes(notZip.begin(), notZip.end()), false},
        {"empty", Bytes{}, false},
        {"manifest not JSON", test::MakeZip({{"manifest.json", "{languages:"}, {"en.csv", "hello,x"}}), true},
        {"languages not a list", test::MakeZip({{"manifest.json", R"({"languages":{}})"}, {"en.csv", "hello,x"}}), true},
        {"code not text", test::MakeZip({{"manifest.json", R"({"languages":[{"code":7}]})"}, {"en.csv", "hello,x"}}), true},
        {"manifest an array", test::MakeZip({{"manifest.json", "[]"}, {"en.csv", "hello,x"}}), true},
    };
    for (const auto& c : cases) {
        if (c.format) EXPECT_THROW(LanguagePack::ApplyLanguageArchive(c.bytes), engine::FormatException) << c.what;
        else EXPECT_THROW(LanguagePack::ApplyLanguageArchive(c.bytes), engine::IOException) << c.what;
        // The malformed manifests come with a CSV that maps "hello" to "x", so seeing "Hello"
        // proves that no terms were loaded before the manifest was accepted.
        EXPECT_EQ(Localization::Get("hello"), "Hello") << c.what;
        ASSERT_TRUE(LanguagePack::Manifest) << c.what;
        EXPECT_EQ(LanguagePack::Manifest->languages.size(), 2u) << c.what;
    }
    // A failed load must not announce a change, as nothing changed.
    EXPECT_TRUE(refreshes_.empty());

    // Without a manifest entry, or without bytes, nothing changes.
    LanguagePack::ApplyLanguageArchive(test::MakeZip({{"en.csv", "hello,x"}}));
    LanguagePack::ApplyLanguageArchive(std::nullopt);
    EXPECT_EQ(Localization::Get("hello"), "Hello");
    EXPECT_EQ(LanguagePack::Manifest->languages.size(), 2u);
    // A manifest of null clears it and goes no further.
    LanguagePack::ApplyLanguageArchive(test::MakeZip({{"manifest.json", "null"}, {"en.csv", "hello,x"}}));
    // JSON null parses without error, so this is a valid load with no manifest, not a failure: it
    // throws nothing, and the terms stay because the CSV is not reached.
    EXPECT_FALSE(LanguagePack::Manifest);
    EXPECT_EQ(Localization::Get("hello"), "Hello");
    EXPECT_TRUE(refreshes_.empty());
}

TEST_F(LanguagePackTest, LoadLanguageListsTheManifestAndKeepsTheFirstOfARepeatedCode) {
    // The code "en" occurs twice, with "English" before "Again". The list keeps the first name and
    // logs one warning naming the code, and the entry after the repeat, "fr", is still listed.
    archive_ = test::MakeZip({{"manifest.json",
                               R"({"languages":[{"code":"en","name":"English"},{"code":"de","name":"Deutsch"},)"
                               R"({"code":"en","name":"Again"},{"code":"fr","name":"Francais"}]})"},
                              {"en.csv", "Cancel,Abort\nConfirm,OK\n"}});
    auto task = LanguageList::Instance().InitLanguage();
    ASSERT_TRUE(Settle(task));
    ASSERT_TRUE(task.IsCompletedSuccessfully());
    std::map<std::string, std::string> listed;
    for (const auto& [code, name] : LanguageList::Instance().Languages) listed[code] = name;
    EXPECT_EQ(listed, (std::map<std::string, std::string>{{"en", "English"}, {"de", "Deutsch"}, {"fr", "Francais"}}));
    ASSERT_EQ(warnings_.size(), 1u);
    EXPECT_NE(warnings_[0].find("'en'"), std::string::npos);
    EXPECT_EQ(TextKeys::Cancel(), "Abort");
    EXPECT_EQ(TextKeys::Confirm(), "OK");
    // The CSV has no such term, so the key's built-in text is used.
    EXPECT_EQ(TextKeys::Free(), "Free");

    // A broken archive ends the task with its fault, the list cleared and the terms kept.
    archive_ = Bytes{1, 2, 3};
    auto failed = LanguageList::Instance().LoadLanguage();
    ASSERT_TRUE(Settle(failed));
    ASSERT_TRUE(failed.IsFaulted());
    // The list is empty although it held three languages, so a failed load does not bring the old
    // entries back. Callers have to look at the task's fault.
    EXPECT_EQ(LanguageList::Instance().Languages.Count(), 0);
    EXPECT_EQ(TextKeys::Cancel(), "Abort");
}

TEST_F(LanguagePackTest, ReloadLoadsTheTermsOfTheNewCurrentLanguage) {
    archive_ = test::MakeZip({{"manifest.json", kManifest}, {"en.csv", "Cancel,Cancel\n"}, {"de.csv", "Cancel,Abbrechen\n"}});
    LanguagePack::ReloadLanguage();
    // Both CSV files are in the archive, but a load reads terms just for the current language.
    EXPECT_FALSE(Localization::HasLanguage("de"));
    Localization::SetLanguage("de");
    // Changing the language alone does not bring in its terms; this second reload reads "de.csv".
    LanguagePack::ReloadLanguage();
    EXPECT_EQ(TextKeys::Cancel(), "Abbrechen");
    EXPECT_EQ(LanguageSetCalls(), (std::vector<std::string>{"en", "de"}));
    // Two reloads give two platform calls and two forced refreshes; the change of language between
    // them adds no third.
    EXPECT_EQ(refreshes_, (std::vector<bool>{true, true}));
}

}  // namespace
