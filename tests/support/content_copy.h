#pragma once
// Copies of the shipped content for tests that change one file of it and
// run the built command on the copy.
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/support/fixture.h"

namespace mh::test {

inline nlohmann::json readJson(const std::filesystem::path& p) {
    std::ifstream in(p);
    return nlohmann::json::parse(in);
}

inline void writeJson(const std::filesystem::path& p, const nlohmann::json& j) {
    std::ofstream(p) << j.dump(2) << "\n";
}

// A fresh copy of the shipped content in this test's folder, under `name`.
inline std::filesystem::path contentCopy(const std::string& name) {
    const std::filesystem::path dir = freshDir() / name;
    std::filesystem::remove_all(dir);
    std::filesystem::copy(MINIHAUL_CONTENT_DIR, dir, std::filesystem::copy_options::recursive);
    return dir;
}

}  // namespace mh::test
