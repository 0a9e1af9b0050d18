/*
 * Creation matches the object's name to one of two loops; each pass shows a random picture, then
 * schedules the next pass itself.
 */
#include "garage/SpriteChanger.h"

#include "platform/app/Log.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

#include <algorithm>

namespace rr {

namespace {
constexpr int firstChoices = 7;
constexpr int secondChoices = 4;
} // namespace

void SpriteChanger::onCreate() {
    const std::string& name = object().name();
    // If both icon names are equal, the first wins. An empty object name could match an unset icon
    // name, hence the check below.
    const int choices = name == firstIcon ? firstChoices : name == secondIcon ? secondChoices : 0;
    if (choices == 0 || name.empty())
        return;
    if (static_cast<int>(sprites.size()) < choices)
        Log::warn("sprite changer: ", name, " has ", sprites.size(), " of its ", choices,
                  " pictures");
    // The count also selects the loop, so the two constants must differ.
    if (choices == firstChoices)
        changeAmongSeven();
    else
        changeAmongFour();
}

void SpriteChanger::changeAmongSeven() {
    showRandom(firstChoices);
    invoke(2.0f, &SpriteChanger::changeAmongSeven);
}

void SpriteChanger::changeAmongFour() {
    showRandom(secondChoices);
    invoke(2.2f, &SpriteChanger::changeAmongFour);
}

void SpriteChanger::showRandom(int choices) {
    // A short list draws from what it has, rather than reading past its end.
    const int count = std::min(choices, static_cast<int>(sprites.size()));
    // Without pictures there is no valid index to draw; the calling loop still reschedules.
    if (count == 0)
        return;
    const std::string& picked =
        sprites[static_cast<std::size_t>(runtime().random().range(0, count))];
    // A Button's picture changes only when the object has no Image.
    if (Image* image = object().get<Image>())
        image->picture = picked;
    else if (Button* button = object().get<Button>())
        button->picture = picked;
}

} // namespace rr
