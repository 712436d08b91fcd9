/*
 * Runs the parser stored for each registered file over that file's content, in file name order.
 * Register must come before ParseAll, and GetModel finds a file's models only after it.
 */
#include "game/app/CsvModelRegistry.h"

#include "data/configurator/ConfigLoader.h"
#include "engine/core/Log.h"
#include "model/Component.h"

void CsvModelRegistry::ParseAll() {
    for (const auto& [fileName, parse] : models) {
        auto bytes = ConfigLoader::LoadFileContent(fileName);
        if (!bytes) {
            engine::Log::Warning("CsvModelRegistry: no file \"" + fileName + "\"");
            continue;
        }
        if (!parse) continue;
        try {
            // The view borrows from bytes, which die at the end of this pass, so a parser must
            // copy what it keeps.
            parse(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
        } catch (const std::exception& e) {
            engine::Log::Warning("CsvModelRegistry: \"" + fileName + "\" does not parse: " + e.what());
        }
    }
}

void CsvModelRegistry::SelfTest() {
    Register<Core::Model::TestCsv>("TestCsv");
    ParseAll();
    auto model = GetModel<Core::Model::TestCsv>(1);
    engine::Log::Info(model ? model->name : std::string("TestCsv: no model 1"));
}
