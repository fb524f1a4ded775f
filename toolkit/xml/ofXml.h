#pragma once
// An XML document kept in memory with a current node, over Poco's DOM. The panel keeps
// one for the whole run and writes its parameter group into it, or reads it back.

#include <string>

#include <Poco/AutoPtr.h>
#include <Poco/DOM/Document.h>
#include <Poco/DOM/Node.h>

#include "ofParameter.h"

class ofXml {
public:
    ofXml();
    ~ofXml();
    ofXml(const ofXml&) = delete;
    ofXml& operator=(const ofXml&) = delete;

    // Reads and parses the file (a relative path resolves in the data folder). A missing
    // file leaves the held document as it was; a parse error leaves an empty one.
    bool load(const std::string& path);
    // Writes toString() to the file, creating the folder when it is missing; false, with
    // an error line naming the file and the reason, when the file is left unwritten.
    bool save(const std::string& path) const;
    // Poco's pretty-printed form: tabs, line feeds, no declaration.
    std::string toString() const;

    // Writes the group's values into the held document.
    void serialize(const ofAbstractParameter& parameter);
    // Sets the group's values from the held document, through their setters. A value
    // that a parameter holds to its range gives a warning naming the element.
    void deserialize(ofAbstractParameter& parameter);

private:
    Poco::AutoPtr<Poco::XML::Document> document;
    Poco::XML::Node* element = nullptr;  // the current node; null when there is none
};
