#pragma once
// The game's content on disk: the build's scene list (build.json), scene
// files, templates, clips and the looks (palettes.json, icons.json). Reads
// and checks each file once and keeps the result, so a reload only rebuilds
// objects.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/data/json_parse.h"
#include "engine/data/looks.h"
#include "engine/data/scene_compiler.h"
#include "engine/data/scene_data.h"

namespace mh {

class ContentLibrary final : public SceneProvider {
public:
    explicit ContentLibrary(std::string contentDir);

    // Reads content/build.json. False with `error` set when it is missing or bad.
    bool loadBuildList(std::string& error);
    const std::vector<std::string>& buildScenes() const { return buildScenes_; }
    int buildIndexOf(std::string_view name) const;
    const std::string& contentDir() const { return contentDir_; }

    // A scene loaded from anywhere (`minihaul run --scene-file`): its templates
    // and clips are looked up beside it first, then in content/.
    void setSceneFile(std::string path);
    const std::string& sceneFile() const { return sceneFile_; }
    static std::string sceneNameOfFile(const std::string& path);
    // Where references from scene data (templates, clips, models) are looked
    // up, in order: beside the scene file, then content/.
    std::vector<std::string> searchDirs() const;
    // The folder of the scene file given to the run ("." for a bare name, so
    // templates and audio are not looked for at the file system's root);
    // empty without one.
    std::string sceneFileFolder() const;
    // The folders searchDirs gives, for messages: "A, B".
    std::string searchedFolders() const;

    std::shared_ptr<const SceneDesc> sceneByName(const std::string& name, std::vector<DataError>& errors);
    std::shared_ptr<const SceneDesc> sceneFromFile(const std::string& path, std::vector<DataError>& errors);
    std::shared_ptr<const PrefabDesc> templateByPath(const std::string& path, std::vector<DataError>& errors);
    // content/palettes.json and content/icons.json, read again only when the
    // file changes. With no such file, an empty table: a bare content folder
    // (a test's) has scenes in the built-in look and no icons. Null when the
    // file is bad, with `errors` saying where.
    std::shared_ptr<const PaletteTable> palettes(std::vector<DataError>& errors);
    std::shared_ptr<const IconTable> icons(std::vector<DataError>& errors);
    std::string palettesFile() const { return contentDir_ + "/palettes.json"; }
    std::string iconsFile() const { return contentDir_ + "/icons.json"; }
    // Every template under content/templates, by path ("Game1/Truck1"), sorted.
    std::vector<std::string> templatePaths() const;
    // Every scene of the build list, every template and clip under content/.
    std::vector<DataError> validateAll();

    bool accepts(const SceneRequest& request, const Scene* active) const override;
    std::unique_ptr<Scene> prepare(Engine& engine, const SceneRequest& request, const Scene* active) override;
    void populate(Scene& scene) override;

private:
    struct Cached {
        std::shared_ptr<const SceneDesc> scene;
        std::shared_ptr<const PrefabDesc> prefab;
        long long stamp = 0;
    };
    // The entry of `file` while the file is unchanged since it was read.
    static const Cached* fresh(const std::map<std::string, Cached>& cache, const std::string& file, long long stamp);
    bool isActiveFileScene(const SceneRequest& request, const Scene* active) const;
    bool findClip(const std::string& ref, std::string& error) const;
    // A template named by a field of an object `above` deep (0: from nowhere).
    std::shared_ptr<const PrefabDesc> templateAt(const std::string& path, std::size_t above,
                                                 std::vector<DataError>& errors);
    // The templates being read and then `more`, for messages: "a → b → c".
    std::string chainTo(const std::vector<std::string>& more) const;
    CompileContext makeContext(const std::string& file, std::vector<DataError>& errors);
    // A scene's look by palette name ("": the default), for the scene compiler.
    bool findPalette(const std::string& name, Palette& out, std::string& error);

    std::string contentDir_;
    std::string sceneFile_;
    std::vector<std::string> buildScenes_;
    std::map<std::string, Cached> scenes_;     // by file path
    std::map<std::string, Cached> templates_;  // by file path
    template <class Table>
    struct LookFile {
        std::shared_ptr<const Table> table;  // null: the file is bad
        std::vector<DataError> errors;
        long long stamp = -2;  // -1 is fileStamp's "no file"
    };
    LookFile<PaletteTable> palettes_;
    LookFile<IconTable> icons_;
    struct Loading {
        std::string file, path;
    };
    std::vector<Loading> loading_;  // the templates being read, outermost first: for cycles and the chain
    std::string nestingError_;      // the last load that went past kMaxObjectNesting, said once
    std::shared_ptr<const SceneDesc> prepared_;
};

// Extra checks that `minihaul validate` runs over the content (clips, the
// length of a game's level template tables, ...). Registered once by the
// module that knows the rule.
class ContentValidators {
public:
    using Check = std::function<void(ContentLibrary&, std::vector<DataError>&)>;
    static void add(std::string name, Check check);
    static const std::vector<std::pair<std::string, Check>>& all();
};

// Reads and parses one content file ("cannot read the file", or the syntax
// error with its line and column).
bool readJsonFile(const std::string& file, nlohmann::json& doc, std::vector<DataError>& errors);

}  // namespace mh
