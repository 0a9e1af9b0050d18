/*
 * Builds the play-games screens and the unlock toast as trees of images, labels and buttons in the
 * overlay scene. Each screen gets a root object carrying a PlayGamesScreen script, then a frame,
 * then its own contents placed on the sheet. Button clicks reach the script through a Ref, and the
 * script ends the screen and removes the root. The contents are a snapshot of the arguments:
 * nothing here updates a screen once it is built. Positions assume a 1280 by 720 canvas.
 */
#include "platform/social/PlayGamesScreens.h"

#include "platform/runtime/Ref.h"
#include "platform/runtime/Scene.h"
#include "platform/runtime/SceneObject.h"
#include "platform/social/PlayGamesToast.h"
#include "platform/ui/Button.h"
#include "platform/ui/IconNames.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace rr {

namespace {

constexpr UiColor dim{0.0f, 0.0f, 0.0f, 0.65f};
constexpr UiColor sheet{0.11f, 0.13f, 0.17f, 1.0f};
constexpr UiColor header{0.09f, 0.45f, 0.29f, 1.0f}; // the services' own green
constexpr UiColor rowColor{0.16f, 0.19f, 0.24f, 1.0f};
constexpr UiColor ink{0.95f, 0.96f, 0.98f, 1.0f};
constexpr UiColor faded{0.58f, 0.62f, 0.68f, 1.0f};
// In the achievements list gold and faded also carry state: a gold icon is unlocked, a faded one
// locked.
constexpr UiColor gold{1.0f, 0.8f, 0.2f, 1.0f};

// Returns the component so that the caller can set more on it, such as picture, or use its
// object() as the parent of further elements.
Image& image(SceneObject& parent, const std::string& name, UiRect rect, UiColor color) {
    Image& img = parent.addChild(name).add<Image>();
    img.rect = rect;
    img.color = color;
    return img;
}

Label& label(SceneObject& parent, const std::string& name, UiRect rect, const std::string& text,
             float size, UiColor color = ink, Label::Align align = Label::Align::Center) {
    Label& l = parent.addChild(name).add<Label>();
    l.rect = rect;
    l.text = text;
    l.fontSize = size;
    l.color = color;
    l.align = align;
    return l;
}

Button& button(SceneObject& parent, const std::string& name, UiRect rect,
               const std::string& caption, UiColor color) {
    Button& b = parent.addChild(name).add<Button>();
    b.rect = rect;
    b.caption = caption;
    b.color = color;
    return b;
}

// The dimmed backdrop, the sheet and its green title bar; returns the sheet, whose children
// are placed relative to it.
SceneObject& frame(SceneObject& root, const std::string& title, UiRect area) {
    // The backdrop hangs on the root and covers the whole canvas, while the header and title hang
    // on the sheet and move with it.
    image(root, "PlayGamesDim", {0, 0, 1280, 720}, dim);
    Image& body = image(root, "PlayGamesSheet", area, sheet);
    SceneObject& s = body.object();
    image(s, "PlayGamesHeader", {0, 0, area.width, 84}, header);
    // The width leaves room for the Close button: on a 900 wide sheet the title ends at 32 + 640 =
    // 672 and the button starts at 704.
    label(s, "PlayGamesTitle", {32, 14, area.width - 260, 56}, title, 40.0f, ink,
          Label::Align::Left);
    return s;
}

// Right-aligned in the title bar: 196 less the button's width of 172 leaves a margin of 24.
// sheetWidth must be the width given to frame(), or the button misses the corner.
void closeButton(SceneObject& sheetObject, PlayGamesScreen& screen, float sheetWidth) {
    Button& close = button(sheetObject, "PlayGamesClose", {sheetWidth - 196, 14, 172, 56}, "Close",
                           {0.05f, 0.3f, 0.19f, 1.0f});
    // Holds a Ref, not the reference itself, because ending the screen destroys its object; a
    // click that finds the screen gone does nothing.
    close.onClick([ref = Ref<PlayGamesScreen>(&screen)] {
        if (PlayGamesScreen* s = ref.get())
            s->close();
    });
}

} // namespace

// Both buttons end the screen, and closed hears true for "Sign in" and false for "Cancel". There
// is no Close button in the title bar, so these two are the player's ways out.
PlayGamesScreen& PlayGamesScreens::signinPrompt(Scene& overlay, PlayGamesScreen::Closed closed) {
    SceneObject& root = overlay.create("PlayGamesSigninPrompt");
    PlayGamesScreen& screen = root.add<PlayGamesScreen>(std::move(closed));
    // Centred on the canvas: 290 + 700 + 290 = 1280 and 170 + 380 + 170 = 720. The other screens'
    // areas follow the same sum.
    const UiRect area{290, 170, 700, 380};
    SceneObject& s = frame(root, "Play Games", area);
    label(s, "PlayGamesPromptText", {40, 120, 620, 110},
          "Sign in to post your score to the leaderboard\nand to unlock achievements.", 28.0f);
    Button& signin =
        button(s, "PlayGamesSignin", {60, 270, 270, 72}, "Sign in", {0.09f, 0.55f, 0.33f, 1.0f});
    Button& cancel =
        button(s, "PlayGamesCancel", {370, 270, 270, 72}, "Cancel", {0.35f, 0.38f, 0.44f, 1.0f});
    const Ref<PlayGamesScreen> ref(&screen);
    signin.onClick([ref] {
        if (PlayGamesScreen* open = ref.get())
            open->confirm();
    });
    cancel.onClick([ref] {
        if (PlayGamesScreen* open = ref.get())
            open->close();
    });
    return screen;
}

