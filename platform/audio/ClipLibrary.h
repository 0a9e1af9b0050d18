#pragma once

#include "platform/audio/AudioClip.h"

#include <functional>
#include <future>
#include <string>
#include <string_view>
#include <vector>

namespace rr {

// The game's clips by name: "click", "engine", "nitro", "complete", "star", "coin", the car's
// "engineCoast", "wind", "squeal" and "thump", the nitro's "nitroBurn", and the music loops
// "music0", "music1", "music2". Scenes take their clips from here.
//
// Making them is a tenth of a second of notes, more than the whole rest of start-up on a slow
// machine, and the first screen plays none of them. So the app asks for them later: they are
// made on a worker thread once makeInBackground() is called, and a look-up that comes before the
// worker is done waits for it. A clip is only ever handed out whole, so the mixer never plays
// one half-made, and the samples are the same whichever way they were made.
class ClipLibrary {
  public:
    // Makes one clip.
    using Recipe = std::function<ClipPtr()>;
    // Every clip of the game, in the library's order.
    static std::vector<Recipe> gameRecipes();

    // Every clip of the game, synthesised now; the same samples on every run.
    static ClipLibrary synthesise();
    // The clips of `recipes` (the game's), made on the first look-up or by makeInBackground(),
    // whichever comes first.
    static ClipLibrary synthesiseLater(std::vector<Recipe> recipes = gameRecipes());

    ClipLibrary() = default;
    ClipLibrary(ClipLibrary&&) = default;
    ClipLibrary& operator=(ClipLibrary&&) = default;
    // Waits for a worker still making clips, so no thread outlives the library.
    ~ClipLibrary() = default;

    // Starts the worker for a library of synthesiseLater(); does nothing otherwise or again. It
    // makes one clip after another on one thread, so on a single core it takes half the
    // processor for a quarter of a second and the frames meanwhile stay short; at a lower
    // priority it could starve behind a game that draws flat out, and the garage would wait.
    void makeInBackground();
    // No clip is still to be made (a look-up would not wait).
    bool ready() const;

    // Adds a clip, replacing one of the same name.
    void add(ClipPtr clip);
    // The clip of that name; null, after one log line, when there is none.
    ClipPtr clip(std::string_view name) const;
    bool has(std::string_view name) const;
    std::vector<std::string> names() const;
    // The music loops in order ("music0" first).
    std::vector<ClipPtr> musicLoops() const;

  private:
    static std::vector<ClipPtr> makeAll(const std::vector<Recipe>& recipes, bool onThreads);
    // Takes in the clips still being made, waiting for the worker if need be.
    void settle() const;
    void addNow(ClipPtr clip) const;
    ClipPtr find(std::string_view name) const;

    // Mutable: the look-ups are const to the scenes, and settling only completes what the
    // library already promised to hold. Everything here is touched on the game thread alone;
    // the worker owns nothing but the future's result.
    mutable std::vector<ClipPtr> clips;
    mutable std::vector<Recipe> toMake;
    mutable std::future<std::vector<ClipPtr>> making;
};

} // namespace rr
