#pragma once

#include "platform/app/Log.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Scene.h"
#include "platform/runtime/SceneObject.h"
#include "platform/store/KeyValueStore.h"
#include "shell/ProgressStore.h"
#include "upgrades/UpgardePrefrenceSetter.h"
#include "upgrades/UpgradeAttribute.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rr {

// Collects every log line written while it lives.
class UpgradesLogCapture {
  public:
    UpgradesLogCapture() : previous(Log::level()) {
        Log::setLevel(LogLevel::Debug);
        Log::setSink([this](LogLevel, std::string_view line) { lines.emplace_back(line); });
    }
    ~UpgradesLogCapture() {
        Log::setSink({});
        Log::setLevel(previous);
    }
    UpgradesLogCapture(const UpgradesLogCapture&) = delete;
    UpgradesLogCapture& operator=(const UpgradesLogCapture&) = delete;

    std::vector<std::string> lines;

  private:
    LogLevel previous;
};

// A runtime whose first scene carries the upgrade defaults writer, over an in-memory store.
class UpgradesFixture : public ::testing::Test {
  protected:
    UpgradesFixture() {
        rt.catalogue().add("Splash",
                           [](Scene& s) { s.create("Upgrades").add<UpgardePrefrenceSetter>(); });
    }

    // Opens the splash scene with the store provided, as the app does at start-up.
    void start() {
        rt.provide<KeyValueStore>(kv.get());
        ASSERT_TRUE(rt.startWith("Splash"));
    }

    // Loads the splash scene again, which creates a second writer.
    void reopen() {
        rt.loadScene("Splash");
        rt.frame(1.0f / 60.0f);
    }

    // The stored value of an attribute with the type the store holds it in.
    UpgradeValue storedValue(UpgradeAttribute attribute, int car) const {
        const std::string key(upgradeKeys(attribute)->value(car).name());
        KeyValueStore::Type type = KeyValueStore::Type::Text;
        EXPECT_TRUE(kv->typeOf(key, type)) << key;
        if (type == KeyValueStore::Type::Float)
            return kv->getFloat(key);
        return kv->getInt(key);
    }

    std::unique_ptr<KeyValueStore> kv = KeyValueStore::inMemory();
    ProgressStore progress{*kv};
    Runtime rt; // declared after the store, so the scene goes before the store does
};

} // namespace rr
