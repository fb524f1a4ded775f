#pragma once
// Named values with a range and a change event. Copies of a parameter share one value
// block, so a panel control holding a copy moves the same value and the same event.

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "ofColor.h"
#include "ofEvent.h"

namespace of::priv {
// Text forms of parameter values, as the settings file writes and reads them.
std::string toText(int value);
std::string toText(const ofColor_<unsigned char>& value);
// Leading whitespace, optional sign, digits; anything else gives 0; beyond the int
// range the nearest limit.
int intFromText(const std::string& text);
// "r, g, b, a": each channel the low 8 bits of an integer; reading stops at the first
// channel that can't be read, and the channels from there on repeat the last value.
ofColor_<unsigned char> colorFromText(const std::string& text);

// Other arithmetic types: decimal text, read as an int and converted.
template <class T> struct TextForm {
    static_assert(std::is_arithmetic_v<T>, "no text form for this parameter type");
    static std::string to(T v) { return std::to_string(v); }
    static T from(const std::string& s) { return T(intFromText(s)); }
};
template <> struct TextForm<int> {
    static std::string to(int v) { return toText(v); }
    static int from(const std::string& s) { return intFromText(s); }
};
template <> struct TextForm<ofColor_<unsigned char>> {
    static std::string to(const ofColor_<unsigned char>& v) { return toText(v); }
    static ofColor_<unsigned char> from(const std::string& s) { return colorFromText(s); }
};

template <class T> T lowestOf() {
    if constexpr (std::is_arithmetic_v<T>) return std::numeric_limits<T>::lowest();
    else return T(0, 0, 0, 0);
}
template <class T> T highestOf() {
    if constexpr (std::is_arithmetic_v<T>) return std::numeric_limits<T>::max();
    else return T();
}
}  // namespace of::priv

// An element name from a parameter name: these 13 characters become "_".
std::string ofEscapeParameterName(const std::string& name);

class ofParameterGroup;

class ofAbstractParameter {
public:
    virtual ~ofAbstractParameter() = default;
    virtual std::string getName() const = 0;
    virtual void setName(const std::string& name) = 0;
    std::string getEscapedName() const;
    virtual std::string toString() const = 0;
    // Sets the value from its text form through the setter, so listeners run.
    virtual void fromString(const std::string& text) = 0;
    // The same for text read from a file, which may hold any value: a number outside the
    // parameter's range is held to it, and `outside` hears of it first, as
    // "100 is outside 10 to 20, set to 20".
    virtual void fromLoadedString(const std::string& text, const std::function<void(const std::string&)>& outside) {
        (void)outside;
        fromString(text);
    }
    virtual bool isGroup() const { return false; }
    // A handle on the same value block.
    virtual std::shared_ptr<ofAbstractParameter> newReference() const = 0;
};

template <class T>
class ofParameter : public ofAbstractParameter {
public:
    ofParameter() : obj(std::make_shared<Value>()) {}
    ofParameter(const std::string& name, const T& value, const T& min, const T& max) : ofParameter() {
        obj->name = name;
        obj->value = value;
        obj->min = min;
        obj->max = max;
    }

    const T& get() const { return obj->value; }
    operator const T&() const { return obj->value; }

    // Stores the value and notifies the change event, changed or not. A set made while
    // this parameter's own change event is being notified only stores.
    void set(const T& value) {
        if (obj->notifying) {
            obj->value = value;
            return;
        }
        obj->notifying = true;
        obj->value = value;
        obj->changedE.notify(this, obj->value);
        obj->notifying = false;
    }
    ofParameter& operator=(const T& value) {
        set(value);
        return *this;
    }
    // Stores without notifying anybody.
    void setWithoutEventNotifications(const T& value) { obj->value = value; }

    ofParameter& set(const std::string& name, const T& value, const T& min, const T& max) {
        setName(name);
        set(value);
        setMin(min);
        setMax(max);
        return *this;
    }

    void setMin(const T& min) { obj->min = min; }
    void setMax(const T& max) { obj->max = max; }
    const T& getMin() const { return obj->min; }
    const T& getMax() const { return obj->max; }

    std::string getName() const override { return obj->name; }
    void setName(const std::string& name) override { obj->name = name; }
    std::string toString() const override { return of::priv::TextForm<T>::to(obj->value); }
    void fromString(const std::string& text) override { set(of::priv::TextForm<T>::from(text)); }
    void fromLoadedString(const std::string& text, const std::function<void(const std::string&)>& outside) override {
        T value = of::priv::TextForm<T>::from(text);
        if constexpr (std::is_arithmetic_v<T>) {
            using Text = of::priv::TextForm<T>;
            const T read = value;
            if (value < obj->min) value = obj->min;
            else if (value > obj->max) value = obj->max;
            if (value != read)
                outside(Text::to(read) + " is outside " + Text::to(obj->min) + " to " + Text::to(obj->max) +
                        ", set to " + Text::to(value));
        }
        set(value);
    }
    std::shared_ptr<ofAbstractParameter> newReference() const override {
        return std::make_shared<ofParameter<T>>(*this);
    }

    ofEvent<T>& parameterChangedE() { return obj->changedE; }

    // A listener on the change event, held by the handle returned: it goes with the handle.
    template <class Listener, class Method>
    [[nodiscard]] ofEventListener newListener(Listener* listener, Method method, int priority = OF_EVENT_ORDER_AFTER_APP) {
        return obj->changedE.newListener(listener, method, priority);
    }

private:
    struct Value {
        std::string name;
        T value{};
        T min = of::priv::lowestOf<T>();
        T max = of::priv::highestOf<T>();
        ofEvent<T> changedE;
        bool notifying = false;
    };
    std::shared_ptr<Value> obj;
};

// A named, ordered list of parameters, shared by its copies.
class ofParameterGroup : public ofAbstractParameter {
public:
    ofParameterGroup() : obj(std::make_shared<Value>()) {}

    void add(ofAbstractParameter& parameter) { obj->parameters.push_back(parameter.newReference()); }
    void clear() { obj->parameters.clear(); }
    size_t size() const { return obj->parameters.size(); }
    ofAbstractParameter& get(size_t i) const { return *obj->parameters[i]; }
    ofAbstractParameter& operator[](size_t i) const { return get(i); }
    std::vector<std::shared_ptr<ofAbstractParameter>>::const_iterator begin() const { return obj->parameters.begin(); }
    std::vector<std::shared_ptr<ofAbstractParameter>>::const_iterator end() const { return obj->parameters.end(); }

    std::string getName() const override { return obj->name; }
    void setName(const std::string& name) override { obj->name = name; }
    std::string toString() const override { return {}; }
    void fromString(const std::string&) override {}
    bool isGroup() const override { return true; }
    std::shared_ptr<ofAbstractParameter> newReference() const override {
        return std::make_shared<ofParameterGroup>(*this);
    }

private:
    struct Value {
        std::string name;
        std::vector<std::shared_ptr<ofAbstractParameter>> parameters;
    };
    std::shared_ptr<Value> obj;
};
