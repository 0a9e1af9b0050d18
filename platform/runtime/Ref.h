#pragma once

#include <memory>
#include <type_traits>

namespace rr {

// Anything a Ref can point at: scene objects and their components. The token dies with the
// object, which is how every handle learns that its target is gone.
class Trackable {
  public:
    Trackable() = default;
    Trackable(const Trackable&) = delete;
    Trackable& operator=(const Trackable&) = delete;
    virtual ~Trackable() = default;

    std::weak_ptr<const void> lifeToken() const { return token; }

  private:
    std::shared_ptr<const int> token = std::make_shared<const int>(0);
};

// A weak handle to a scene object or component: reads as null once the target is destroyed.
// Delayed calls, ad callbacks and static instances keep these, never raw pointers.
template <class T> class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : ptr(target) {
        if (target)
            life = static_cast<const Trackable*>(target)->lifeToken();
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.get()) {}

    T* get() const { return life.expired() ? nullptr : ptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& other) const { return get() == other.get(); }
    bool operator==(const T* other) const { return get() == other; }
    void reset() { *this = Ref(); }

  private:
    T* ptr = nullptr;
    std::weak_ptr<const void> life;
};

} // namespace rr
