#pragma once
// Whole-file reads for content, scripts and tools.
#include <fstream>
#include <sstream>
#include <string>

namespace mh {

inline bool readTextFile(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    text = ss.str();
    return static_cast<bool>(in) || in.eof();
}

}  // namespace mh
