/*
 * Pins down the typed layer over the key-value store that holds a player's progress: which keys
 * its catalogue knows, with what type, default and car, and what reads, writes and additions do
 * with them. The catalogue tests are lookups that need no store. The fixture tests run on an
 * in-memory store and go beneath the typed layer, through store() or kv, to plant or inspect raw
 * values. Refused writes show up as log lines, so tests that count them start capturing first. The
 * last tests cover the instance shared through a Runtime and a round trip through a file.
 */
#include "shell/ProgressStore.h"
#include "platform/app/Log.h"
#include "platform/runtime/Runtime.h"
#include "platform/store/KeyValueStore.h"
#include "shell/StoreKeyByName.h"

#include <gtest/gtest.h>

#include <limits>

#include <filesystem>
#include <limits>
#include <random>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

namespace rr {
namespace {

using Type = ProgressStore::Type;
using Family = ProgressStore::Family;

// The two ends of the stored integer range, where addInt has to stop instead of wrapping round.
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

// Collects log lines while it is in scope so that a test can count them. Its destructor clears the
// sink instead of restoring an earlier one, so two captures must not be nested: the inner one
// would leave the outer deaf.
class ProgressLogCapture {
  public:
    // The old level is saved before it is changed. Lines are copied into strings because the sink
    // is handed only a view of each.
    ProgressLogCapture() : previous(Log::level()) {
        Log::setLevel(LogLevel::Info);
        Log::setSink([this](LogLevel, std::string_view line) { lines.emplace_back(line); });
    }
    // The sink writes into lines, so it has to be gone before that vector is destroyed.
    ~ProgressLogCapture() {
        Log::setSink({});
        Log::setLevel(previous);
    }
    // The sink holds the address of this object, and a copy's destructor would end the capture
    // early, so copying is ruled out.
    ProgressLogCapture(const ProgressLogCapture&) = delete;
    ProgressLogCapture& operator=(const ProgressLogCapture&) = delete;
    std::vector<std::string> lines;

