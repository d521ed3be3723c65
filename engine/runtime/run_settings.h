#pragma once
// Settings of one run that engine systems read (the command line's --ad-delay
// and --ad-fail, for instance). Process-wide, set before a scene loads.

namespace mh {

struct RunSettings {
    double adDelay = 1.5;   // seconds until a requested advert loads
    bool adFail = false;    // every advert fails to load
    bool headless = true;
    static RunSettings& get();
};

}  // namespace mh
