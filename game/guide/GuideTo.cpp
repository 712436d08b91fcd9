/*
 * Forwards each go-to request to a function pointer kept in one shared set. SetActions replaces
 * the whole set, so a pointer left null there turns its request off.
 */
#include "game/guide/GuideTo.h"

namespace {

GuideTo::Actions& Current() {
    static GuideTo::Actions actions;
    return actions;
}

}  // namespace

void GuideTo::SetActions(const Actions& actions) { Current() = actions; }

void GuideTo::Resource(int32_t itemKey) {
    if (Current().resource) Current().resource(itemKey);
}

void GuideTo::Element(int32_t elementId) {
    if (Current().element) Current().element(elementId);
}

void GuideTo::Condition(const ::Core::Model::Component::Condition::ConditionCfg& condition) {
    if (Current().condition) Current().condition(condition);
}
