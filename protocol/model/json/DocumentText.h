#pragma once
// A configuration document read straight from its text into a record, with the rules and errors
// of ReadDocument (DocumentJson.h) and no JSON tree: text that is not JSON is the library's
// parse error (as its parser throws it) and leaves the record untouched.
#include <string_view>

#include "engine/base/Reflection.h"

namespace protocol {

void ReadDocumentText(std::string_view text, void* value, const engine::TypeDescriptor& type);

}  // namespace protocol
