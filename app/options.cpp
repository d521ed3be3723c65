/*
 * Checks a command line against a table of the options a command accepts, and turns number strings
 * into bounded values. checkOptions only judges the arguments and stores none of them, so a
 * command calls it first and then reads argv again for itself. The number parsers are separate
 * from that pass: they report failure by returning false, leave the output untouched and print
 * nothing, so the caller words the message.
 */
#include "app/options.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace mh {

namespace {

bool contains(const std::vector<std::string>& list, const std::string& s) {
    return std::find(list.begin(), list.end(), s) != list.end();
}

// Prints to stderr and hands back exit status 2, so a check can report and leave in one return
// statement.
int refuse(const OptionTable& t, const std::string& message) {
    std::fprintf(stderr, "minihaul %s: %s\n", t.command.c_str(), message.c_str());
    return 2;
}

}  // namespace

// This text is not built from any OptionTable, so a changed option has to be edited both here and
// in its command's table.
void printUsage(std::FILE* out) {
    std::fputs(

        "usage: minihaul COMMAND [options]\n"
        "\n"
        "  play      the game in a window, from the hub: [--scene NAME | --scene-file PATH] [--window WxH]\n"
        "            [--prefs FILE] [--set KEY=INT]... [--script FILE] [--seconds T --screenshot OUT.png]\n"
        "  run       headless: --scene NAME | --scene-file PATH, [--prefs FILE] [--set KEY=INT]...\n"
        "            [--seed N] [--script FILE] [--seconds T (at most 10000000) | --frames N (at most 100000000)]\n"
        "            [--dump FILE|-] [--ad-delay S] [--ad-fail] [--content DIR] [--verbose]\n"
        "  validate  check every file of content/ [--content DIR]\n"
        "  layout    check every scene's UI at 9:19.5, 9:16 and 16:9 [--content DIR] [--scene NAME]...\n"
        "            [--screen WxH]... [--seconds T]\n"
        "  bot       NAME [--level N | --all] [--screen WxH] [--content DIR]: a bot plays levels headless;\n"
        "            --list lists the bots\n"
        "  games     the registered games [--ci | --screenshots]: what CI and the screenshot check run\n"
        "  levels    [GAME...] [--check] [--seeds N] [--screen WxH] [--content DIR]: every level played idle,\n"
        "            naively and by the bot; a table a game, --check fails on an unfair level (docs/levels.md)\n"
        "  soak      random play of every scene, then reloads, failing on any error line or a growing heap:\n"
        "            [--seconds GAME_SECONDS] [--reloads N] [--seed S] [--scene NAME]... [--screen WxH]\n"
        "            [--content DIR] [--verbose]\n"
        "  bench     time loading every scene of the build list headless [--scene NAME]... [--content DIR]\n"
        "\n"
        "Every command takes --help. An option is given once (--set, --scene of layout, soak and bench, and\n"
        "--screen of layout may repeat); a value may not be empty.\n",
        out);
}

int checkOptions(const OptionTable& t, int argc, char** argv) {
    std::vector<std::string> seen;
    int words = 0;
    for (int i = t.first; i < argc; ++i) {
        const std::string opt = argv[i];
        if (opt == "--help" || opt == "-h") {
            printUsage(stdout);
            return 0;
        }
        // A single-dash argument such as "-x" lands here too and counts as a word.
        if (opt.rfind("--", 0) != 0) {
            // A leading word (bot NAME, levels GAME...) before the options.
            if (words < static_cast<int>(t.words.size()) || (!t.words.empty() && t.words.back() == "...")) {
                // With words {"NAME"}, the first word passes (0 < 1) and a second is refused (1 <
                // 1 fails).
                ++words;
                continue;
            }
            return refuse(t, "unexpected \"" + opt + "\" (options start with --)");
        }
        if (!contains(t.flags, opt) && !contains(t.values, opt)) return refuse(t, "unknown option " + opt);
        if (contains(seen, opt) && !contains(t.repeatable, opt))
            return refuse(t, opt + " is given twice: give it once");
        seen.push_back(opt);
        if (contains(t.flags, opt)) continue;
        if (i + 1 >= argc) return refuse(t, opt + " needs a value");
        if (!*argv[i + 1]) return refuse(t, opt + " wants a value, got an empty one");
        // Steps over the value so it is never judged as an option: in "--scene --help" the scene
        // is named "--help" and no usage is printed.
        ++i;
    }
    // Runs after the loop because the two options may come in either order.
    for (const auto& [a, b] : t.exclusive)
        if (contains(seen, a) && contains(seen, b)) return refuse(t, "give " + a + " or " + b + ", not both");
    return -1;
}

bool parseWhole(const char* s, long long lo, long long hi, long long& out) {
    if (!s || !*s) return false;
    const char* digits = *s == '-' ? s + 1 : s;
    // Refuses a lone "-", and the leading spaces or "+" that strtoll would accept.
    if (!*digits || std::strspn(digits, "0123456789") != std::strlen(digits)) return false;
    // strtoll sets errno on overflow but never clears it. Its clamped result could pass the range
    // test when hi is the largest long long, so errno must decide.
    errno = 0;
    char* end = nullptr;
    const long long v = std::strtoll(s, &end, 10);
    if (errno != 0 || *end != '\0' || v < lo || v > hi) return false;
    out = v;
    return true;
}

bool parseAtMost(const char* s, double most, double& out) {
    if (!s || !*s || std::strchr(" \t\n+-", *s)) return false;
    char* end = nullptr;
    const double v = std::strtod(s, &end);
    // Written as !(v >= 0) so that NaN, which strtod can return, is refused; infinity fails
    // against any finite most.
    if (*end != '\0' || !(v >= 0) || v > most) return false;
    out = v;
    return true;
}

}  // namespace mh
