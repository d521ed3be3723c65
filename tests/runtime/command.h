#pragma once
// Runs the built `minihaul` command as an outside tool would, stdout and
// stderr together, for tests of its options, messages and exit status.
#include <sys/wait.h>

#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

namespace mh {

struct Result {
    int status = -1;
    std::string out;
};

// Runs `binary` (another build of the command, a fixture's). `folder`: the
// working folder to run in, when not this process's.
inline Result runBinary(const std::string& binary, const std::string& args, const std::string& folder = {}) {
    Result r;
    std::string cmd = (folder.empty() ? "" : "cd '" + folder + "' && ") + binary + " " + args + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
    int status = pclose(p);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

inline Result run(const std::string& args, const std::string& folder = {}) {
    return runBinary(MINIHAUL_BIN, args, folder);
}

inline nlohmann::json dumpOf(const Result& r) {
    auto start = r.out.find('{');
    return nlohmann::json::parse(r.out.substr(start == std::string::npos ? 0 : start), nullptr, false);
}

}  // namespace mh
