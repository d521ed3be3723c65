// mh_screenshot_check SHOT.png [--min-buttons N] [--label TEXT]...
// Reads SHOT.png and the SHOT.layout.json that `minihaul play --screenshot`
// writes beside it; prints what is missing and exits 1, or says "ok".
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/render/screenshot_checks.h"

// The exit code 2 means wrong usage and 1 a picture that fails or cannot be read, so a calling
// script can tell the two apart.
int main(int argc, char** argv) {
    if (argc < 2) {
        std::fputs("usage: mh_screenshot_check SHOT.png [--min-buttons N] [--label TEXT]...\n", stderr);
        return 2;
    }
    std::string shot = argv[1];
    mh::ScreenshotExpectations expect;
    // Options come as name and value pairs, hence the step of two. --label may be repeated and
    // adds to the list, while a later --min-buttons replaces an earlier one.
    for (int i = 2; i + 1 < argc; i += 2) {
        std::string opt = argv[i];
        if (opt == "--min-buttons")
            expect.minButtons = std::atoi(argv[i + 1]);
        else if (opt == "--label")
            expect.labels.emplace_back(argv[i + 1]);
        else {
            std::fprintf(stderr, "mh_screenshot_check: unknown option %s\n", opt.c_str());
            return 2;
        }
    }
    mh::RgbaImage img;
    std::string error;
    if (!mh::readImageFile(shot, img, error)) {
        std::fprintf(stderr, "%s: %s\n", shot.c_str(), error.c_str());
        return 1;
    }
    // Only the last extension is replaced: out/menu.png gives out/menu.layout.json in the same
    // folder.
    std::string layoutPath = std::filesystem::path(shot).replace_extension(".layout.json").string();
    std::ifstream in(layoutPath);
    // Parsing without exceptions turns both a missing file and broken JSON into a discarded value,
    // so one check covers both.
    nlohmann::json layout = nlohmann::json::parse(in, nullptr, false);
    if (layout.is_discarded()) {
        std::fprintf(stderr, "%s: cannot read the layout %s\n", shot.c_str(), layoutPath.c_str());
        return 1;
    }
    auto fails = mh::checkScreenshot(img, layout, expect);
    // All failures are printed, not just the first, so one run shows everything that is wrong.
    for (const auto& f : fails) std::fprintf(stderr, "%s: %s\n", shot.c_str(), f.c_str());
    if (fails.empty())
        std::printf("%s: ok (%dx%d, %zu widgets)\n", shot.c_str(), img.width, img.height,
                    layout.value("widgets", nlohmann::json::array()).size());
    return fails.empty() ? 0 : 1;
}