  private:
    LogLevel previous;
};

class ProgressStoreTest : public ::testing::Test {
  protected:
    // Declared before progress because members are built in this order and progress refers to the
    // store; destruction runs the other way, so the store outlives it. GoogleTest builds a new
    // fixture for each test, so no keys carry over.
    std::unique_ptr<KeyValueStore> kv = KeyValueStore::inMemory();
    ProgressStore progress{*kv};
};

// One expected fixed row of the catalogue. The default is a double so that one field serves int
// and float keys; the values used here, 0, 0.5 and 1, are exact in all three types.
struct FixedRow {
    const char* key;
    Type type;
    bool hasDefault;
    double defaultValue;
};

// Compares each listed key with its catalogue row, then compares the counts, so a fixed key added
// to the catalogue fails here until it is listed too.
TEST(ProgressStoreCatalogue, NotableFixedKeys) {
    const FixedRow rows[] = {
        {"earn", Type::Int, true, 0},
        {"Score", Type::Int, true, 0},
        {"TotalStars", Type::Int, true, 0},
        {"vehical", Type::Int, true, 0},
        {"MainMenu_Vehical", Type::Int, true, 0},
        {"CivicUnlock", Type::Int, true, 0},
        {"ADD", Type::Int, true, 1},
        {"Quality", Type::Int, true, 1},
        {"Music", Type::Float, true, 0.5},
        {"Sound", Type::Float, true, 1.0},
        {"CarControl", Type::Int, true, 0},
        {"SelectedLevel", Type::Int, true, 0},
        {"SelectedLevel1", Type::Int, true, 0},
        {"Unlock", Type::Int, true, 0},
        {"Unlock1", Type::Int, true, 0},
        {"ContainerPos", Type::Float, true, 0.0},
        {"ContainerPos1", Type::Float, true, 0.0},
        {"Rateus", Type::Int, true, 0},
        {"LikePanel", Type::Int, true, 1},
        {"Next", Type::Int, true, 1},
        {"TutStates", Type::Int, true, 0},
        {"Signin", Type::Int, true, 1},
        {"AdsIncrement2000", Type::Int, true, 0},
        {"AdsIncrement5000", Type::Int, true, 0},
        {"AdsIncrement10000", Type::Int, true, 0},
        {"AdsIncrement20000", Type::Int, true, 0},
        {"_carParentPosChanger", Type::Float, true, 0.0},
        {"carNameContainer", Type::Float, false, 0.0},
    };
    for (const FixedRow& row : rows) {
        const ProgressStore::KeyInfo* info = ProgressStore::find(row.key);
        ASSERT_NE(info, nullptr) << row.key;
        EXPECT_EQ(info->name, row.key);
        EXPECT_EQ(info->family, Family::Fixed) << row.key;
        EXPECT_EQ(info->type, row.type) << row.key;
        EXPECT_EQ(info->hasDefault, row.hasDefault) << row.key;
        // Only the default field that matches the row's type is compared. carNameContainer has no
        // default, yet its float field is still expected to hold 0.
        const double value = row.type == Type::Int ? info->defaultInt : info->defaultFloat;
        EXPECT_EQ(value, row.defaultValue) << row.key;
        EXPECT_FALSE(info->meaning.empty()) << row.key;
        // A fixed key belongs to no car even when its name ends in digits, as SelectedLevel1 and
        // AdsIncrement2000 do.
        EXPECT_EQ(ProgressStore::carOf(row.key), -1);
    }
    // Each comparison adds 1 for a fixed row and 0 for a family row.
    int fixedRows = 0;
    for (const ProgressStore::KeyInfo& info : ProgressStore::catalogue())
        fixedRows += info.family == Family::Fixed;
    EXPECT_EQ(fixedRows, static_cast<int>(std::size(rows))) << "a fixed key is missing above";
}

// A full key as stored, with the family row and car number it must resolve to.
struct FamilyKey {
    const char* key;
    const char* family;
    Type type;
    int car;
};

// The digits after the family name give the car. Count families write it twice, so speedCount33 is
// car 3 and steeringCount99 is car 9, while CarColor10 has its number once and is car 10.
TEST(ProgressStoreCatalogue, PerCarFamiliesNameTheirCar) {
    const FamilyKey keys[] = {
        {"speedCount33", "speedCount", Type::Int, 3},
        {"UnlockVehical3", "UnlockVehical", Type::Int, 3},
        {"UnlockVehical1", "UnlockVehical", Type::Int, 1},
        {"UnlockVehical10", "UnlockVehical", Type::Int, 10},
        {"speed0", "speed", Type::Int, 0},
        {"speed3", "speed", Type::Int, 3},
        {"Nitro9", "Nitro", Type::Int, 9},
        {"accel5", "accel", Type::Int, 5},
        {"steering9", "steering", Type::Float, 9},
        {"nitroText2", "nitroText", Type::Text, 2},
        {"steeringCoins4", "steeringCoins", Type::Int, 4},
        {"nitroCount00", "nitroCount", Type::Int, 0},
        {"steeringCount99", "steeringCount", Type::Int, 9},
        {"StrFillBar4", "StrFillBar", Type::Float, 4},
        {"AccelFillBar8", "AccelFillBar", Type::Float, 8},
        {"NitroLevel7", "NitroLevel", Type::Int, 7},
        {"CarColor0", "CarColor", Type::Text, 0},
        {"CarColor10", "CarColor", Type::Text, 10},
    };
    for (const FamilyKey& k : keys) {
        const ProgressStore::KeyInfo* info = ProgressStore::find(k.key);
        ASSERT_NE(info, nullptr) << k.key;
        // The row carries the family's name without the car, so looking up "speed3" gives a row
        // named "speed".
        EXPECT_EQ(info->name, k.family) << k.key;
        EXPECT_NE(info->family, Family::Fixed) << k.key;
        EXPECT_EQ(info->type, k.type) << k.key;
        EXPECT_EQ(ProgressStore::carOf(k.key), k.car) << k.key;
    }
    // Per-car keys come in more than one kind: ownership flags are kept apart, and the
    // twice-numbered kind tells key builders to repeat the car.
    EXPECT_EQ(ProgressStore::find("UnlockVehical3")->family, Family::OwnershipFlag);
    EXPECT_EQ(ProgressStore::find("speedCount33")->family, Family::PerCarTwice);
}

// Matching is exact, in case and spaces as well. speed03 has a leading zero, speed10 is past the
// last upgrade car, speedCount34 names two different cars, and UnlockVehical0 fails because
// ownership flags start at car 1.
TEST(ProgressStoreCatalogue, KeysOutsideTheCatalogue) {
    for (const char* key : {"",
                            "speed",
                            "speed03",
                            "speed10",
                            "speed-1",
                            "speedCount3",
                            "speedCount34",
                            "speedCount1010",
                            "UnlockVehical0",
                            "UnlockVehical11",
                            "UnlockVehical",
                            "CarColor11",
                            "earn ",
                            "Earn",
                            "sound",
                            "nitro3",
                            "steeringText",
                            "SelectedLevel2",
                            "AdsIncrement1000",
                            "speed3x"}) {
        EXPECT_EQ(ProgressStore::find(key), nullptr) << "'" << key << "'";
        EXPECT_EQ(ProgressStore::carOf(key), -1) << "'" << key << "'";
    }
}

// Every key the catalogue generates resolves to its own row and to no other.
TEST(ProgressStoreCatalogue, EveryKeyHasExactlyOneRow) {
    // Catches two rows with the same name, which would make a lookup by name ambiguous.
    std::set<std::string> seen;
    int keys = 0;
    for (const ProgressStore::KeyInfo& row : ProgressStore::catalogue()) {
        EXPECT_TRUE(seen.insert(std::string(row.name)).second) << "row twice: " << row.name;
        // A fixed row has to pass through this loop exactly once, with its car number unused in
        // the key, or the total at the end would not come out.
        for (int car = row.firstCar; car <= row.lastCar; ++car) {
            const std::string key = row.family == Family::Fixed ? std::string(row.name)
                                    : row.family == Family::PerCarTwice
                                        ? ProgressStore::perCarCount(row.name, car)
                                        : ProgressStore::perCar(row.name, car);
            // Compares addresses, not contents: catalogue() and find() must hand out the same
            // rows, never copies.
            EXPECT_EQ(ProgressStore::find(key), &row) << key;
            EXPECT_EQ(ProgressStore::carOf(key), row.family == Family::Fixed ? -1 : car) << key;
            ++keys;
        }
    }
    // 28 fixed keys, 10 ownership flags, 24 upgrade families of 10 cars, paint for 11 cars.
    EXPECT_EQ(keys, 28 + 10 + 24 * 10 + 11);
}

// The count builder repeats the whole car number without a separator, so car 0 gives "00". The
// other builder appends it once.
TEST(ProgressStoreCatalogue, KeyBuilders) {
    EXPECT_EQ(ProgressStore::perCar("speed", 3), "speed3");
    EXPECT_EQ(ProgressStore::perCar("UnlockVehical", 10), "UnlockVehical10");
    EXPECT_EQ(ProgressStore::perCarCount("speedCount", 3), "speedCount33");
    EXPECT_EQ(ProgressStore::perCarCount("nitroCount", 0), "nitroCount00");
}

// The constants game code uses spell the keys players' stores hold, irregular forms included,
// and a family's key for a car outside the family is spelt as the store has always taken it.
TEST(ProgressStoreCatalogue, KeyConstantsSpellTheStoredKeys) {
    // The builders do not check the car's range: speed(10) and SpeedLevel(-1) still give a
    // spelling. The lowest int, written twice, adds 22 characters to speedCount, the longest
    // suffix a key can get. It is written as a subtraction because 2147483648 does not fit an int
    // before the minus is applied.
    const struct {
        StoreKey key;
        std::string_view name;
    } cases[] = {
        {keys::vehical, "vehical"},
        {keys::MainMenu_Vehical, "MainMenu_Vehical"},
        {keys::SelectedLevel1, "SelectedLevel1"},
        {keys::Unlock1, "Unlock1"},
        {keys::AdsIncrement20000, "AdsIncrement20000"},
        {keys::_carParentPosChanger, "_carParentPosChanger"},
        {keys::speed(3), "speed3"},
        {keys::Nitro(9), "Nitro9"},
        {keys::StrFillBar(0), "StrFillBar0"},
        {keys::speedCount(3), "speedCount33"},
        {keys::steeringCount(9), "steeringCount99"},
        {keys::UnlockVehical(10), "UnlockVehical10"},
        {keys::CarColor(10), "CarColor10"},
        {keys::speed(10), "speed10"},
        {keys::SpeedLevel(-1), "SpeedLevel-1"},
        {keys::speedCount(-2147483647 - 1), "speedCount-2147483648-2147483648"},
        {"earn", "earn"},
        {"speedCount33", "speedCount33"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.key.name(), c.name);
    // Every row's constant builds the keys the catalogue resolves to that row.
    for (const ProgressStore::KeyInfo& row : ProgressStore::catalogue())
        for (int car = row.firstCar; car <= row.lastCar && row.family != Family::Fixed; ++car)
            EXPECT_EQ(ProgressStore::find(StoreKey::forCar(row, car).name()), &row) << row.name;
}

// Catalogue defaults are not applied on reading. ADD and Signin are listed with 1 and Music with
// 0.5, yet a missing key reads as 0 or as empty text, and reading it does not create it.
TEST_F(ProgressStoreTest, AFreshInstallReadsMissingValuesNotDefaults) {
    for (const char* key : {"CivicUnlock", "Unlock", "SelectedLevel", "ADD", "LikePanel", "Next",
                            "Signin", "Quality"})
        EXPECT_EQ(progress.getInt(storeKeyByName(key)), 0) << key;
    EXPECT_EQ(progress.getFloat("Sound"), 0.0f);
    EXPECT_EQ(progress.getFloat("Music"), 0.0f);
    EXPECT_EQ(progress.getText("CarColor0"), "");
    EXPECT_FALSE(progress.hasKey("ADD"));
}

// Read as an integer, a volume answers whether there is sound at all: 0.3 gives 1, where
// truncating or rounding would give 0.
TEST_F(ProgressStoreTest, VolumesReadWithTheIntegerGetter) {
    const std::pair<float, std::int32_t> cases[] = {{0.0f, 0}, {0.3f, 1}, {0.5f, 1}, {1.0f, 1}};
    for (const auto& [volume, reading] : cases) {
        progress.setFloat("Sound", volume);
        progress.setFloat("Music", volume);
        EXPECT_EQ(progress.getInt("Sound"), reading) << volume;
        EXPECT_EQ(progress.getInt("Music"), reading) << volume;
        EXPECT_EQ(progress.getFloat("Sound"), volume);
        Type type{};
        // Asks the raw store for the type, to show that the integer reads left the float entry as
        // it was.
        ASSERT_TRUE(kv->typeOf("Sound", type));
        EXPECT_EQ(type, Type::Float) << "reading converts nothing";
    }
}

// The catalogue's type decides, not the stored value: speed3 is refused although nothing is stored
// under it yet. Integers are not widened either, so 35 is refused for the float key steering4. A
// refused write leaves the old value, or no key at all.
TEST_F(ProgressStoreTest, AWriteOfTheWrongTypeToACatalogueKeyIsRefused) {
    ProgressLogCapture log;
    progress.setFloat("Sound", 0.25f);
    progress.setInt("Sound", 1);
    progress.setInt("Sound", 0);
    progress.setText("Sound", "loud");
    EXPECT_EQ(progress.getFloat("Sound"), 0.25f);
    progress.setText("speed3", "fast");
    progress.setFloat("earn", 1.5f);
    progress.setInt("CarColor2", 0xff0000);
    progress.setInt("steering4", 35);
    EXPECT_FALSE(progress.hasKey("speed3"));
    EXPECT_FALSE(progress.hasKey("earn"));
    EXPECT_FALSE(progress.hasKey("CarColor2"));
    EXPECT_FALSE(progress.hasKey("steering4"));
    // Seven writes were refused, three of them to Sound, which is logged once: Sound, speed3,
    // earn, CarColor2 and steering4 make five lines.
    ASSERT_EQ(log.lines.size(), 5u) << "one line per key";
    EXPECT_NE(log.lines[0].find("\"Sound\""), std::string::npos);

    // The right types go through.
    progress.setInt("speed3", 110);
    progress.setFloat("steering4", 35.0f);
    progress.setText("CarColor2", "#FF0000");
    progress.setInt("earn", 10);
    EXPECT_EQ(progress.getInt("speed3"), 110);
    EXPECT_EQ(progress.getFloat("steering4"), 35.0f);
    EXPECT_EQ(progress.getText("CarColor2"), "#FF0000");
    EXPECT_EQ(progress.getInt("earn"), 10);
    // Accepted writes add no line, even for keys that were refused before.
    EXPECT_EQ(log.lines.size(), 5u);
}

// An edited store can hold counts no play gives; the game reads them as none, and a reward
// adds to none. Other keys keep their negative values (an unlock of -5 has its own rule).
TEST_F(ProgressStoreTest, NegativeCoinsScoreAndStarsReadAsZero) {
    ProgressLogCapture log;
    // Planted straight in the raw store, as an edited file would hold them.
    progress.store().setInt("earn", std::numeric_limits<std::int32_t>::min());
    progress.store().setInt("Score", -1);
    progress.store().setInt("TotalStars", -7);
    progress.store().setInt("Unlock", -5);
    // The second round shows that repeated reads give the same result without logging the key
    // again.
    for (int read = 0; read < 2; ++read) {
        EXPECT_EQ(progress.getInt("earn"), 0);
        EXPECT_EQ(progress.getInt("Score"), 0);
        EXPECT_EQ(progress.getInt("TotalStars"), 0);
        EXPECT_EQ(progress.getInt("Unlock"), -5);
    }
    // The sum starts from the 0 that is read, not from the stored minimum: 0 + 250 is 250, where
    // the raw value would have led to -2147483398.
    progress.addInt("earn", 250);
    EXPECT_EQ(progress.getInt("earn"), 250);
    // One line each for earn, Score and TotalStars; Unlock keeps its -5 and logs nothing.
    EXPECT_EQ(log.lines.size(), 3u) << "one line per key";
}

// A key without a catalogue row has no type to be checked against, so writes reach the store as
// they come and nothing is logged.
TEST_F(ProgressStoreTest, KeysOutsideTheCatalogueArePassedThrough) {
    ProgressLogCapture log;
    progress.setInt(storeKeyByName("speed10"), 120); // the showroom's eleventh car
    progress.setFloat(storeKeyByName("SpeedFillBar10"), 0.7f);
    progress.setText(storeKeyByName("newFeatureKey"), "v1");
    progress.setInt(storeKeyByName("newFeatureKey"), 2); // not guarded: the store replaces it
    EXPECT_EQ(progress.getInt(storeKeyByName("speed10")), 120);
    EXPECT_EQ(progress.getFloat(storeKeyByName("SpeedFillBar10")), 0.7f);
    EXPECT_EQ(progress.getInt(storeKeyByName("newFeatureKey")), 2);
    EXPECT_TRUE(log.lines.empty());
}

// The delta is 64 bits wide while the stored value has 32, so one addition can overshoot the whole
// integer range.
struct AddCase {
    std::int32_t start;
    std::int64_t delta;
    std::int32_t expected;
};

TEST_F(ProgressStoreTest, AddIntSaturatesAtBothEnds) {
    // Clamping the 64-bit sum afterwards is not enough: kMax plus the largest 64-bit delta
    // overflows that type as well, and so does kMin plus the smallest. The mixed rows, such as
    // kMax with the smallest delta, must land on the end the delta points to.
    const AddCase cases[] = {
        {0, 500, 500},
        {1000, -400, 600},
        {100, -300, -200}, // addInt itself does not floor at 0; the purchase does
        {kMax - 5, 10, kMax},
        {kMax, 1, kMax},
        {kMax, kMax, kMax},
        {kMin + 5, -10, kMin},
        {kMin, -1, kMin},
        {kMax, std::numeric_limits<std::int64_t>::max(), kMax},
        {kMin, std::numeric_limits<std::int64_t>::min(), kMin},
        {kMax, std::numeric_limits<std::int64_t>::min(), kMin},
        {kMin, std::numeric_limits<std::int64_t>::max(), kMax},
        {-5, 5, 0},
    };
    // A counter that may hold any int: coins, score and stars also read below 0 as 0.
    for (const AddCase& c : cases) {
        // Overwrites the result of the row before, so the rows do not depend on each other.
        progress.setInt("AdsIncrement2000", c.start);
        progress.addInt("AdsIncrement2000", c.delta);
        EXPECT_EQ(progress.getInt("AdsIncrement2000"), c.expected) << c.start << " + " << c.delta;
    }
    progress.addInt("Score", 25); // missing counts as 0
    EXPECT_EQ(progress.getInt("Score"), 25);
    // Adding 0 to a missing key still writes it, so hasKey changes although the value read stays
    // 0.
    progress.addInt("TotalStars", 0);
    EXPECT_TRUE(progress.hasKey("TotalStars"));
}

// Three ways a key can fail to be an int: Sound is a float both in the catalogue and in the store,
// someFloat is known only by its stored type, and CarColor1 is not stored but catalogued as text.
// Each is left alone and logged once.
TEST_F(ProgressStoreTest, AddIntNeverChangesAKeyThatIsNotAnInt) {
    ProgressLogCapture log;
    progress.setFloat("Sound", 1.0f);
    progress.addInt("Sound", 1);
    kv->setFloat("someFloat", 2.5f);
    progress.addInt(storeKeyByName("someFloat"), 1);
    progress.addInt("CarColor1", 1);
    EXPECT_EQ(progress.getFloat("Sound"), 1.0f);
    EXPECT_EQ(kv->getFloat("someFloat"), 2.5f);
    EXPECT_FALSE(progress.hasKey("CarColor1"));
    EXPECT_EQ(log.lines.size(), 3u);
}

// Every script of a run shares one ProgressStore, so a refused write is logged once for the run,
// not once per script or per call, and all of them see the same values.
TEST(ProgressStoreOfRun, EveryCallOfARunGetsTheSameStore) {
    // The store and the provided ProgressStore are declared outside the loop, so they outlive the
    // Runtime of each row, which is given only their addresses.
    auto kv = KeyValueStore::inMemory();
    ProgressStore provided(*kv);
    struct Case {
        const char* setUp;
        bool provideStore;
        bool provideProgress;
    };
    // Each row expects a fresh refusal line for the same key, so the memory of what was already
    // logged belongs to a ProgressStore object and not to the process.
    const Case cases[] = {
        {"the program's store and its ProgressStore", true, true},
        {"a store alone (a test's runtime)", true, false},
        {"no store at all", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setUp);
        // The first two rows share this store. Without the reset the second would start from the
        // first one's 40 and end at 80.
        kv->setInt("earn", 0);
        Runtime rt;
        if (c.provideStore)
            rt.provide<KeyValueStore>(kv.get());
        if (c.provideProgress)
            rt.provide<ProgressStore>(&provided);
        // Capturing starts before the first of(), because with no store provided that call is the
        // one expected to log a line of its own.
        ProgressLogCapture log;
        ProgressStore& first = ProgressStore::of(rt);
        first.setText(keys::earn, "lots"); // refused: "earn" is an int
        ProgressStore& second = ProgressStore::of(rt);
        second.setText(keys::earn, "lots");
        // The addition goes through the second reference and is read through the first, so the two
        // must share their values. Without a provided store it still has to work for the length of
        // the run.
        second.addInt(keys::earn, 40);
        EXPECT_EQ(&first, &second);
        EXPECT_EQ(first.getInt(keys::earn), 40);
        EXPECT_EQ(&first == &provided, c.provideProgress);
        EXPECT_EQ(&first.store() == kv.get(), c.provideStore);
        // With a store the log holds just the refusal, 0 + 1 lines; without one it also holds the
        // notice about that, 1 + 1.
        const std::size_t noStoreLine = c.provideStore ? 0 : 1;
        EXPECT_EQ(log.lines.size(), noStoreLine + 1) << "one refusal line for the run";
    }
}

// A test may give its runtime another store between two scenes: the run's ProgressStore follows.
TEST(ProgressStoreOfRun, FollowsTheStoreTheRuntimeHoldsNow) {
    // Both stores are declared before the Runtime, which gets bare pointers, so that they outlive
    // it.
    auto before = KeyValueStore::inMemory();
    auto after = KeyValueStore::inMemory();
    after->setInt("earn", 75);
    Runtime rt;
    rt.provide<KeyValueStore>(before.get());
    // This call already sets up the run's ProgressStore over the first store, so the calls after
    // the switch must notice the change and not reuse the old binding.
    EXPECT_EQ(&ProgressStore::of(rt).store(), before.get());
    rt.provide<KeyValueStore>(after.get());
    EXPECT_EQ(ProgressStore::of(rt).getInt(keys::earn), 75);
    EXPECT_EQ(&ProgressStore::of(rt).store(), after.get());
}

TEST(ProgressStoreFile, ValuesWrittenThroughTheFacadeSurviveARestart) {
    // The process id and a random number keep test runs that share the temporary directory out of
    // each other's files.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("rr-progress-" + std::to_string(::getpid()) +
                                                  "-" + std::to_string(std::random_device{}()));
    // The test does not create the directory itself, so opening the store has to.
    const std::filesystem::path file = dir / "progress.db";
    {
        // The inner scope stands for one run of the game: leaving it destroys progress, then the
        // store, before the file is opened again.
        auto opened = KeyValueStore::open(file);
        ASSERT_NE(opened.store, nullptr);
        ProgressStore progress(*opened.store);
        progress.setInt("earn", 1200);
        progress.addInt("earn", -400);
        progress.setFloat("Sound", 0.0f);
        progress.setFloat("steering9", 40.0f);
        progress.setInt(keys::speedCount(3), 2);
        progress.setInt(keys::UnlockVehical(3), 1);
        progress.setText("CarColor3", "#00FF00");
        // Commits while the store is still open, so the second opening finds the values in the
        // file.
        opened.store->commit();
    }
    {
        auto opened = KeyValueStore::open(file);
        ASSERT_NE(opened.store, nullptr);
        ProgressStore progress(*opened.store);
        // 1200 - 400: the sum was stored, not just the first write.
        EXPECT_EQ(progress.getInt("earn"), 800);
        EXPECT_EQ(progress.getInt("Sound"), 0);
        EXPECT_EQ(progress.getFloat("steering9"), 40.0f);
        // Written through keys::speedCount(3) and read by its literal spelling, so both must name
        // the same entry on disk.
        EXPECT_EQ(progress.getInt("speedCount33"), 2);
        EXPECT_EQ(progress.getInt("UnlockVehical3"), 1);
        EXPECT_EQ(progress.getText("CarColor3"), "#00FF00");
    }
    // Runs after both scopes have closed the store, and removes the directory with whatever the
    // store put beside the file.
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace rr
