#pragma once
// Events and listeners. A listener is identified by its object, its member and its
// priority; lower priority numbers are called first, equal ones in registration order.
// Registering an identical listener again replaces it (it moves to the end of its
// priority). A notification walks a copy of the list taken when it began, skips records
// removed since, and stops at the first listener that returns true. newListener()
// registers a member as add() does, or a callable of its own, and returns an
// ofEventListener, which removes that registration from that event: objects that listen
// keep such handles, so that what they added goes when they do, whichever window's
// events are current by then.

#include <functional>
#include <memory>
#include <mutex>
#include <type_traits>
#include <vector>

enum ofEventOrder {
    OF_EVENT_ORDER_BEFORE_APP = 0,
    OF_EVENT_ORDER_APP = 100,
    OF_EVENT_ORDER_AFTER_APP = 200
};

namespace of::priv {

// What a listener is: compared at removal and at re-registration.
class BaseFunctionId {
public:
    virtual ~BaseFunctionId() = default;
    virtual bool operator==(const BaseFunctionId& other) const = 0;
};

template <class Listener, class Method>
class FunctionId final : public BaseFunctionId {
public:
    FunctionId(const Listener* object_, Method method_) : object(object_), method(method_) {}
    bool operator==(const BaseFunctionId& other) const override {
        auto* same = dynamic_cast<const FunctionId*>(&other);
        return same && same->object == object && same->method == method;
    }

private:
    const Listener* object;
    Method method;
};

// One registration. The callable returns true when the listener took the event. A
// removal only marks the record: the callable lives as long as the record, which the
// event's list and every notification under way share, so a listener that removes
// itself finishes its call on a callable that still exists.
template <class Arg>
struct Function {
    using Callable = std::function<bool(const void*, Arg&)>;
    Function(int priority_, std::unique_ptr<BaseFunctionId> id_, Callable callable_)
        : priority(priority_), id(std::move(id_)), callable(std::move(callable_)) {}

    int priority;
    std::unique_ptr<BaseFunctionId> id;
    Callable callable;
    bool removed = false;
    std::recursive_mutex mutex;
};

// Stands for the argument of an event that carries none.
struct NoArgs {};

// Wraps a member of any of the four listener shapes into the common callable.
template <class Arg, class Listener, class Method>
std::function<bool(const void*, Arg&)> makeCallable(Listener* object, Method method) {
    if constexpr (std::is_invocable_v<Method, Listener*, const void*, Arg&>) {
        return [object, method](const void* sender, Arg& arg) -> bool {
            if constexpr (std::is_same_v<std::invoke_result_t<Method, Listener*, const void*, Arg&>, bool>)
                return (object->*method)(sender, arg);
            else
                return (object->*method)(sender, arg), false;
        };
    } else if constexpr (std::is_same_v<Arg, NoArgs>) {
        return [object, method](const void*, Arg&) -> bool {
            if constexpr (std::is_same_v<std::invoke_result_t<Method, Listener*>, bool>)
                return (object->*method)();
            else
                return (object->*method)(), false;
        };
    } else {
        return [object, method](const void*, Arg& arg) -> bool {
            if constexpr (std::is_same_v<std::invoke_result_t<Method, Listener*, Arg&>, bool>)
                return (object->*method)(arg);
            else
                return (object->*method)(arg), false;
        };
    }
}

// Wraps any other callable of the argument (of nothing, for an event without one) that
// returns bool or nothing.
template <class Arg, class F>
std::function<bool(const void*, Arg&)> makeCallable(F callable) {
    return [callable = std::move(callable)](const void*, Arg& arg) mutable -> bool {
        if constexpr (std::is_same_v<Arg, NoArgs>) {
            if constexpr (std::is_same_v<std::invoke_result_t<F&>, bool>) return callable();
            else return callable(), false;
        } else {
            if constexpr (std::is_same_v<std::invoke_result_t<F&, Arg&>, bool>) return callable(arg);
            else return callable(arg), false;
        }
    };
}

// The identity of a callable registered on its own: equal to nothing but itself, so that
// only its handle removes it.
class UniqueFunctionId final : public BaseFunctionId {
public:
    bool operator==(const BaseFunctionId& other) const override { return &other == this; }
};

template <class Arg>
class EventCore;

}  // namespace of::priv

// A registration that remembers the event it was made on: unsubscribe() (or the
// handle's end) removes it from that event, whichever events are current by then, and
// does nothing once the event itself has gone.
class ofEventListener {
public:
    ofEventListener() = default;
    ~ofEventListener() { unsubscribe(); }
    ofEventListener(ofEventListener&& other) noexcept : removal(std::move(other.removal)) { other.removal = nullptr; }
    ofEventListener& operator=(ofEventListener&& other) noexcept {
        if (this != &other) {
            unsubscribe();
            removal = std::move(other.removal);
            other.removal = nullptr;
        }
        return *this;
    }
    ofEventListener(const ofEventListener&) = delete;
    ofEventListener& operator=(const ofEventListener&) = delete;

    void unsubscribe() {
        if (!removal) return;
        auto remove = std::move(removal);
        removal = nullptr;
        remove();
    }

private:
    template <class Arg>
    friend class of::priv::EventCore;
    explicit ofEventListener(std::function<void()> removal_) : removal(std::move(removal_)) {}
    std::function<void()> removal;
};

