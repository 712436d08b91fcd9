#pragma once
// The game's language data for the localisation layer: the archive "language_conf" holds
// "manifest.json" (the offered languages) and one "<code>.csv" of terms per language, each at the
// top level or under "localConfig_lang/" (the top level wins). Main thread only.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class ZipArchive;
}

struct LangData {
    std::string code;
    std::optional<std::string> name;
};

struct LangManifest {
    std::vector<LangData> languages;
};

class LanguagePack {
public:
    static constexpr const char* kArchiveName = "language_conf";
    static constexpr const char* kSubfolder = "localConfig_lang/";

    struct ArchiveEntry {
        std::string name;  // the entry's path in the archive
        std::string text;
    };

    // The last parsed manifest; absent until one was read or when the last one parsed to null.
    static inline std::optional<LangManifest> Manifest;

    // The name of the first manifest language whose code equals code (case-sensitive); empty
    // without a manifest, a match or a name.
    static std::string GetLanguageName(const std::string& code);

    // Reads the manifest, registers its languages, tells the platform the current language, loads
    // the current language's terms and refreshes the texts on screen. Absent bytes or an archive
    // without a manifest change nothing. Throws engine::IOException for an archive that is not a
    // ZIP or is over its bounds, engine::FormatException for a misshapen manifest; the terms stay.
    static void ApplyLanguageArchive(const std::optional<std::vector<uint8_t>>& bytes);
    // Adds every manifest language to the localisation layer under its layer name.
    static void RegisterLanguages(const std::optional<LangManifest>& manifest);
    // Key (field 1) -> text (field 2, carriage returns then double quotes trimmed from both ends)
    // as the terms of the language the entry's file name names; an empty file changes nothing.
    static void LoadTermsFromCsv(const std::optional<ArchiveEntry>& entry);
    // Reads "language_conf" now and applies it.
    static void ReloadLanguage();

    // The manifest of JSON text; nullopt for a JSON null. Throws engine::FormatException otherwise
    // when the text is not a manifest.
    static std::optional<LangManifest> ParseManifest(const std::string& json);

private:
    static std::optional<ArchiveEntry> FindEntry(engine::ZipArchive& archive, const std::string& name);
};
