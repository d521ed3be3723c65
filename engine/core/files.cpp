#include "engine/core/files.h"

#include <sys/stat.h>

#include <filesystem>

namespace mh {

long long fileStamp(const std::string& path) {
    struct stat st{};
    if (::stat(path.c_str(), &st) != 0) return -1;
    return static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec + st.st_size * 7;
}

bool isSafeRelativePath(const std::string& ref) {
    if (ref.empty() || ref.front() == '/' || ref.find('\\') != std::string::npos) return false;
    for (const auto& part : std::filesystem::path(ref))
        if (part == ".." || part == ".") return false;
    return true;
}

}  // namespace mh
