#pragma once
// Whole-file reads for content, scripts and tools, and the two checks every
// cache and reference of content files shares.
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

// Changes whenever the file is rewritten (modification time and size); -1
// when it cannot be read. Caches of read files compare it.
long long fileStamp(const std::string& path);

// A reference to a file under a content folder (a template, a clip): relative,
// no "." or ".." part, no backslash, so it can never climb out of the folder.
bool isSafeRelativePath(const std::string& ref);

}  // namespace mh