// Shows a single row, the local player's. No Closed callback is passed, so closing this screen
// only removes it and resumes the game.
PlayGamesScreen& PlayGamesScreens::leaderboard(Scene& overlay, const std::string& name,
                                               bool signedIn, std::optional<std::int64_t> best) {
    SceneObject& root = overlay.create("PlayGamesLeaderboard");
    PlayGamesScreen& screen = root.add<PlayGamesScreen>();
    const UiRect area{190, 80, 900, 560};
    SceneObject& s = frame(root, "Leaderboard", area);
    closeButton(s, screen, area.width);
    label(s, "PlayGamesBoardName", {40, 110, 820, 48}, name, 34.0f, gold);
    label(s, "PlayGamesBoardScope", {40, 160, 820, 36}, "All time", 24.0f, faded);

    SceneObject& row = image(s, "PlayGamesPlayerRow", {40, 230, 820, 110}, rowColor).object();
    // With one player on the board the rank is 1 as soon as a score exists. The test is for
    // presence, not value, so a best of 0 still shows rank 1 and "0".
    label(row, "PlayGamesRank", {20, 27, 80, 56}, best ? "1" : "-", 40.0f, gold);
    label(row, "PlayGamesPlayer", {120, 32, 380, 46}, "You", 32.0f, ink, Label::Align::Left);
    const std::string scoreText = best ? std::to_string(*best) : "No score yet";
    // The smaller size is for the words "No score yet", which need more of the 320 width than a
    // number usually does.
    label(row, "PlayGamesBestScore", {480, 27, 320, 56}, scoreText, best ? 44.0f : 28.0f, ink,
          Label::Align::Right);

    // Being signed out changes only this note; a best score from earlier is still shown above it.
    const std::string note = signedIn
                                 ? "Your best total score. Finish levels to raise it."
                                 : "You are not signed in: scores are posted after you sign in.";
    label(s, "PlayGamesBoardNote", {40, 400, 820, 80}, note, 24.0f, faded);
    return screen;
}

// Rows appear in the order given, and their position supplies the number in the object names, so
// the caller's order must be the game's achievement order.
PlayGamesScreen& PlayGamesScreens::achievements(Scene& overlay,
                                                const std::vector<AchievementRow>& rows,
                                                bool signedIn) {
    SceneObject& root = overlay.create("PlayGamesAchievements");
    PlayGamesScreen& screen = root.add<PlayGamesScreen>();
    const UiRect area{60, 24, 1160, 672};
    SceneObject& s = frame(root, "Achievements", area);
    closeButton(s, screen, area.width);

    int unlocked = 0;
    for (const AchievementRow& row : rows)
        unlocked += row.unlocked ? 1 : 0;
    std::string summary =
        std::to_string(unlocked) + " of " + std::to_string(rows.size()) + " unlocked";
    if (!signedIn)
        summary += "  -  sign in to unlock achievements";
    label(s, "PlayGamesSummary", {32, 96, 1096, 36}, summary, 24.0f, faded, Label::Align::Left);

    // Two columns, filled top to bottom, so all of them fit without scrolling.
    const std::size_t perColumn = (rows.size() + 1) / 2;
    constexpr float top = 142.0f;
    constexpr float rowHeight = 42.0f;
    constexpr float columnWidth = 540.0f;
    // With no rows perColumn is 0, but the loop body, which divides by it, does not run.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // With 5 rows perColumn is 3, so index 3 starts the second column: x = 32 + 1 * 556 = 588
        // and y = 142. That column ends at 1128, which leaves 32 on the right of the 1160 wide
        // sheet.
        const float x = 32.0f + static_cast<float>(i / perColumn) * (columnWidth + 16.0f);
        // Twelve rows per column end at 142 + 12 * 42 - 6 = 640, inside the sheet's height of 672;
        // a thirteenth would end at 682. The layout therefore holds up to 24 achievements.
        const float y = top + static_cast<float>(i % perColumn) * rowHeight;
        // Counts from 1, so the first row is "PlayGamesAchievement1", in step with the achievement
        // numbers used elsewhere.
        const std::string index = std::to_string(i + 1);
        SceneObject& r =
            image(s, "PlayGamesAchievement" + index, {x, y, columnWidth, rowHeight - 6}, rowColor)
                .object();
        Image& icon = image(r, "PlayGamesAchievementIcon" + index, {8, 4, 28, 28},
                            rows[i].unlocked ? gold : faded);
        icon.picture = std::string(rows[i].unlocked ? IconNames::star : IconNames::lock);
        label(r, "PlayGamesAchievementName" + index, {48, 3, columnWidth - 60, 30}, rows[i].name,
              22.0f, rows[i].unlocked ? ink : faded, Label::Align::Left);
    }
    return screen;
}

// Carries a PlayGamesToast and no PlayGamesScreen, so unlike the screens above it does not suspend
// the game through that script.
void PlayGamesScreens::toast(Scene& overlay, const std::string& text, PopupGravity gravity) {
    SceneObject& root = overlay.create("PlayGamesToast");
    root.add<PlayGamesToast>();
    // The panel is 72 high, so at the bottom it ends at 692 and leaves 28 below it, close to the
    // 24 left above it at the top.
    const float y = gravity == PopupGravity::Bottom ? 620.0f : 24.0f;
    Image& body =
        image(root, "PlayGamesToastPanel", {340, y, 600, 72}, {0.09f, 0.1f, 0.13f, 0.92f});
    Image& icon = image(body.object(), "PlayGamesToastIcon", {18, 16, 40, 40}, gold);
    icon.picture = std::string(IconNames::star);
    label(body.object(), "PlayGamesToastText", {72, 14, 510, 44}, text, 26.0f, ink,
          Label::Align::Left);
}

} // namespace rr
