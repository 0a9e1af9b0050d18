#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace rr {

// A list of listeners that an SDK or a manager tells about one kind of event. Listeners may
// subscribe or unsubscribe (themselves or others) while the event is being told: one that is
// removed during a call is not called afterwards, one that is added waits for the next event.
// Ids start at 1, so 0 can mean "not subscribed".
template <class... Args> class AdNotification {
  public:
    using Listener = std::function<void(Args...)>;
    using Id = std::uint64_t;

    AdNotification() = default;
    AdNotification(const AdNotification&) = delete;
    AdNotification& operator=(const AdNotification&) = delete;

    Id subscribe(Listener listener) {
        const Id id = ++lastId;
        listeners.push_back({id, std::move(listener)});
        return id;
    }
    bool unsubscribe(Id id) {
        return std::erase_if(listeners, [id](const Entry& e) { return e.id == id; }) > 0;
    }
    bool subscribed(Id id) const {
        return std::any_of(listeners.begin(), listeners.end(),
                           [id](const Entry& e) { return e.id == id; });
    }
    std::size_t size() const { return listeners.size(); }

    // Calls every listener subscribed now, in subscription order. Each call runs on a copy of
    // the listener, and a listener may even end the object that holds this list: the remaining
    // listeners are then not called.
    void fire(Args... args) {
        const std::weak_ptr<const bool> alive = token;
        const std::vector<Entry> snapshot = listeners;
        for (const Entry& entry : snapshot) {
            if (alive.expired())
                return;
            if (!subscribed(entry.id))
                continue;
            Listener call = entry.listener;
            if (call)
                call(args...);
        }
    }

  private:
    struct Entry {
        Id id;
        Listener listener;
    };
    std::vector<Entry> listeners;
    Id lastId = 0;
    std::shared_ptr<const bool> token = std::make_shared<const bool>(true);
};

} // namespace rr
