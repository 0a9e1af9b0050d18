/*
 * Builds the four simulated ad networks around one AdSimulator, publishes them as the runtime's
 * SDK services and routes overrides given by name to them. The constructor fills a table of names
 * and network pointers that the override methods search; "all" is not an entry and is handled
 * apart. Both apply methods check their words and names before they change a network, so a refused
 * command leaves the networks as they were. The destructor takes the services back, but only from
 * a runtime that still exists.
 */
#include "platform/ads/SimulatedAdNetworks.h"

#include "platform/runtime/Runtime.h"

namespace rr {

// Members are initialised in the order the header declares them, so sim has to stay declared above
// the networks that are built from it.
SimulatedAdNetworks::SimulatedAdNetworks(Runtime& runtime, const SimulatedAdSettings& settings)
    : rt(runtime), sim(AdSimulator::create(runtime)),
      admobNetwork(std::make_unique<SimulatedAdMob>(sim, settings.admob)),
      chartboostNetwork(std::make_unique<SimulatedChartboost>(sim, settings.chartboost)),
      videoAdsNetwork(std::make_unique<SimulatedVideoAds>(sim, settings.videoads)),
      audienceNetwork(std::make_unique<SimulatedAudience>(sim, settings.audience)) {
    // The table holds plain pointers into the unique_ptr members, so a network must not be
    // replaced while its entry stands. The order of these lines is also the order in which
    // networkNames() and the error texts list the names.
    add("admob", *admobNetwork);
    add("chartboost", *chartboostNetwork);
    add("videoads", *videoAdsNetwork);
    add("audience", *audienceNetwork);
    // The runtime gets raw pointers to objects owned here, which is why the destructor has to
    // withdraw them.
    rt.provide<AdMobSdk>(admobNetwork.get());
    rt.provide<ChartboostSdk>(chartboostNetwork.get());
    rt.provide<VideoAdsSdk>(videoAdsNetwork.get());
    rt.provide<AudienceSdk>(audienceNetwork.get());
    rt.provide<AdEvents>(&adEvents);
}

SimulatedAdNetworks::~SimulatedAdNetworks() {
    // With the runtime gone, rt refers to a dead object, so nothing below may run.
    if (!sim->runtimeAvailable())
        return;
    // Each service is cleared only if it is still the one provided here; one that somebody else
    // has provided since stays in place.
    if (rt.service<AdMobSdk>() == admobNetwork.get())
        rt.provide<AdMobSdk>(nullptr);
    if (rt.service<ChartboostSdk>() == chartboostNetwork.get())
        rt.provide<ChartboostSdk>(nullptr);
    if (rt.service<VideoAdsSdk>() == videoAdsNetwork.get())
        rt.provide<VideoAdsSdk>(nullptr);
    if (rt.service<AudienceSdk>() == audienceNetwork.get())
        rt.provide<AudienceSdk>(nullptr);
    if (rt.service<AdEvents>() == &adEvents)
        rt.provide<AdEvents>(nullptr);
}

void SimulatedAdNetworks::add(std::string name, SimulatedNetwork& network) {
    named.emplace_back(std::move(name), &network);
}

std::vector<std::string> SimulatedAdNetworks::networkNames() const {
    std::vector<std::string> names;
    for (const auto& [name, network] : named)
        names.push_back(name);
    // "all" is added for the listing only: network("all") returns null.
    names.emplace_back("all");
    return names;
}

SimulatedNetwork* SimulatedAdNetworks::network(std::string_view name) const {
    for (const auto& [known, network] : named)
        if (known == name)
            return network;
    return nullptr;
}

bool SimulatedAdNetworks::setAnswer(std::string_view name, SimulatedAnswer answer) {
    if (name == "all") {
        for (const auto& [known, network] : named)
            network->setAnswer(answer);
        return true;
    }
    SimulatedNetwork* target = network(name);
    if (!target)
        return false;
    target->setAnswer(answer);
    return true;
}

bool SimulatedAdNetworks::setDisorder(std::string_view name, SimulatedDisorder disorder) {
    if (name == "all") {
        for (const auto& [known, network] : named)
            network->setDisorder(disorder);
        return true;
    }
    SimulatedNetwork* target = network(name);
    if (!target)
        return false;
    target->setDisorder(disorder);
    return true;
}

bool SimulatedAdNetworks::applyOverride(std::string_view name, std::string_view answer,
                                        std::string* error) {
    // The same word is tried as an answer and as a disorder, and is refused only if neither parser
    // takes it.
    const std::optional<SimulatedAnswer> parsed = parseSimulatedAnswer(answer);
    const std::optional<SimulatedDisorder> disorder = parseSimulatedDisorder(answer);
    if (!parsed && !disorder) {
        if (error)
            *error = "unknown ad answer \"" + std::string(answer) +
                     "\" (expected ready, empty, fail, settings, timeout, twice or late)";
        return false;
    }
    // Checking the name first means the setters below cannot fail on it. For a wrong name the list
    // reads "admob, chartboost, videoads, audience, all".
    if (name != "all" && !network(name)) {
        if (error) {
            std::string known;
            for (const std::string& n : networkNames())
                known += (known.empty() ? "" : ", ") + n;
            *error = "unknown ad network \"" + std::string(name) + "\" (expected " + known + ")";
        }
        return false;
    }
    // Past this return parsed must hold a value, since the first check let through only words that
    // one of the parsers took.
    if (disorder)
        return setDisorder(name, *disorder);
    // An answer puts the network back in order too: it answers that, once and on time.
    return setAnswer(name, *parsed) && setDisorder(name, SimulatedDisorder::None);
}

bool SimulatedAdNetworks::applyRewardedEnding(std::string_view name, std::string_view ending,
                                              std::string* error) {
    const std::optional<RewardedEnding> parsed = parseRewardedEnding(ending);
    if (!parsed) {
        if (error)
            *error = "unknown rewarded ending \"" + std::string(ending) +
                     "\" (expected finished, skipped or failed)";
        return false;
    }
    // "all" is refused here, because it is looked up as a plain name and finds no network; an
    // ending is set on one network at a time.
    SimulatedNetwork* target = network(name);
    if (!target || !target->showsRewardedVideos()) {
        if (error) {
            std::string known;
            for (const auto& [n, net] : named)
                if (net->showsRewardedVideos())
                    known += (known.empty() ? "" : ", ") + n;
            *error = "no rewarded videos on \"" + std::string(name) + "\" (expected " + known + ")";
        }
        return false;
    }
    target->scriptNextRewarded(*parsed);
    return true;
}

} // namespace rr
