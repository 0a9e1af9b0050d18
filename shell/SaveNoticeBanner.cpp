/*
 * Builds a strip with a text and an OK button, and keeps it in step with the runtime's SaveNotice.
 * Each frame copies the notice's text and visibility to the strip; the button dismisses the notice
 * itself, so any other banner reading the same service hides too.
 */
#include "shell/SaveNoticeBanner.h"

#include "platform/runtime/Runtime.h"
#include "platform/runtime/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "shell/SaveNotice.h"

namespace rr {

SaveNoticeBanner& SaveNoticeBanner::place(SceneObject& parent, UiRect rect) {
    // The script sits on a holder that stays active, so it still runs while the strip is hidden.
    SceneObject& holder = parent.addChild("SaveNotice");
    SaveNoticeBanner& banner = holder.add<SaveNoticeBanner>();
    SceneObject& strip = holder.addChild("SaveNoticeStrip");
    Image& back = strip.add<Image>();
    back.rect = rect;
    back.color = {0.55f, 0.12f, 0.1f, 0.92f};
    Label& text = strip.addChild("SaveNoticeText").add<Label>();
    // The children's rectangles are the strip's own coordinates.
    text.rect = {12, 4, rect.width - 100, rect.height - 8};
    text.fontSize = 20.0f;
    text.align = Label::Align::Left;
    Button& close = strip.addChild("SaveNoticeClose").add<Button>();
    // In a strip 600 wide the text spans 12 to 512 and the button 520 to 592, which leaves 8
    // between them and 8 at the right edge.
    close.rect = {rect.width - 80, 8, 72, rect.height - 16};
    close.caption = "OK";
    // The handler holds a Ref and checks it, so a click does nothing once the banner is gone.
    close.onClick([target = Ref<SaveNoticeBanner>(&banner)] {
        if (SaveNoticeBanner* live = target.get())
            live->close();
    });
    banner.strip = Ref<SceneObject>(&strip);
    banner.text = Ref<Label>(&text);
    strip.setActive(false);
    banner.onFrame(); // shown from the scene's first picture on
    return banner;
}

void SaveNoticeBanner::onFrame() {
    const SaveNotice* notice = runtime().service<SaveNotice>();
    // With no SaveNotice service the strip stays hidden.
    const bool show = notice && notice->visible();
    if (Label* label = text.get(); label && show)
        label->text = notice->text();
    if (SceneObject* shown = strip.get(); shown && shown->activeSelf() != show)
        shown->setActive(show);
}

void SaveNoticeBanner::close() {
    if (SaveNotice* notice = runtime().service<SaveNotice>())
        notice->dismiss();
    // Hides the strip at once instead of waiting for the next onFrame().
    if (SceneObject* shown = strip.get())
        shown->setActive(false);
}

} // namespace rr
