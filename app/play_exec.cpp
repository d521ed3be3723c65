/*
 * On success execv replaces this process with the minihaul-play binary beside it, so the code
 * after that call runs only on failure, and both failures return 2.
 */
#include "app/play_exec.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

int execPlay(int argc, char** argv) {
    std::error_code ec;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) {
        std::fprintf(stderr, "minihaul play: cannot find this program's folder: %s\n", ec.message().c_str());
        return 2;
    }
    const std::string play = (self.parent_path() / "minihaul-play").string();
    // The same argument list, so minihaul-play parses it exactly as `play` always has.
    std::vector<char*> args(argv, argv + argc);
    args[0] = const_cast<char*>(play.c_str());
    args.push_back(nullptr);
    // Stdio buffers do not survive an exec, so output still pending here would be lost.
    std::fflush(nullptr);
    execv(play.c_str(), args.data());
    std::fprintf(stderr, "minihaul play: cannot run %s: %s\n", play.c_str(), std::strerror(errno));
    return 2;
}
