// Any bytes as a scene file: the loader must answer with errors, never crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/engine.h"
#include "engine/data/content.h"
#include "engine/data/registry.h"
#include "engine/runtime/harness.h"

// The bytes are parsed as JSON once, then the document is tried both as a scene and as a template,
// whatever the first attempt gave. Both attempts add to one error list, which is dropped.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The fuzzer calls this function many times in one process, so a static initialiser registers
    // the types on the first call only.
    static bool once = [] {
        mh::registerEngineTypes();
        return true;
    }();
    (void)once;
    std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<mh::DataError> errors;
    nlohmann::json doc;
    if (!mh::parseJsonText(text, "fuzz.json", doc, errors)) return 0;
    mh::CompileContext ctx;
    ctx.file = "fuzz.json";
    ctx.errors = &errors;
    // Every template lookup fails with a message, so the input cannot pull in other content.
    ctx.loadTemplate = [](const std::string&, std::size_t,
                          std::string& error) -> std::shared_ptr<const mh::PrefabDesc> {
        error = "no templates here";
        return nullptr;
    };
    ctx.checkClip = [](const std::string&, std::string&) { return true; };
    mh::SceneDesc scene;
    if (mh::compileSceneJson(doc, ctx, scene)) {
        // A scene that passed its checks must also build and run a frame.
        mh::Engine engine;
        auto roots = mh::buildObjects(engine.scene(), scene.roots.data(), scene.roots.size(), scene.objectCount, nullptr);
        engine.scene().introduce(roots);
        engine.frame(1.0f / 60.0f);
    }
    mh::PrefabDesc prefab;
    mh::CompileContext ctx2 = ctx;
    // The copied context keeps the callbacks and the error list but starts the template attempt
    // with no references.
    ctx2.refs.clear();
    mh::compileTemplateJson(doc, ctx2, prefab);
    return 0;
}
