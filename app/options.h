#pragma once
// What every command's options share, checked before the command reads
// them: `--help` prints the usage and exits 0; an option is given once
// unless it may be repeated; a value is there and not empty; two options
// that exclude each other are not both given. Numbers are read whole: no
// spaces, no sign where none is allowed, nothing past the range.
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace mh {

struct OptionTable {
    std::string command = {};                  // for messages: "run", "bot", ...
    std::vector<std::string> flags = {};       // options without a value
    std::vector<std::string> values = {};      // options with one
    std::vector<std::string> repeatable = {};  // may be given more than once
    std::vector<std::pair<std::string, std::string>> exclusive = {};  // never both
    // Words that are not options, before or among them: "NAME" (bot), or
    // "..." for any number (levels GAME...).
    std::vector<std::string> words = {};
    int first = 2;  // argv index of the first option
};

// -1: go on. Otherwise the exit status: 0 after --help printed the usage,
// 2 after an error naming the option.
int checkOptions(const OptionTable& table, int argc, char** argv);

// The usage of the `minihaul` command (and of `minihaul-play`, which takes
// `play`'s options): printed to `out`.
void printUsage(std::FILE* out);

// A whole number in [lo, hi], written as digits with an optional leading
// "-": " -1", "+3", "1e3" and a number past the range are refused.
bool parseWhole(const char* s, long long lo, long long hi, long long& out);
// A non-negative decimal number of at most `most`.
bool parseAtMost(const char* s, double most, double& out);

}  // namespace mh
