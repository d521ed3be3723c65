// The engine names no game: what differs by game (palettes, icons) is data,
// so no file under engine/ spells a scene of the build list, in code or in a
// comment. A rule that matched scene names would have to.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace mh {
namespace {

bool wordChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// Where `word` stands alone in `text` (not inside a longer name): "file:line: word".
void findWord(const std::string& text, const std::string& word, const std::string& file,
              std::vector<std::string>& out) {
    for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
        const bool alone = (at == 0 || !wordChar(text[at - 1])) &&
                           (at + word.size() == text.size() || !wordChar(text[at + word.size()]));
        if (!alone) continue;
        const auto line = 1 + std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n');
        out.push_back(file + ":" + std::to_string(line) + ": " + word);
    }
}

TEST(EngineSourcesTest, NameNoSceneOfTheBuild) {
    const std::filesystem::path content(MINIHAUL_CONTENT_DIR);
    std::ifstream buildList(content / "build.json");
    const auto build = nlohmann::json::parse(buildList, nullptr, false);
    ASSERT_TRUE(build.is_object() && build.contains("scenes"));
    const auto scenes = build["scenes"].get<std::vector<std::string>>();
    ASSERT_FALSE(scenes.empty());

    const std::filesystem::path engine = content.parent_path() / "engine";
    ASSERT_TRUE(std::filesystem::is_directory(engine)) << engine;
    std::vector<std::string> found;
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(engine)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        ++files;
        const std::string name = std::filesystem::relative(entry.path(), content.parent_path()).string();
        for (const std::string& scene : scenes) findWord(text.str(), scene, name, found);
    }
    EXPECT_GT(files, 50u) << "the engine's sources were not found under " << engine;
    EXPECT_THAT(found, ::testing::IsEmpty());
}

}  // namespace
}  // namespace mh
