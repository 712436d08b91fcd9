/*
 * Turns the bytes of the language archive into state of the localisation layer. The manifest is
 * parsed into the static Manifest, its languages are registered, and the CSV of the current
 * language becomes a term table. ReloadLanguage reads the bytes itself, while LanguageList loads
 * them asynchronously and passes them in.
 */
#include "game/app/LanguagePack.h"

#include <nlohmann/json.hpp>

#include "data/configurator/ConfigLoader.h"
#include "engine/base/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/io/ZipArchive.h"
#include "engine/l10n/Localization.h"
#include "platform/PlatformAPI.h"

std::string LanguagePack::GetLanguageName(const std::string& code) {
    if (!Manifest) return {};
    for (const auto& language : Manifest->languages)
        if (language.code == code) return language.name.value_or(std::string());
    return {};
}

std::optional<LangManifest> LanguagePack::ParseManifest(const std::string& text) {
    nlohmann::json json;
    try {
        json = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        throw engine::FormatException(std::string("language manifest is not JSON: ") + e.what());
    }
    if (json.is_null()) return std::nullopt;
    if (!json.is_object()) throw engine::FormatException("language manifest is not an object");
    LangManifest manifest;
    auto languages = json.find("languages");
    // An object without "languages" gives an empty manifest, which callers can tell from the
    // nullopt of a JSON null.
    if (languages == json.end() || languages->is_null()) return manifest;
    if (!languages->is_array()) throw engine::FormatException("language manifest: 'languages' is not an array");
    for (const auto& item : *languages) {
        if (!item.is_object()) throw engine::FormatException("language manifest: a language is not an object");
        LangData data;
        for (const char* field : {"code", "name"}) {
            auto it = item.find(field);
            // A missing or null field keeps its default: an empty code, which RegisterLanguages
            // skips, or an absent name, which readers turn into an empty string.
            if (it == item.end() || it->is_null()) continue;
            if (!it->is_string())
                throw engine::FormatException(std::string("language manifest: '") + field + "' is not text");
            if (std::string_view(field) == "code") data.code = it->get<std::string>();
            else data.name = it->get<std::string>();
        }
        manifest.languages.push_back(std::move(data));
    }
    return manifest;
}

std::optional<LanguagePack::ArchiveEntry> LanguagePack::FindEntry(engine::ZipArchive& archive, const std::string& name) {
    // For "en.csv" this tries "en.csv", then "localConfig_lang/en.csv"; the entry returned carries
    // the path that matched.
    for (const std::string& path : {name, std::string(kSubfolder) + name})
        if (auto text = archive.Read(path)) return ArchiveEntry{path, std::move(*text)};
    return std::nullopt;
}

void LanguagePack::ApplyLanguageArchive(const std::optional<std::vector<uint8_t>>& bytes) {
    if (!bytes) return;
    engine::ZipArchive archive(*bytes);
    auto manifestEntry = FindEntry(archive, "manifest.json");
    if (!manifestEntry) {
        engine::Log::Warning("[LanguagePack] language_conf holds no manifest");
        return;
    }
    // A misshapen manifest throws before the assignment, so the earlier Manifest survives; a JSON
    // null replaces it with nullopt.
    Manifest = ParseManifest(manifestEntry->text);
    if (!Manifest) return;
    RegisterLanguages(Manifest);
    const std::string current = engine::Localization::CurrentLanguage();
    Com::Vantor::Platform::PlatformAPI::API().SetLanguage(current);
    // When the current language has no CSV, no terms are loaded but the texts are still refreshed.
    LoadTermsFromCsv(FindEntry(archive, current + ".csv"));
    engine::Localization::RefreshTexts(true);
}

void LanguagePack::RegisterLanguages(const std::optional<LangManifest>& manifest) {
    if (!manifest) return;
    for (const auto& language : manifest->languages) {
        if (language.code.empty()) continue;
        // The registered name comes from the localisation layer, not from the manifest, and each
        // slash in it becomes an underscore: "A/B" is added as "A_B".
        std::string name = engine::Localization::DisplayName(language.code, false);
        for (char& c : name)
            if (c == '/') c = '_';
        engine::Localization::AddLanguage(language.code, name);
    }
}

void LanguagePack::LoadTermsFromCsv(const std::optional<ArchiveEntry>& entry) {
    if (!entry) return;
    // "localConfig_lang/en.csv" gives "en.csv" here and "en" on the next line. Without a slash
    // rfind returns npos, and adding 1 wraps to 0, so the whole name is kept.
    std::string code = entry->name.substr(entry->name.rfind('/') + 1);
    if (code.size() >= 4 && code.compare(code.size() - 4, 4, ".csv") == 0) code.resize(code.size() - 4);
    engine::Localization::Table terms;
    for (auto& row : engine::Localization::ReadCsv(entry->text)) {
        if (row.empty()) continue;
        std::string text;
        if (row.size() > 1) {
            // Carriage returns go first because one after the closing quote would hide that quote:
            // "Hi" in quotes followed by a carriage return ends as plain Hi. The view points into
            // the row, so the text is copied before the row is left.
            std::string_view t = row[1];
            while (!t.empty() && t.front() == '\r') t.remove_prefix(1);
            while (!t.empty() && t.back() == '\r') t.remove_suffix(1);
            while (!t.empty() && t.front() == '"') t.remove_prefix(1);
            while (!t.empty() && t.back() == '"') t.remove_suffix(1);
            text = t;
        }
        terms.Set(std::move(row[0]), std::move(text));
    }
    if (terms.Count() == 0) return;
    engine::Localization::AddTable(code, terms);
}

void LanguagePack::ReloadLanguage() { ApplyLanguageArchive(ConfigLoader::LoadFileContent(kArchiveName)); }
