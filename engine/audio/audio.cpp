#include "engine/audio/audio.h"

#include <algorithm>
#include <filesystem>
#include <set>

#include "engine/data/content.h"

namespace fs = std::filesystem;

namespace mh {

namespace {
// Every clip under audio/ must load, and a name must not have both a .wav
// and a .json (the .wav would silently win).
void checkClips(ContentLibrary& library, std::vector<DataError>& errors) {
    const fs::path dir = fs::path(library.contentDir()) / "audio";
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return;
    std::vector<fs::path> files;
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
        if (it->is_regular_file(ec) && (it->path().extension() == ".wav" || it->path().extension() == ".json"))
            files.push_back(it->path());
    if (ec) errors.push_back({dir.string(), "", "", "", "cannot list the clips: " + ec.message()});
    std::sort(files.begin(), files.end());
    std::set<std::string> names;
    for (const auto& file : files) {
        const std::string name = file.lexically_relative(dir).replace_extension().generic_string();
        if (!names.insert(name).second) {
            errors.push_back(
                {file.string(), "", "", "", "clip \"" + name + "\" exists as both .wav and .json; keep one"});
            continue;
        }
        ClipResult r = loadClipFile(file.string(), name);
        // loadClipFile names the file in its message; keep the file in its own column instead.
        if (!r) {
            std::string message = r.error;
            if (message.rfind(file.string() + ": ", 0) == 0) message = message.substr(file.string().size() + 2);
            errors.push_back({file.string(), "", "", "", message});
        }
    }
}
}  // namespace

void registerAudioTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    registerType<AudioSource>("AudioSource");
    ContentValidators::add("audio clips", checkClips);
}

}  // namespace mh
