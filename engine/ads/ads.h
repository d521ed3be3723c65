#pragma once
// Interstitial adverts, in the shape of a phone advert SDK:
//
//   ad = InterstitialAd::create(adUnitId());
//   ad->load(AdRequest::Builder().build());
//   ad->onAdLoaded.subscribe([](InterstitialAd& sender, const AdEventArgs&) { sender.show(); });
//
// The local provider behind it (AdsSystem) loads an advert AdSettings::delay
// game seconds after load() (every load fails with `fail`), and raises the
// events on the main thread, in the frame that reaches that time. There is
// no wall clock and no randomness: a run replays exactly.
//
// Lifetime. The service holds every advert whose load is pending, so a
// handler still runs after the scene that asked for it has been reloaded.
// Once the load has resolved (loaded or failed) and its handlers have run,
// the service lets go; the advert then lives only as long as someone else
// holds it. A handler must not capture `this` of a component (the scene may
// be gone by then) nor the advert itself (that would keep it forever): it
// gets the advert as `sender`.
//
// Showing. show() on a loaded advert puts a full-screen overlay up; the
// service keeps it (AdsSystem::overlay(), for the renderer to draw) until a
// tap on the screen closes it. The game runs on underneath. docs/ads.md.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/engine.h"

namespace mh {

// The interstitial ad-unit identifier: $MINIHAUL_AD_UNIT, else the one
// default every caller shares.
std::string adUnitId();
inline constexpr const char* kDefaultAdUnitId = "ca-app-pub-3940256099942544/1033173712";

// What an advert is asked for with. The game adds nothing (no keywords, no
// targeting); the builder is there so a request reads like the SDK's.
class AdRequest {
public:
    class Builder {
    public:
        Builder& addKeyword(std::string keyword) {
            keywords_.push_back(std::move(keyword));
            return *this;
        }
        AdRequest build() const { return AdRequest(keywords_); }

    private:
        std::vector<std::string> keywords_;
    };
    const std::vector<std::string>& keywords() const { return keywords_; }

private:
    explicit AdRequest(std::vector<std::string> keywords) : keywords_(std::move(keywords)) {}
    std::vector<std::string> keywords_;
};

struct AdEventArgs {};
struct AdFailedEventArgs {
    std::string message;
};

class InterstitialAd;

// A list of handlers; one subscribed twice runs twice, like the engine's Event.
template <class Args>
class AdEvent {
public:
    using Handler = std::function<void(InterstitialAd& sender, const Args& args)>;
    int subscribe(Handler h) {
        handlers_.emplace_back(++lastId_, std::move(h));
        return lastId_;
    }
    void unsubscribe(int id) {
        std::erase_if(handlers_, [id](const auto& e) { return e.first == id; });
    }
    std::size_t size() const { return handlers_.size(); }

private:
    friend class InterstitialAd;
    void raise(InterstitialAd& sender, const Args& args) {
        // A copy: a handler may subscribe or unsubscribe others.
        auto handlers = handlers_;
        for (auto& [id, h] : handlers)
            if (h) h(sender, args);
    }
    std::vector<std::pair<int, Handler>> handlers_;
    int lastId_ = 0;
};

class AdsSystem;

class InterstitialAd : public std::enable_shared_from_this<InterstitialAd> {
public:
    static std::shared_ptr<InterstitialAd> create(std::string adUnitId);
    ~InterstitialAd();
    InterstitialAd(const InterstitialAd&) = delete;
    InterstitialAd& operator=(const InterstitialAd&) = delete;

    // Starts loading; a second load while one is pending replaces it.
    void load(const AdRequest& request);
    bool isLoaded() const { return state_ == State::Loaded; }
    // Shows a loaded advert full-screen, once; does nothing otherwise.
    void show();
    // Drops a pending load (no events follow) and lets the service forget it.
    void destroy();

    const std::string& adUnitId() const { return unit_; }
    bool shown() const { return state_ == State::Shown; }

    AdEvent<AdEventArgs> onAdLoaded;
    AdEvent<AdFailedEventArgs> onAdFailedToLoad;

    // Advert objects in existence, whoever holds them (tests look for leaks).
    static std::size_t liveCount();

private:
    friend class AdsSystem;
    enum class State { Idle, Loading, Loaded, Shown, Failed, Destroyed };
    explicit InterstitialAd(std::string unit);
    void resolve(bool loaded);

    std::string unit_;
    State state_ = State::Idle;
};

// How the local provider answers; asked at every request, so a run's
// settings (--ad-delay, --ad-fail) apply from the next request on.
struct AdSettings {
    double delay = 1.5;  // seconds until a requested advert loads
    bool fail = false;   // every advert fails to load
};

// The local advert provider: an engine system that outlives scene loads.
class AdsSystem final : public EngineSystem {
public:
    using SettingsSource = std::function<AdSettings()>;
    struct Record {
        double t = 0;
        std::string event;  // "request", "loaded", "failed", "shown"
        std::string unit;   // on "request" only
    };

    // Without a source, the defaults of AdSettings.
    explicit AdsSystem(SettingsSource settings = {});
    ~AdsSystem() override;
    static AdsSystem* current();

    // Adverts the service holds: those whose load has not resolved yet.
    std::size_t heldAdverts() const { return pending_.size(); }
    // The overlays on screen, the latest last (their ad units).
    const std::vector<std::string>& overlay() const { return overlay_; }
    bool overlayShowing() const { return !overlay_.empty(); }
    void closeOverlay();  // the top one; what a tap does
    const std::vector<Record>& events() const { return events_; }

    void afterInput() override;
    void afterFrame(float dt) override;
    void dump(nlohmann::json& state) const override;
    void clearRecords() override { events_.clear(); }

private:
    friend class InterstitialAd;
    struct Pending {
        std::shared_ptr<InterstitialAd> ad;
        double due = 0;
        bool fail = false;
    };
    void requested(const std::shared_ptr<InterstitialAd>& ad);
    void forget(const InterstitialAd& ad);
    void shown(const InterstitialAd& ad);
    void deliverDue();

    SettingsSource settings_;
    std::vector<Pending> pending_;
    std::vector<std::string> overlay_;
    std::vector<Record> events_;
};

// No component types of its own; here so every module wires in the same way.
void registerAdsTypes();

}  // namespace mh
