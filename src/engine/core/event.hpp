#pragma once
// Multicast callback lists. Handlers run in the order they were added. Adding or removing while the
// event is being raised is safe: a handler added during a raise runs from the next raise on, a handler
// removed during a raise does not run again, not even later in the same raise. Raising an event without
// subscribers does nothing.

#include <cstring>
#include <deque>
#include <functional>
#include <utility>

namespace engine {

// Identifies a handler added as a plain callable, so that it can be removed again.
using ListenerId = unsigned;

template <class... Args> class Event {
public:
    Event() = default;
    // An event belongs to its owner: copying an owner (an object template's behaviour) gives the copy an
    // event without subscribers.
    Event(const Event&) {}
    Event& operator=(const Event&) { return *this; }

    // Adds a member-function handler; Remove finds it again by object and function.
    template <class T> void Add(T* object, void (T::*function)(Args...)) {
        Handler h;
        h.call = [object, function](Args... args) { (object->*function)(args...); };
        h.object = object;
        StoreKey(h, function);
        h.id = ++lastId_;
        handlers_.push_back(std::move(h));
    }

    // Adds a plain callable; the id removes it again.
    template <class F> ListenerId Add(F&& callable) {
        Handler h;
        h.call = std::forward<F>(callable);
        h.id = ++lastId_;
        handlers_.push_back(std::move(h));
        return h.id;
    }

    // Removes every handler that calls `function` on `object`.
    template <class T> void Remove(T* object, void (T::*function)(Args...)) {
        Handler key;
        StoreKey(key, function);
        for (Handler& h : handlers_) {
            if (h.alive && h.object == object && std::memcmp(h.key, key.key, sizeof key.key) == 0) {
                Kill(h);
            }
        }
        CompactIfIdle();
    }

    void Remove(ListenerId id) {
        for (Handler& h : handlers_) {
            if (h.alive && h.id == id) {
                Kill(h);
            }
        }
        CompactIfIdle();
    }

    void RemoveAll() {
        for (Handler& h : handlers_) {
            Kill(h);
        }
        CompactIfIdle();
    }

    int Count() const {
        int n = 0;
        for (const Handler& h : handlers_) {
            n += h.alive ? 1 : 0;
        }
        return n;
    }
    bool Empty() const { return Count() == 0; }

    void Raise(Args... args) {
        ++raising_;
        const std::size_t count = handlers_.size();
        for (std::size_t i = 0; i < count; ++i) {
            // A deque keeps references valid when a handler adds another one during this call.
            Handler& h = handlers_[i];
            if (h.alive) {
                h.call(args...);
            }
        }
        --raising_;
        CompactIfIdle();
    }
    void operator()(Args... args) { Raise(args...); }

private:
    struct Handler {
        std::function<void(Args...)> call;
        const void* object = nullptr;
        unsigned char key[2 * sizeof(void*)] = {};
        ListenerId id = 0;
        bool alive = true;
    };

    template <class F> static void StoreKey(Handler& h, F function) {
        static_assert(sizeof(F) <= sizeof h.key, "member function pointer too large");
        std::memcpy(h.key, &function, sizeof(F));
    }

    void Kill(Handler& h) {
        h.alive = false;
        dirty_ = true;
    }

    void CompactIfIdle() {
        if (raising_ > 0 || !dirty_) {
            return;
        }
        std::erase_if(handlers_, [](const Handler& h) { return !h.alive; });
        dirty_ = false;
    }

    std::deque<Handler> handlers_;
    ListenerId lastId_ = 0;
    int raising_ = 0;
    bool dirty_ = false;
};

} // namespace engine
