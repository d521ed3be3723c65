/*
 * Stands in for an advert network inside the engine. An InterstitialAd keeps its own state and
 * hands requests to the current engine's AdsSystem, which queues them with a due time, reports
 * success or failure after a frame, and covers the screen while an advert shows. The usual path is
 * load, the loaded event, show, then a tap that closes the overlay. Requests, outcomes and
 * showings are recorded for the state dump.
 */
#include "engine/ads/ads.h"

#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/input.h"

namespace mh {

namespace {
// A static inside a function exists from its first use, so an advert created during static
// initialisation is still counted properly.
std::size_t& liveAdverts() {
    static std::size_t n = 0;
    return n;
}
// Rounds to microseconds, so tiny float errors don't show in the dump: 1.2345678 becomes 1.234568.
double dumpTime(double t) {
    return std::round(t * 1e6) / 1e6;
}
// Without it an advert due at 0.5 would miss a clock reading 0.4999999999 and come a frame late.
constexpr double kEpsilon = 1e-9;  // frame times are sums of floats
}  // namespace

// A variable that is set but empty counts as unset.
std::string adUnitId() {
    const char* env = std::getenv("MINIHAUL_AD_UNIT");
    return env && *env ? std::string(env) : std::string(kDefaultAdUnitId);
}

// ---------------------------------------------------------------------------

std::shared_ptr<InterstitialAd> InterstitialAd::create(std::string adUnitId) {
    // Adverts have to be owned by a shared_ptr, because load() calls shared_from_this().
    return std::shared_ptr<InterstitialAd>(new InterstitialAd(std::move(adUnitId)));
}

InterstitialAd::InterstitialAd(std::string unit) : unit_(std::move(unit)) {
    ++liveAdverts();
}
InterstitialAd::~InterstitialAd() {
    --liveAdverts();
}
std::size_t InterstitialAd::liveCount() {
    return liveAdverts();
}

void InterstitialAd::load(const AdRequest& request) {
    (void)request;  // the local provider serves every request alike
    // Shown and Destroyed are final. A loaded or failed advert may be loaded again and goes back
    // to Loading.
    if (state_ == State::Destroyed || state_ == State::Shown) return;
    AdsSystem* service = AdsSystem::current();
    if (!service) {
        Log::error("InterstitialAd: no advert service in this engine; the advert never loads");
        return;
    }
    state_ = State::Loading;
    service->requested(shared_from_this());
}

void InterstitialAd::show() {
    if (state_ != State::Loaded) return;  // not ready: the player simply sees nothing
    state_ = State::Shown;
    if (AdsSystem* service = AdsSystem::current()) service->shown(*this);
}

void InterstitialAd::destroy() {
    // Forgetting the pending request means no handler is called for it later. An overlay already
    // open stays, since it holds the unit id and not the advert.
    state_ = State::Destroyed;
    if (AdsSystem* service = AdsSystem::current()) service->forget(*this);
}

void InterstitialAd::resolve(bool loaded) {
    if (loaded) {
        // The state changes before the event, so a handler can call show() straight away.
        state_ = State::Loaded;
        onAdLoaded.raise(*this, AdEventArgs{});
    } else {
        state_ = State::Failed;
        onAdFailedToLoad.raise(*this, AdFailedEventArgs{"No fill"});
    }
}

// ---------------------------------------------------------------------------

AdsSystem::AdsSystem(SettingsSource settings) : settings_(std::move(settings)) {}
AdsSystem::~AdsSystem() = default;

AdsSystem* AdsSystem::current() {
    Engine* e = Engine::currentOrNull();
    return e ? e->system<AdsSystem>() : nullptr;
}

void AdsSystem::requested(const std::shared_ptr<InterstitialAd>& ad) {
    const double now = Clock::get().time;
    events_.push_back({now, "request", ad->adUnitId()});
    // Read at each request, so a changed setting applies from the next one; requests already
    // queued keep their delay and outcome.
    const AdSettings run = settings_ ? settings_() : AdSettings{};
    Pending p{ad, now + std::max(0.0, run.delay), run.fail};
    // Asking again for an advert still pending replaces its entry and restarts the delay, so it
    // gets one outcome, though both requests are recorded.
    for (auto& existing : pending_)
        if (existing.ad == ad) {
            existing = std::move(p);
            return;
        }
    pending_.push_back(std::move(p));
}

void AdsSystem::forget(const InterstitialAd& ad) {
    std::erase_if(pending_, [&](const Pending& p) { return p.ad.get() == &ad; });
}

void AdsSystem::shown(const InterstitialAd& ad) {
    events_.push_back({Clock::get().time, "shown", {}});
    overlay_.push_back(ad.adUnitId());
}

void AdsSystem::closeOverlay() {
    // The newest goes first: with two adverts open, one tap uncovers the earlier.
    if (!overlay_.empty()) overlay_.pop_back();
}

void AdsSystem::afterInput() {
    // The overlay covers the screen: a tap anywhere closes it, and the game
    // under it never sees that tap (the UI and picking run after us).
    if (!overlay_.empty() && Input::pointerPressed()) {
        closeOverlay();
        Input::consumePointerPress();
    }
}

void AdsSystem::afterFrame(float dt) {
    (void)dt;
    deliverDue();
}

void AdsSystem::deliverDue() {
    const double now = Clock::get().time + kEpsilon;
    // One at a time, earliest first: a handler may request another advert
    // (it waits for its own time) or destroy one still pending.
    for (;;) {
        // The list's size stands for "nothing due yet". The strict comparison lets the one queued
        // first win a tie.
        std::size_t best = pending_.size();
        for (std::size_t i = 0; i < pending_.size(); ++i)
            if (pending_[i].due <= now && (best == pending_.size() || pending_[i].due < pending_[best].due)) best = i;
        if (best == pending_.size()) return;
        // Taken out of the list before its handlers run, because they may add or erase entries and
        // so invalidate a reference into it.
        Pending p = std::move(pending_[best]);
        pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(best));
        // Recorded before the handlers, so "loaded" precedes a "shown" that they cause.
        events_.push_back({Clock::get().time, p.fail ? "failed" : "loaded", {}});
        // `p` holds the advert while its handlers run; after that the service lets go.
        p.ad->resolve(!p.fail);
    }
}

void AdsSystem::dump(nlohmann::json& state) const {
    nlohmann::json& list = state["ads"];
    // Appends to an array already there; anything else under the key is replaced by an empty one.
    if (!list.is_array()) list = nlohmann::json::array();
    for (const Record& r : events_) {
        nlohmann::json e = {{"t", dumpTime(r.t)}, {"event", r.event}};
        if (!r.unit.empty()) e["unit"] = r.unit;
        list.push_back(std::move(e));
    }
}

void registerAdsTypes() {}

}  // namespace mh
