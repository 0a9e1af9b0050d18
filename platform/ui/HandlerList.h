#pragma once

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace rr {

// The listeners of one widget event. A listener may add or remove listeners (its own included)
// while the event runs: those removed are not called any more, those added wait for the next
// event. Ids start at 1, so 0 can mean "not subscribed".
template <class... Args> class HandlerList {
  public:
    using Handler = std::function<void(Args...)>;

    std::size_t add(Handler handler) {
        entries.push_back({++lastId, std::move(handler)});
        return lastId;
    }
    void remove(std::size_t id) {
        std::erase_if(entries, [id](const Entry& e) { return e.id == id; });
    }
    std::size_t size() const { return entries.size(); }

    void notify(const Args&... args) const {
        std::vector<std::size_t> ids;
        ids.reserve(entries.size());
        for (const Entry& e : entries)
            ids.push_back(e.id);
        for (std::size_t id : ids) {
            // Looked up again each time: an earlier listener may have removed this one, and the
            // list may have moved in memory.
            Handler call = find(id);
            if (call)
                call(args...);
        }
    }

  private:
    struct Entry {
        std::size_t id;
        Handler handler;
    };
    Handler find(std::size_t id) const {
        for (const Entry& e : entries)
            if (e.id == id)
                return e.handler;
        return {};
    }

    std::vector<Entry> entries;
    std::size_t lastId = 0;
};

} // namespace rr
