/*
 * Checks which three promotions the game offers itself for a given progress: the other career, a
 * car, then free drive. Each case writes its stored numbers into an empty in-memory store, asks
 * for the current promotions and compares titles, order and the car's action.
 */
#include "scenes/HousePromotions.h"
#include "platform/store/KeyValueStore.h"
#include "shell/ProgressStore.h"
#include "shell/StoreKeyByName.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace rr {
namespace {

std::vector<std::string> titles(const std::vector<HousePromotion>& all) {
    std::vector<std::string> out;
    for (const HousePromotion& p : all)
        out.push_back(p.title);
    return out;
}

TEST(HousePromotions, TheOtherCareerTheNextCarAndFreeDriveFollowTheProgress) {
    // The career offered is the one that lags: 2 against 5 gives STUNT CAREER, while a tie at 4
    // gives IMPOSSIBLE, as does an empty store. The car offered is the first one not bought: with
    // 1, 2 and 4 stored, that is car 3.
    const struct {
        const char* what;
        // Keys left out stay unset, so an empty list is a fresh player.
        std::vector<std::pair<const char*, int>> stored;
        std::vector<std::string> promoted;
        // GET IT while some car is still to buy, UPGRADE once all nine are stored as bought. A
        // selection of 42 then gives the same car as a selection of 9.
        const char* carAction;
    } cases[] = {
        {"a fresh player", {}, {"IMPOSSIBLE", "THE HATCH", "FREE DRIVE"}, "GET IT"},
        {"ahead in the second career",
         {{"Unlock", 2}, {"Unlock1", 5}},
         {"STUNT CAREER", "THE HATCH", "FREE DRIVE"},
         "GET IT"},
        {"level in both",
         {{"Unlock", 4}, {"Unlock1", 4}},
         {"IMPOSSIBLE", "THE HATCH", "FREE DRIVE"},
         "GET IT"},
        {"cars 1 and 2 bought, 4 too",
         {{"UnlockVehical1", 1}, {"UnlockVehical2", 1}, {"UnlockVehical4", 1}},
         {"IMPOSSIBLE", "THE HAULER", "FREE DRIVE"},
         "GET IT"},
        {"every car bought, car 9 driven",
         {{"UnlockVehical1", 1},
          {"UnlockVehical2", 1},
          {"UnlockVehical3", 1},
          {"UnlockVehical4", 1},
          {"UnlockVehical5", 1},
          {"UnlockVehical6", 1},
          {"UnlockVehical7", 1},
          {"UnlockVehical8", 1},
          {"UnlockVehical9", 1},
          {"vehical", 9}},
         {"IMPOSSIBLE", "THE APEX", "FREE DRIVE"},
         "UPGRADE"},
        {"every car bought, a damaged selection",
         {{"UnlockVehical1", 1},
          {"UnlockVehical2", 1},
          {"UnlockVehical3", 1},
          {"UnlockVehical4", 1},
          {"UnlockVehical5", 1},
          {"UnlockVehical6", 1},
          {"UnlockVehical7", 1},
          {"UnlockVehical8", 1},
          {"UnlockVehical9", 1},
          {"vehical", 42}},
         {"IMPOSSIBLE", "THE APEX", "FREE DRIVE"},
         "UPGRADE"},
    };
    for (const auto& c : cases) {
        // A new store for each case, or the cars bought in one would count in the next.
        auto kv = KeyValueStore::inMemory();
        ProgressStore store(*kv);
        for (const auto& [key, value] : c.stored)
            store.setInt(storeKeyByName(key), value);
        const std::vector<HousePromotion> all = HousePromotions::current(store);
        EXPECT_EQ(titles(all), c.promoted) << c.what;
        // Stops the test before the index below could run past a short list.
        ASSERT_EQ(all.size(), 3u);
        EXPECT_EQ(all[1].action, c.carAction) << c.what;
        for (const HousePromotion& p : all) {
            EXPECT_FALSE(p.line.empty()) << c.what << ": " << p.title;
            EXPECT_FALSE(p.picture.empty()) << c.what << ": " << p.title;
        }
    }
}

} // namespace
} // namespace rr
