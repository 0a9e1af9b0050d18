/*
 * Checks that a colour picker reports each real change once, keeps its components between 0 and 1,
 * and copes with listeners that come and go during a change. The fixture's own listener collects
 * each reported colour in told, so tests can check the number of reports as well as the colour
 * held. A last test covers removing a listener from a text field.
 */
#include "platform/ui/ColorPicker.h"
#include "platform/ui/TextField.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace rr {
namespace {

void expectColor(const UiColor& c, float r, float g, float b, float a) {
    EXPECT_FLOAT_EQ(c.r, r);
    EXPECT_FLOAT_EQ(c.g, g);
    EXPECT_FLOAT_EQ(c.b, b);
    EXPECT_FLOAT_EQ(c.a, a);
}

struct PickerFixture : testing::Test {
    ColorPicker picker;
    std::vector<UiColor> told;
    // Each test gets a new fixture, so told starts empty.
    void SetUp() override {
        picker.onValueChanged([this](const UiColor& c) { told.push_back(c); });
    }
};

TEST_F(PickerFixture, SetColorTellsEachChangeOnce) {
    picker.setColor({1.0f, 0.5f, 0.0f, 1.0f});
    ASSERT_EQ(told.size(), 1u);
    expectColor(told[0], 1.0f, 0.5f, 0.0f, 1.0f);
    expectColor(picker.color(), 1.0f, 0.5f, 0.0f, 1.0f);

    picker.setColor({1.0f, 0.5f, 0.0f, 1.0f});
    EXPECT_EQ(told.size(), 1u) << "the same colour is no change";
    picker.setColor({1.0f, 0.5f, 0.0f, 0.5f});
    EXPECT_EQ(told.size(), 2u) << "alpha alone is a change";
}

TEST_F(PickerFixture, WithoutNotifyChangesTheColourSilently) {
    picker.setColorWithoutNotify({0.2f, 0.3f, 0.4f, 1.0f});
    EXPECT_TRUE(told.empty());
    expectColor(picker.color(), 0.2f, 0.3f, 0.4f, 1.0f);
    // The next real change is measured from the silently set colour.
    picker.setColor({0.2f, 0.3f, 0.4f, 1.0f});
    EXPECT_TRUE(told.empty());
}

TEST_F(PickerFixture, ComponentsStayWithinZeroAndOne) {
    // Each component is limited on its own: 2 becomes 1, -1 becomes 0 and 7 becomes 1. The
    // listener must get the limited colour, not the one asked for.
    picker.setColor({2.0f, -1.0f, 0.5f, 7.0f});
    expectColor(picker.color(), 1.0f, 0.0f, 0.5f, 1.0f);
    ASSERT_EQ(told.size(), 1u);
    expectColor(told[0], 1.0f, 0.0f, 0.5f, 1.0f);

    // One component that is not finite rejects the whole colour, on both setters, so the values
    // from the first call remain.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    picker.setColor({nan, 0.0f, 0.0f, 1.0f});
    picker.setColorWithoutNotify({0.0f, std::numeric_limits<float>::infinity(), 0.0f, 1.0f});
    expectColor(picker.color(), 1.0f, 0.0f, 0.5f, 1.0f);
    EXPECT_EQ(told.size(), 1u);
}

TEST_F(PickerFixture, ListenersLeavingDuringAChangeAreNotCalledAfterwards) {
    // The paint field's listener goes away with its object, possibly while the picker is
    // telling everyone of a change.
    int selfRemoving = 0;
    int removedByOther = 0;
    int added = 0;
    // The ids are declared ahead of the listeners and captured by reference, as each is known only
    // once onValueChanged returns.
    std::size_t later = 0;
    std::size_t self = 0;
    self = picker.onValueChanged([&](const UiColor&) {
        ++selfRemoving;
        picker.removeValueChanged(self);
        picker.removeValueChanged(later);
        picker.onValueChanged([&](const UiColor&) { ++added; });
    });
    // Registered after the self-removing listener, so its turn is still to come when that one
    // removes it.
    later = picker.onValueChanged([&](const UiColor&) { ++removedByOther; });

    picker.setColor({0.1f, 0.0f, 0.0f, 1.0f});
    EXPECT_EQ(selfRemoving, 1);
    EXPECT_EQ(removedByOther, 0);
    EXPECT_EQ(added, 0) << "a listener added during a change waits for the next one";
    picker.setColor({0.2f, 0.0f, 0.0f, 1.0f});
    // The second change reaches the fixture's listener and the added one, giving two entries in
    // told and one in added.
    EXPECT_EQ(selfRemoving, 1);
    EXPECT_EQ(added, 1);
    EXPECT_EQ(told.size(), 2u);
}

TEST(TextFieldListeners, ARemovedListenerHearsNoMoreEdits) {
    TextField field;
    std::vector<std::string> heard;
    const std::size_t id = field.onEndEdit([&](const std::string& t) { heard.push_back(t); });
    field.endEdit("#FF8000");
    field.removeEndEdit(id);
    field.endEdit("#000000");
    EXPECT_EQ(heard, std::vector<std::string>{"#FF8000"});
    // The text still follows the edit after its listener is gone.
    EXPECT_EQ(field.text, "#000000");
}

} // namespace
} // namespace rr