namespace of::priv {

template <class Arg>
class EventCore {
public:
    EventCore() = default;
    // Copying an event gives an event with no listeners.
    EventCore(const EventCore&) {}
    EventCore& operator=(const EventCore&) { return *this; }

    template <class Listener, class Method>
    void add(Listener* listener, Method method, int priority) {
        add(record(listener, method, priority));
    }
    // The same registration, with a handle that removes it from this event.
    template <class Listener, class Method>
    [[nodiscard]] ofEventListener newListener(Listener* listener, Method method, int priority) {
        return subscribe(record(listener, method, priority));
    }
    // A callable of its own (a lambda), with the handle that alone removes it.
    template <class F>
    [[nodiscard]] ofEventListener newListener(F callable, int priority = OF_EVENT_ORDER_AFTER_APP) {
        return subscribe(std::make_shared<Function<Arg>>(priority, std::make_unique<UniqueFunctionId>(),
                                                         makeCallable<Arg>(std::move(callable))));
    }
    template <class Listener, class Method>
    void remove(Listener* listener, Method method, int priority) {
        FunctionId<Listener, Method> probe(listener, method);
        remove(probe, priority);
    }

    // Returns true when a listener took the event.
    bool notify(const void* sender, Arg& arg) {
        std::vector<FunctionPtr> snapshot;
        {
            std::lock_guard<std::recursive_mutex> lock(state->mutex);
            if (!state->enabled || state->functions.empty()) return false;
            snapshot = state->functions;
        }
        for (auto& function : snapshot) {
            std::lock_guard<std::recursive_mutex> recordLock(function->mutex);
            if (!function->removed && function->callable(sender, arg)) return true;
        }
        return false;
    }

    void enable() { state->enabled = true; }
    void disable() { state->enabled = false; }
    bool isEnabled() const { return state->enabled; }
    size_t size() const {
        std::lock_guard<std::recursive_mutex> lock(state->mutex);
        return state->functions.size();
    }

private:
    using FunctionPtr = std::shared_ptr<Function<Arg>>;

    template <class Listener, class Method>
    static FunctionPtr record(Listener* listener, Method method, int priority) {
        return std::make_shared<Function<Arg>>(priority, std::make_unique<FunctionId<Listener, Method>>(listener, method),
                                               makeCallable<Arg>(listener, method));
    }

    // Shared with the handles of its registrations, which hold it weakly.
    struct State {
        std::recursive_mutex mutex;
        std::vector<FunctionPtr> functions;
        bool enabled = true;
    };

    // Removes an equal registration first, then inserts after every record of the same
    // or a lower priority number.
    void add(FunctionPtr function) {
        remove(*function->id, function->priority);
        std::lock_guard<std::recursive_mutex> lock(state->mutex);
        auto& functions = state->functions;
        auto it = functions.begin();
        while (it != functions.end() && (*it)->priority <= function->priority) ++it;
        functions.insert(it, std::move(function));
    }

    // add(), and a handle that removes this very registration from this event.
    ofEventListener subscribe(FunctionPtr function) {
        std::weak_ptr<State> event = state;
        std::weak_ptr<Function<Arg>> record = function;
        add(std::move(function));
        return ofEventListener([event, record] {
            auto liveEvent = event.lock();
            auto liveRecord = record.lock();
            if (liveEvent && liveRecord) erase(*liveEvent, [&](const FunctionPtr& f) { return f == liveRecord; });
        });
    }

    void remove(const BaseFunctionId& id, int priority) {
        erase(*state, [&](const FunctionPtr& f) { return f->priority == priority && *f->id == id; });
    }

    // Marks the first matching record removed, so that a notification already under way
    // skips it, and takes it off the list. The list's reference is dropped once the
    // event's lock is released: a callable's captures may reach this event as they go.
    template <class Matches>
    static void erase(State& event, Matches matches) {
        FunctionPtr gone;
        std::lock_guard<std::recursive_mutex> lock(event.mutex);
        for (auto it = event.functions.begin(); it != event.functions.end(); ++it) {
            if (matches(*it)) {
                {
                    std::lock_guard<std::recursive_mutex> recordLock((*it)->mutex);
                    (*it)->removed = true;
                }
                gone = std::move(*it);
                event.functions.erase(it);
                return;
            }
        }
    }

    std::shared_ptr<State> state = std::make_shared<State>();
};

}  // namespace of::priv

template <class T>
class ofEvent : public of::priv::EventCore<T> {
public:
    using of::priv::EventCore<T>::notify;
    bool notify(T& arg) { return of::priv::EventCore<T>::notify(nullptr, arg); }
};

// An event without an argument.
template <>
class ofEvent<void> : public of::priv::EventCore<of::priv::NoArgs> {
public:
    bool notify(const void* sender = nullptr) {
        of::priv::NoArgs none;
        return EventCore<of::priv::NoArgs>::notify(sender, none);
    }
};

template <class T, class Listener, class Method>
void ofAddListener(ofEvent<T>& event, Listener* listener, Method method, int priority = OF_EVENT_ORDER_AFTER_APP) {
    event.add(listener, method, priority);
}

template <class T, class Listener, class Method>
void ofRemoveListener(ofEvent<T>& event, Listener* listener, Method method, int priority = OF_EVENT_ORDER_AFTER_APP) {
    event.remove(listener, method, priority);
}
