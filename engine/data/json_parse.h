#pragma once
// The one way the game turns a file's text into JSON. Besides the syntax, it
// refuses what nlohmann::json would take in silence: nesting past the limit
// (json_depth.h) and a key written twice in one object, of which the parser
// would keep only the last.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/data/fields.h"

namespace mh {

// Parses text; an error names the file and the line and column of a syntax
// error, or the JSON path of a nesting too deep or a duplicated key:
// "at /objects/0/components/0/fields/size: the key "size" is written twice in one object".
bool parseJsonText(const std::string& text, const std::string& file, nlohmann::json& out,
                   std::vector<DataError>& errors);

}  // namespace mh
