#include "model/Resource.h"

namespace Core::Model::Dynamic {

// Output ids by trigger name: the dictionary's key, not the record's own outputId, is added.
void DynamicCfgBundle::OnAfterDocumentRead() {
    for (const auto& [id, output] : dynamicOutputMap) {
        if (!output) continue;
        dynTriggerMap[output->trigger.value_or(std::string())].Add(id);
    }
}

}  // namespace Core::Model::Dynamic
