/*
 * Prints the game registry as a table for people or as lines of shell words for scripts. The
 * command first hands its arguments to checkOptions, where a result of 0 or more ends it, and then
 * picks one printer, which walks the registry in its own order. Both script forms go through
 * printWords, so a shell splits each line back into the same words.
 */
#include "app/games_command.h"

#include "app/options.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "games/registry.h"

namespace {

// One shell word: as it stands when it is plain, else in single quotes
// (each ' inside written '\'').
std::string shellWord(const std::string& s) {
    // An empty word is not plain: left bare it would vanish from the line, so it comes out as ''.
    const bool plain = !s.empty() && std::all_of(s.begin(), s.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               std::string("_-./=:+,@%").find(c) != std::string::npos;
    });
    if (plain) return s;
    std::string out = "'";
    // No quote can stand inside single quotes, so each one closes the word, adds an escaped quote
    // and opens it again: it's becomes 'it'\''s'.
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

void printWords(const std::vector<std::string>& words) {
    std::string line;
    for (const std::string& w : words) {
        if (!line.empty()) line += ' ';
        line += shellWord(w);
    }
    std::printf("%s\n", line.c_str());
}

// %g drops trailing zeros, so 2.0 prints as 2 and 0.5 stays 0.5.
std::string seconds(double s) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", s);
    return text;
}

void printTable(const mh::GameRegistry& registry) {
    for (const mh::GameModule& g : registry.games()) {
        std::string bots;
        for (const mh::BotEntry& b : g.bots) bots += (bots.empty() ? "" : ", ") + b.name;
        std::printf("%-10s %s%s%s\n", g.name.c_str(), g.about.c_str(), bots.empty() ? "" : "; bots: ",
                    bots.c_str());
    }
}

void printCiSteps(const mh::GameRegistry& registry) {
    std::vector<std::string> generators;  // a generator two games share runs once
    for (const mh::GameModule& g : registry.games())
        for (const std::string& path : g.generators)
            if (std::find(generators.begin(), generators.end(), path) == generators.end()) {
                generators.push_back(path);
                printWords({"check", path});
            }
    // Bots follow after all the generator checks; one with an empty ciRuns gives no line.
    for (const mh::BotEntry* b : registry.bots())
        for (const std::vector<std::string>& options : b->ciRuns) {
            std::vector<std::string> words = {"bot", b->name};
            words.insert(words.end(), options.begin(), options.end());
            printWords(words);
        }
}

void printScreenshots(const mh::GameRegistry& registry) {
    for (const mh::GameModule& g : registry.games())
        for (const mh::ScreenshotEntry& s : g.screenshots) {
            std::vector<std::string> words = {s.name, s.scene, seconds(s.seconds)};
            words.insert(words.end(), s.playOptions.begin(), s.playOptions.end());
            // A timeline file wins when a tool is set as well; with neither, no timeline words are
            // written.
            if (!s.timelineFile.empty()) {
                words.push_back("--timeline-file");
                words.push_back(s.timelineFile);
            } else if (!s.timelineTool.empty()) {
                words.push_back("--timeline-tool");
                words.insert(words.end(), s.timelineTool.begin(), s.timelineTool.end());
                // Closes the tool's own arguments, whose number varies. The "--" before the checks
                // still follows, so a line with a tool holds two of them.
                words.push_back("--");
            }
            // Written even when there are no checks, so a reader can count on finding it.
            words.push_back("--");
            words.insert(words.end(), s.checks.begin(), s.checks.end());
            printWords(words);
        }
}

}  // namespace

int commandGames(int argc, char** argv) {
    if (int rc = mh::checkOptions({.command = "games", .flags = {"--ci", "--screenshots"},
                                   .exclusive = {{"--ci", "--screenshots"}}},
                                  argc, argv);
        rc >= 0)
        return rc;
    const mh::GameRegistry& registry = mh::GameRegistry::get();
    if (argc == 2) {
        printTable(registry);
        return 0;
    }
    const std::string option = argv[2];
    if (argc == 3 && option == "--ci") {
        printCiSteps(registry);
        return 0;
    }
    if (argc == 3 && option == "--screenshots") {
        printScreenshots(registry);
        return 0;
    }
    std::fprintf(stderr, "minihaul: games takes no option, --ci or --screenshots\n");
    return 2;
}
