/*
 * Turns a parameter name into an element name for the settings file by replacing each listed
 * character with "_". For example, "a b.c" becomes "a_b_c".
 */
#include "ofParameter.h"

std::string ofEscapeParameterName(const std::string& name) {
    static const char kEscaped[] = {' ', '<', '>', '{', '}', '[', ']', ',', '(', ')', '/', '\\', '.'};
    std::string escaped = name;
    // Each listed character scans the whole name once.
    for (char c : kEscaped)
        for (char& e : escaped)
            if (e == c) e = '_';
    return escaped;
}

std::string ofAbstractParameter::getEscapedName() const {
    std::string name = getName();
    // The settings file calls a nameless group "group".
    if (name.empty() && isGroup()) return "group";
    return ofEscapeParameterName(name);
}
