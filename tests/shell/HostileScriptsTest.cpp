#include "shell/ProgressStore.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

// The two catalogue-wide hostile scripts were written out once from the key catalogue. A key
// added to the catalogue later would silently go untested there: these checks say which.
namespace rr {
namespace {

using Type = ProgressStore::Type;
using Family = ProgressStore::Family;

std::vector<std::string> everyKey() {
    std::vector<std::string> keys;
    for (const ProgressStore::KeyInfo& info : ProgressStore::catalogue()) {
        if (info.family == Family::Fixed) {
            keys.emplace_back(info.name);
            continue;
        }
        for (int car = info.firstCar; car <= info.lastCar; ++car) {
            if (info.family == Family::PerCarTwice)
                keys.push_back(ProgressStore::perCarCount(info.name, car));
            else
                keys.push_back(ProgressStore::perCar(info.name, car));
        }
    }
    return keys;
}

// The type of the first "set-int|set-float|set-text KEY ..." line of each key in the script.
std::map<std::string, Type> setsIn(const std::string& script) {
    std::ifstream in(std::string(RR_SOURCE_DIR) + "/tests/scripts/" + script);
    EXPECT_TRUE(in) << script;
    const std::map<std::string, Type> commands{
        {"set-int", Type::Int}, {"set-float", Type::Float}, {"set-text", Type::Text}};
    std::map<std::string, Type> sets;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string command;
        std::string key;
        words >> command >> key;
        if (const auto it = commands.find(command); it != commands.end())
            sets.emplace(key, it->second);
    }
    return sets;
}

TEST(HostileScriptsTest, EveryCatalogueKeyIsSetToAHostileValue) {
    const std::vector<std::string> keys = everyKey();
    ASSERT_GT(keys.size(), 200u);
    for (const char* script : {"hostile-extremes.rrs", "hostile-types.rrs"}) {
        const std::map<std::string, Type> sets = setsIn(script);
        for (const std::string& key : keys) {
            const ProgressStore::KeyInfo* info = ProgressStore::find(key);
            ASSERT_NE(info, nullptr) << key;
            const auto it = sets.find(key);
            ASSERT_NE(it, sets.end()) << script << " never sets \"" << key << "\"";
            // The extremes keep each key's own type; the other script gives every key a wrong one.
            if (std::string(script) == "hostile-extremes.rrs")
                EXPECT_EQ(it->second, info->type) << script << ": " << key;
            else
                EXPECT_NE(it->second, info->type) << script << ": " << key;
        }
    }
}

} // namespace
} // namespace rr
