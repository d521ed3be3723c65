#pragma once
// Scene and template documents (parsed JSON) compiled into descriptions that
// build objects; the file reading, caching and template lookup around it is
// ContentLibrary's.
#include <cstddef>
#include <string>

#include "engine/data/json_parse.h"
#include "engine/data/scene_data.h"

namespace mh {

// How deep objects may nest, counting through templates: a template named by
// a field of an object N deep puts its root at N + 1. One file alone cannot
// reach it (kMaxJsonDepth allows about 60 generations); a chain of templates
// naming templates stops here rather than recursing without end.
constexpr std::size_t kMaxObjectNesting = 128;

// Every content file opens with "format": 1; false, with the error, if not.
bool checkFormat(const nlohmann::json& doc, CompileContext& ctx);

// Reads and checks one scene or template document (already parsed JSON).
// Exposed for the fuzzer and tests; ContentLibrary is the normal way in.
bool compileSceneJson(const nlohmann::json& doc, CompileContext& ctx, SceneDesc& out);
bool compileTemplateJson(const nlohmann::json& doc, CompileContext& ctx, PrefabDesc& out);
// The error for an object past kMaxObjectNesting, with the template chain
// that led there ("a → b → c"; may be empty).
std::string nestingMessage(const std::string& chain);

}  // namespace mh
