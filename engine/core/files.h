#pragma once
// Whole-file reads for content, scripts and tools.
#include <sys/stat.h>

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

// A file's modification time and size folded into one number, so a cache
// can tell a changed file; -1 when there is no such file.
inline long long fileStamp(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return -1;
    return static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec + st.st_size * 7;
}

}  // namespace mh
