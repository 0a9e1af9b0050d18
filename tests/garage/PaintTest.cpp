/*
 * Follows a car's paint between the store, the colour picker, the hex field and the material on
 * the body. Creating a showroom car first puts the stored paint on the body, then sets the picker
 * from the body, and the picker writes the colour back to the store. Later changes start at the
 * picker or the hex field and reach the other places within the same call. Race cars only read the
 * store, using the paint of the selected car. Most tests therefore change one end and check the
 * others without running a frame.
 */
#include "PaintFixture.h"

#include <string_view>

namespace rr {
namespace {

using PaintTest = PaintFixture;

// A code that does not parse is recorded as a failure but does not stop the test, so callers
// always get a colour back.
Color32 parsed(std::string_view code) {
    Color32 c;
    EXPECT_TRUE(hexColorGetter::HexToColor(code, c)) << code;
    return c;
}

TEST_F(PaintTest, ACarSeenForTheFirstTimeKeepsItsTemplateColour) {
    startGarage();
    ASSERT_FALSE(store().hasKey("CarColor3"));
    SceneObject& car = showroomCar(3);
    // Showing the car is enough to write its template colour to the store as a code. Only the car
    // shown gets one, so car 2's key is still missing below.
    EXPECT_EQ(store().getText("CarColor3"), defaultCode(3));
    EXPECT_EQ(colourOf(car), Color32::from(CarModels::defaultPaint(3)));
    EXPECT_EQ(Color32::from(picker(3).color()), colourOf(car));
    EXPECT_FALSE(store().hasKey("CarColor2"));
}

TEST_F(PaintTest, TheStoredPaintIsOnTheBodyBeforeThePickerReadsIt) {
    store().setText("CarColor3", "#112233");
    startGarage();
    SceneObject& car = showroomCar(3);
    // Were the picker bound first, the template's colour would have replaced the stored paint.
    EXPECT_EQ(store().getText("CarColor3"), "#112233");
    EXPECT_EQ(colourOf(car), (Color32{0x11, 0x22, 0x33, 255}));
    EXPECT_EQ(Color32::from(picker(3).color()), (Color32{0x11, 0x22, 0x33, 255}));
    // The hex field is tied to car 3's picker, so the stored paint reaches it through that picker.
    EXPECT_EQ(hexText().text, "#112233");
}

TEST_F(PaintTest, APickedColourIsStoredAtOnceAndPaintsTheCar) {
    startGarage();
    SceneObject& car = showroomCar(3);
    // The change callback does all the work: no frame runs before the store, the field and the
    // body are checked.
    picker(3).setColor(parsed("#20C040").toUi());
    EXPECT_EQ(store().getText("CarColor3"), "#20C040");
    EXPECT_EQ(hexText().text, "#20C040");
    EXPECT_EQ(colourOf(car), parsed("#20C040"));
}

TEST_F(PaintTest, ATypedCodePaintsLikeThePicker) {
    startGarage();
    SceneObject& car = showroomCar(3);
    hexText().endEdit("f80");
    EXPECT_EQ(Color32::from(picker(3).color()), (Color32{255, 136, 0, 255}));
    // The short form is not stored as typed. The picker's colour is written out again, so "f80"
    // comes back in its full form of six digits.
    EXPECT_EQ(store().getText("CarColor3"), "#FF8800");
    EXPECT_EQ(colourOf(car), (Color32{255, 136, 0, 255}));
}

TEST_F(PaintTest, ATypedCodeThatDoesNotParseIsLoggedAndChangesNothing) {
    startGarage();
    SceneObject& car = showroomCar(3);
    const std::string before = store().getText("CarColor3");
    const Color32 body = colourOf(car);
    const UiColor shown = picker(3).color();
    std::vector<std::string> lines;
    // The sink holds a reference to the local list, so it has to be removed before the list goes
    // out of scope. It is taken off right after the typing, which also keeps later log lines out
    // of the count.
    Log::setSink([&](LogLevel, std::string_view line) { lines.emplace_back(line); });
    for (const char* typed : {"#12345", "zzzzzz", ""})
        hexText().endEdit(typed);
    Log::setSink({});
    // One line for each rejected text and nothing else; an empty text counts as wrong too.
    EXPECT_EQ(lines, std::vector<std::string>(3, std::string(HexColorField::wrongFormat)));
    EXPECT_EQ(store().getText("CarColor3"), before);
    EXPECT_EQ(colourOf(car), body);
    EXPECT_EQ(Color32::from(picker(3).color()), Color32::from(shown));
}

TEST_F(PaintTest, AStoredCodeThatDoesNotParseLeavesTheTemplateColour) {
    // A text that is no colour must not turn the body black, although a failed parse yields all
    // zeros.
    store().setText("CarColor3", "not a colour");
    startGarage();
    SceneObject& car = showroomCar(3);
    EXPECT_EQ(colourOf(car), Color32::from(CarModels::defaultPaint(3)));
}

TEST_F(PaintTest, ANewShowroomCarBindsAnewAndTheOldOneLetsGo) {
    startGarage();
    SceneObject& first = showroomCar(3);
    rt.destroy(first);
    // The frame lets the destruction finish, so the old binding is gone before the next car is
    // built.
    rt.frame(1.0f / 60.0f);
    SceneObject& second = showroomCar(5);
    const Color32 fifth = colourOf(second);
    // Car 3's picker no longer paints anything; car 5's picker paints car 5.
    picker(3).setColor(parsed("#0000FF").toUi());
    EXPECT_EQ(colourOf(second), fifth);
    picker(5).setColor(parsed("#FF00FF").toUi());
    EXPECT_EQ(colourOf(second), parsed("#FF00FF"));
}

TEST_F(PaintTest, WithoutAGarageThePickerBindingDoesNothing) {
    rt.catalogue().add("Bare", [](Scene& s) { s.create("Nothing"); });
    // This scene has no menu controller, so there is no list to take a picker from. The binding
    // must stay empty, and nothing may be written for car 2.
    ASSERT_TRUE(rt.startWith("Bare"));
    SceneObject& root = rt.activeScene().create("Car");
    CarModels::build(root, 2, CarModels::Use::Showroom);
    ColorPickerTester& tester = root.add<ColorPickerTester>();
    EXPECT_FALSE(tester.picker);
    EXPECT_FALSE(store().hasKey("CarColor2"));
}

TEST_F(PaintTest, AnotherSectionCanBeSelectedForPainting) {
    startGarage();
    SceneObject& car = showroomCar(3);
    MeshRenderer* body = CarModels::paintedBody(car)->get<MeshRenderer>();
    ColorPickerTester& tester = *car.get<ColorPickerTester>();
    Array2D stripe;
    // Renderers and slots are paired by index: the first entry paints slot 5 and the second asks
    // for slot 99. The same renderer may appear more than once.
    stripe.pickerRenderer = {body, body};
    stripe._materialNumbers = {5, 99}; // a slot the body does not have is skipped
    tester.colorSections.push_back(stripe);
    const Color32 paint = colourOf(car);
    // Section 0 is the body paint set up by the fixture, so the stripe just added is section 1.
    tester.ColorSectionNumber(1);
    tester.ColorSectionNumber(7); // no such section: the selection stays
    picker(3).setColor(parsed("#101010").toUi());
    EXPECT_EQ(Color32::from(body->material(5)->color), parsed("#101010"));
    // Slot 0 keeps its colour, because a picker change paints only the selected section.
    EXPECT_EQ(colourOf(car), paint);
}

TEST_F(PaintTest, TheRaceCarWearsThePaintOfTheSelectedCar) {
    // The race car takes its paint key from the stored selection: 3 leads to "CarColor3".
    store().setInt("vehical", 3);
    store().setText("CarColor3", "#00FF00");
    rt.catalogue().add("Race", [](Scene& s) { s.create("Track"); });
    ASSERT_TRUE(rt.startWith("Race"));
    SceneObject& car = raceCar(3);
    EXPECT_EQ(colourOf(car), parsed("#00FF00"));
    // Each time the car becomes active again it reads the paint again.
    store().setText("CarColor3", "#0000FF");
    // The store alone does not repaint the car; the switch from inactive to active makes it read
    // the paint again.
    car.setActive(false);
    car.setActive(true);
    EXPECT_EQ(colourOf(car), parsed("#0000FF"));
}

TEST_F(PaintTest, ARaceCarWithoutStoredPaintKeepsItsTemplateColour) {
    store().setInt("vehical", 6);
    store().setText("CarColor6", "#12"); // and one that does not parse is the same
    ASSERT_TRUE(rt.startWith("Race"));
    SceneObject& car = raceCar(6);
    EXPECT_EQ(colourOf(car), Color32::from(CarModels::defaultPaint(6)));
    // Car 7 has no paint key at all, while car 6 above has one with only two digits. Both end with
    // the template colour.
    store().setInt("vehical", 7);
    SceneObject& other = raceCar(7);
    EXPECT_EQ(colourOf(other), Color32::from(CarModels::defaultPaint(7)));
}

TEST_F(PaintTest, TheBulkOperationsSeedAllTenAndApplyTheHighestThatParses) {
    startGarage();
    SceneObject& car = showroomCar(0);
    hexColorGetter& getter = *CarModels::paintedBody(car)->get<hexColorGetter>();
    store().setText("CarColor0", "#ABCDEF");
    // The key of car 0 alone decides whether the seeding runs, so the keys of the other cars stay
    // missing.
    getter.ColorPrefrenceSetter(); // "CarColor0" exists: nothing
    EXPECT_FALSE(store().hasKey("CarColor9"));

    auto fresh = KeyValueStore::inMemory();
    // Swaps the store under the running garage. The script has to look it up at each call for the
    // seeding to land in the new one.
    rt.provide<KeyValueStore>(fresh.get());
    getter.ColorPrefrenceSetter();
    const std::string code = hexColorGetter::ColorToHex(colourOf(car), false);
    // With no "CarColor0" present, all ten keys receive the code of the colour now on the body.
    for (int i = 0; i <= 9; ++i)
        EXPECT_EQ(ProgressStore(*fresh).getText(hexColorGetter::paintKey(i)), code);
    ProgressStore(*fresh).setText("CarColor4", "#040404");
    ProgressStore(*fresh).setText("CarColor9", "broken");
    ProgressStore(*fresh).setText("CarColor8", "#080808");
    // Slot 9 does not parse and is passed over, so slot 8 wins over slot 4 and the body becomes
    // #080808.
    getter.PermanentColorSetter();
    EXPECT_EQ(colourOf(car), parsed("#080808"));
    // The runtime holds only a pointer and outlives the local store, so the fixture's own store is
    // put back before that one is destroyed.
    rt.provide<KeyValueStore>(kv.get());
}

} // namespace
} // namespace rr
