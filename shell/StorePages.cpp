/*
 * Turns the "storePages" settings into addresses and opens them on request. parse fills the
 * rate-us address and the promotion list; later calls search that list by button name, and both
 * kinds of page go through one local helper. That helper asks the runtime for its Application
 * service and only logs the address when there is none.
 */
#include "shell/StorePages.h"

#include "platform/app/Application.h"
#include "platform/app/Log.h"
#include "platform/app/Settings.h"
#include "platform/runtime/Runtime.h"

namespace rr {

namespace {
void open(Runtime& runtime, const std::string& url) {
    if (Application* app = runtime.service<Application>())
        app->openWebPage(url);
    else
        Log::info("no web pages here: ", url);
}
} // namespace

void StorePages::Promotion::open(Runtime& runtime) const {
    // The rr:: qualifier is needed: a plain open would find this member function instead of the
    // helper.
    rr::open(runtime, url);
}

bool StorePages::isPromotion(std::string_view button) const {
    for (const Promotion& p : promotions)
        if (p.button == button)
            return true;
    return false;
}

bool StorePages::openPromotion(Runtime& runtime, std::string_view button) const {
    for (const Promotion& p : promotions)
        if (p.button == button) {
            // The result reports only that the name matched, since open returns nothing.
            p.open(runtime);
            return true;
        }
    return false;
}

void StorePages::openRateUs(Runtime& runtime) const {
    open(runtime, rateUs);
}

StorePages StorePages::parse(const Settings& settings) {
    StorePages out;
    const Settings::Node pages = settings.top().child("storePages");
    out.rateUs = pages.text("rateUs");
    const std::size_t count = pages.arraySize("promotions");
    for (std::size_t i = 0; i < count; ++i) {
        const Settings::Node item = pages.arrayItem("promotions", i);
        Promotion p{item.text("button"), item.text("url")};
        if (p.button.empty())
            item.fail("button", "a button name");
        out.promotions.push_back(std::move(p));
    }
    return out;
}

} // namespace rr
