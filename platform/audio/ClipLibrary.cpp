#include "platform/audio/ClipLibrary.h"

#include "platform/app/Log.h"
#include "platform/audio/EffectClips.h"
#include "platform/audio/EngineClip.h"
#include "platform/audio/MusicClips.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <system_error>
#include <utility>

namespace rr {

std::vector<ClipLibrary::Recipe> ClipLibrary::gameRecipes() {
    std::vector<Recipe> all;
    for (auto recipe :
         {&EffectClips::click, &EngineClip::make, &EffectClips::nitro, &EffectClips::complete,
          &EffectClips::star, &EffectClips::coin, &EngineClip::makeCoast, &EffectClips::wind,
          &EffectClips::squeal, &EffectClips::thump, &EffectClips::nitroBurn})
        all.emplace_back(recipe);
    for (int i = 0; i < MusicClips::count; ++i)
        all.emplace_back([i] { return MusicClips::make(i); });
    return all;
}

std::vector<ClipPtr> ClipLibrary::makeAll(const std::vector<Recipe>& recipes, bool onThreads) {
    // Made now and waited for: each clip on a thread of its own, so the wait is only for the
    // longest. In the background one thread makes them in turn, so it takes one core at most.
    // A clip is the same samples whichever thread makes it.
    constexpr auto policy = std::launch::async | std::launch::deferred;
#ifdef __EMSCRIPTEN__
    // The page has one thread, and there libc++ cannot fall back: a thread that fails to start
    // leaves a future that waits for it forever. Each clip is made as it is asked for.
    onThreads = false;
#endif
    std::vector<std::future<ClipPtr>> making;
    for (const Recipe& recipe : recipes)
        making.push_back(std::async(onThreads ? policy : std::launch::deferred, recipe));
    std::vector<ClipPtr> made;
    for (auto& clip : making)
        made.push_back(clip.get());
    return made;
}

ClipLibrary ClipLibrary::synthesise() {
    ClipLibrary library;
    for (ClipPtr& clip : makeAll(gameRecipes(), true))
        library.addNow(std::move(clip));
    return library;
}

ClipLibrary ClipLibrary::synthesiseLater(std::vector<Recipe> recipes) {
    ClipLibrary library;
    library.toMake = std::move(recipes);
    return library;
}

void ClipLibrary::makeInBackground() {
    if (toMake.empty() || making.valid())
        return;
#ifdef __EMSCRIPTEN__
    // The page has one thread (and libc++'s async would hang trying to start another): the
    // first look-up makes them, in about a tenth of a second.
    Log::debug("sound clips wait for their first use: the page has no threads");
    return;
#endif
    try {
        making =
            std::async(std::launch::async, [recipes = toMake] { return makeAll(recipes, false); });
    } catch (const std::system_error& e) {
        // No thread to spare: the first look-up makes them instead.
        Log::debug("sound clips wait for their first use: ", e.what());
    }
}

bool ClipLibrary::ready() const {
    if (making.valid())
        return making.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    return toMake.empty();
}

void ClipLibrary::settle() const {
    if (toMake.empty())
        return;
    std::vector<ClipPtr> made = making.valid() ? making.get() : makeAll(toMake, true);
    toMake.clear();
    // Clips added by hand before these arrived keep their place over a made one of their name.
    std::vector<ClipPtr> added = std::move(clips);
    clips.clear();
    for (ClipPtr& clip : made)
        addNow(std::move(clip));
    for (ClipPtr& clip : added)
        addNow(std::move(clip));
}

void ClipLibrary::add(ClipPtr clip) {
    addNow(std::move(clip));
}

void ClipLibrary::addNow(ClipPtr clip) const {
    if (!clip)
        return;
    auto same = std::find_if(clips.begin(), clips.end(),
                             [&](const ClipPtr& c) { return c->name() == clip->name(); });
    if (same != clips.end())
        *same = std::move(clip);
    else
        clips.push_back(std::move(clip));
}

ClipPtr ClipLibrary::find(std::string_view name) const {
    settle();
    for (const ClipPtr& c : clips)
        if (c->name() == name)
            return c;
    return nullptr;
}

ClipPtr ClipLibrary::clip(std::string_view name) const {
    ClipPtr found = find(name);
    if (!found)
        Log::warn("no sound clip named \"", name, "\"");
    return found;
}

bool ClipLibrary::has(std::string_view name) const {
    return find(name) != nullptr;
}

std::vector<std::string> ClipLibrary::names() const {
    settle();
    std::vector<std::string> all;
    for (const ClipPtr& c : clips)
        all.push_back(c->name());
    return all;
}

std::vector<ClipPtr> ClipLibrary::musicLoops() const {
    std::vector<ClipPtr> loops;
    for (int i = 0; i < MusicClips::count; ++i)
        if (ClipPtr loop = find("music" + std::to_string(i)))
            loops.push_back(std::move(loop));
    return loops;
}

} // namespace rr
