#include "platform/audio/ClipLibrary.h"

#include "platform/app/Log.h"
#include "platform/audio/EffectClips.h"
#include "platform/audio/EngineClip.h"
#include "platform/audio/MusicClips.h"

#include <algorithm>
#include <future>
#include <utility>

namespace rr {

ClipLibrary ClipLibrary::synthesise() {
    // Minutes of notes: each clip is made on a thread of its own, so start-up waits only for
    // the longest. A clip is the same samples whichever thread makes it.
    constexpr auto policy = std::launch::async | std::launch::deferred;
    std::vector<std::future<ClipPtr>> making;
    for (auto recipe : {&EffectClips::click, &EngineClip::make, &EffectClips::nitro,
                        &EffectClips::complete, &EffectClips::star, &EffectClips::coin})
        making.push_back(std::async(policy, recipe));
    for (int i = 0; i < MusicClips::count; ++i)
        making.push_back(std::async(policy, &MusicClips::make, i));
    ClipLibrary library;
    for (auto& clip : making)
        library.add(clip.get());
    return library;
}

void ClipLibrary::add(ClipPtr clip) {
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
