#pragma once
// Events and listeners. A listener is identified by its object, its member and its
// priority; lower priority numbers are called first, equal ones in registration order.
// Registering an identical listener again replaces it (it moves to the end of its
// priority). A notification walks a copy of the list taken when it began, skips records
// removed since, and stops at the first listener that returns true.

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

// Free functions are identified by their address.
template <class Pointer>
class FreeFunctionId final : public BaseFunctionId {
public:
    explicit FreeFunctionId(Pointer function_) : function(function_) {}
    bool operator==(const BaseFunctionId& other) const override {
        auto* same = dynamic_cast<const FreeFunctionId*>(&other);
        return same && same->function == function;
    }

private:
    Pointer function;
};

// One registration. The callable returns true when the listener took the event.
template <class Arg>
struct Function {
    using Callable = std::function<bool(const void*, Arg&)>;
    Function(int priority_, std::unique_ptr<BaseFunctionId> id_, Callable callable_)
        : priority(priority_), id(std::move(id_)), callable(std::move(callable_)) {}

    int priority;
    std::unique_ptr<BaseFunctionId> id;
    Callable callable;
    std::recursive_mutex mutex;
};

// Stands for the argument of an event that carries none.
struct NoArgs {};

template <class Arg>
class EventCore {
public:
    using FunctionPtr = std::shared_ptr<Function<Arg>>;

    EventCore() = default;
    // Copying an event gives an event with no listeners.
    EventCore(const EventCore&) {}
    EventCore& operator=(const EventCore&) { return *this; }

    void add(FunctionPtr function) {
        remove(*function->id, function->priority);
        std::lock_guard<std::recursive_mutex> lock(mutex);
        auto it = functions.begin();
        while (it != functions.end() && (*it)->priority <= function->priority) ++it;
        functions.insert(it, std::move(function));
    }

    void remove(const BaseFunctionId& id, int priority) {
        std::lock_guard<std::recursive_mutex> lock(mutex);
        for (auto it = functions.begin(); it != functions.end(); ++it) {
            if ((*it)->priority == priority && *(*it)->id == id) {
                {
                    std::lock_guard<std::recursive_mutex> recordLock((*it)->mutex);
                    (*it)->callable = nullptr;
                }
                functions.erase(it);
                return;
            }
        }
    }

    // Returns true when a listener took the event.
    bool notify(const void* sender, Arg& arg) {
        std::vector<FunctionPtr> snapshot;
        {
            std::lock_guard<std::recursive_mutex> lock(mutex);
            if (!enabled || functions.empty()) return false;
            snapshot = functions;
        }
        for (auto& function : snapshot) {
            std::lock_guard<std::recursive_mutex> recordLock(function->mutex);
            if (function->callable && function->callable(sender, arg)) return true;
        }
        return false;
    }

    void enable() { enabled = true; }
    void disable() { enabled = false; }
    size_t size() const {
        std::lock_guard<std::recursive_mutex> lock(mutex);
        return functions.size();
    }

private:
    mutable std::recursive_mutex mutex;
    std::vector<FunctionPtr> functions;
    bool enabled = true;
};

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

}  // namespace of::priv

template <class T>
class ofEvent : public of::priv::EventCore<T> {
    using Base = of::priv::EventCore<T>;

public:
    template <class Listener, class Method>
    void add(Listener* listener, Method method, int priority) {
        Base::add(std::make_shared<of::priv::Function<T>>(
            priority, std::make_unique<of::priv::FunctionId<Listener, Method>>(listener, method),
            of::priv::makeCallable<T>(listener, method)));
    }

    template <class Listener, class Method>
    void remove(Listener* listener, Method method, int priority) {
        of::priv::FunctionId<Listener, Method> probe(listener, method);
        Base::remove(probe, priority);
    }

    using Base::notify;
    bool notify(T& arg) { return Base::notify(nullptr, arg); }
};

// An event without an argument.
template <>
class ofEvent<void> : public of::priv::EventCore<of::priv::NoArgs> {
public:
    template <class Listener, class Method>
    void add(Listener* listener, Method method, int priority) {
        using Args = of::priv::NoArgs;
        EventCore<Args>::add(std::make_shared<of::priv::Function<Args>>(
            priority, std::make_unique<of::priv::FunctionId<Listener, Method>>(listener, method),
            of::priv::makeCallable<Args>(listener, method)));
    }
    template <class Listener, class Method>
    void remove(Listener* listener, Method method, int priority) {
        of::priv::FunctionId<Listener, Method> probe(listener, method);
        EventCore<of::priv::NoArgs>::remove(probe, priority);
    }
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
