#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace rr {

class Clock;
class Component;

// Method calls waiting for scaled time to pass. Calls may add or cancel calls while the list
// runs; due calls run in the order in which they were made, and a call made during a run waits
// at least until the next frame.
class DelayedCalls {
  public:
    void add(const Component& owner, double delay, std::function<void()> call, double now);
    void add(const Component& owner, double delay, std::function<void()> call);
    void cancel(const Component& owner);
    void runDue(double now);
    std::size_t pending() const;
    void setNow(double now) { current = now; }

  private:
    struct Entry {
        double due;
        std::uint64_t order;
        const Component* owner;
        std::weak_ptr<const void> life;
        std::function<void()> call;
    };
    bool cancelledDuringRun(const Entry& entry) const;

    std::vector<Entry> entries;
    // Owners cancelled while due calls were running: their remaining due calls are dropped too.
    std::vector<const Component*> cancelledInRun;
    bool running = false;
    std::uint64_t nextOrder = 0;
    double current = 0.0;
};

} // namespace rr
