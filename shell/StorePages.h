#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace rr {

class Runtime;
class Settings;

// The store pages that buttons open: the game's own page (rate us) and the cross-promotion
// buttons that every menu and race screen carries. The button names and their addresses are
// deployment settings ("storePages" in data/config.json), the same four on every screen.
struct StorePages {
    struct Promotion {
        std::string button; // object name of the button
        std::string url;
        // Opens this page through the app's web-page service, for a button bound to it.
        void open(Runtime& runtime) const;
    };
    std::string rateUs;
    std::vector<Promotion> promotions;

    // Opens the page of the cross-promotion button of that name through the app's web-page
    // service. False when the name is not a cross-promotion button (the caller's dispatch goes
    // on) or the app offers no web pages.
    bool openPromotion(Runtime& runtime, std::string_view button) const;
    bool isPromotion(std::string_view button) const;
    // The game's own store page.
    void openRateUs(Runtime& runtime) const;

    // Reads the "storePages" section; a missing or malformed field stops start-up.
    static StorePages parse(const Settings& settings);
};

} // namespace rr
