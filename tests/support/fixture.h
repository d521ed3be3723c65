#pragma once
// Small scene fixtures written to a fresh folder per test.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace mh::test {

inline std::filesystem::path freshDir() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::filesystem::path dir = std::filesystem::path(MINIHAUL_TEST_TMP) / "fixtures" /
                                (std::string(info->test_suite_name()) + "." + info->name());
    std::filesystem::create_directories(dir);
    return dir;
}

inline std::string writeFile(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
}

// Links the game's own clips in as dir/audio, for fixtures whose scenes use
// the sound service.
inline void linkGameAudio(const std::filesystem::path& dir) {
    std::filesystem::remove(dir / "audio");
    std::filesystem::create_directory_symlink(std::filesystem::path(MINIHAUL_CONTENT_DIR) / "audio", dir / "audio");
}

// A scene document around a list of objects.
inline std::string sceneJson(const std::string& objects) { return "{\"format\": 1, \"objects\": [" + objects + "]}"; }

}  // namespace mh::test
