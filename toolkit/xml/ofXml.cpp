#include "ofXml.h"

#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include <Poco/DOM/DOMParser.h>
#include <Poco/DOM/DOMWriter.h>
#include <Poco/DOM/Element.h>
#include <Poco/DOM/Text.h>
#include <Poco/Exception.h>
#include <Poco/SAX/SAXException.h>
#include <Poco/SAX/XMLReader.h>
#include <Poco/XML/XMLWriter.h>

#include "ofFileUtils.h"
#include "ofLog.h"

namespace fs = std::filesystem;
using Poco::XML::Element;
using Poco::XML::Node;

namespace {

const char* const kModule = "ofXml";

// The first child element of `parent` with this name, or null.
Element* childElement(Node* parent, const std::string& name) {
    for (Node* child = parent->firstChild(); child; child = child->nextSibling())
        if (child->nodeType() == Node::ELEMENT_NODE && child->nodeName() == name) return static_cast<Element*>(child);
    return nullptr;
}

// Only an element whose first child is text, or which has no child, takes the value;
// anything else there (an element, a comment) is kept as it is.
void setElementText(Element* element, const std::string& text) {
    Poco::XML::Document* document = element->ownerDocument();
    Node* first = element->firstChild();
    if (!first) {
        Poco::AutoPtr<Poco::XML::Text> node = document->createTextNode(text);
        element->appendChild(node);
    } else if (first->nodeType() == Node::TEXT_NODE) {
        Poco::AutoPtr<Poco::XML::Text> node = document->createTextNode(text);
        element->replaceChild(node, first);
    }
}

}  // namespace

ofXml::ofXml() : document(new Poco::XML::Document) {}

ofXml::~ofXml() = default;

bool ofXml::load(const std::string& path) {
    fs::path full = ofToDataPath(path);
    std::error_code error;
    std::ifstream in;
    if (fs::is_regular_file(full, error)) in.open(full, std::ios::binary);
    if (!in.is_open()) {
        ofLogError(kModule) << "couldn't load, \"" << fs::path(path).filename().string() << "\" not found";
        return false;
    }
    std::ostringstream bytes;
    bytes << in.rdbuf();
    std::string text = bytes.str();

    element = nullptr;
    document = new Poco::XML::Document;
    std::string failure;
    try {
        Poco::XML::DOMParser parser;
        // Whitespace between tags is kept, so that a save writes the file's own layout back.
        parser.setFeature(Poco::XML::DOMParser::FEATURE_FILTER_WHITESPACE, false);
        parser.setFeature(Poco::XML::XMLReader::FEATURE_NAMESPACES, true);
        // External entities stay off (the parser's default): the file can't pull in others.
        Poco::AutoPtr<Poco::XML::Document> parsed = parser.parseString(text);
        document = parsed;
        element = document->firstChild();
        return true;
    } catch (const Poco::XML::SAXParseException& e) {
        failure = e.message();
    } catch (const Poco::Exception& e) {
        failure = e.message().empty() ? e.displayText() : e.message();
    } catch (const std::exception& e) {
        failure = e.what();
    }
    document = new Poco::XML::Document;
    element = nullptr;
    ofLogError(kModule) << "parse error: " << failure;
    return false;
}

bool ofXml::save(const std::string& path) const {
    fs::path full = ofToDataPath(path);
    std::error_code error;
    if (full.has_parent_path() && !fs::exists(full.parent_path(), error))
        fs::create_directories(full.parent_path(), error);
    std::string text = toString();
    // Written aside and renamed over the earlier file only when whole: a failed write
    // (a full disk) leaves the user's settings readable. A file left unwritten, read-only
    // or not, is told in one line.
    of::priv::FileReplacement replacement(full);
    const int fd = replacement.descriptor();
    if (fd < 0) {
        replacement.reportFailure(kModule, replacement.openError());
        return false;
    }
    int writeError = 0;
    for (size_t done = 0; done < text.size();) {
        ssize_t written = ::write(fd, text.data() + done, text.size() - done);
        if (written < 0 && errno == EINTR) continue;
        if (written < 0) {
            writeError = errno;
            break;
        }
        done += size_t(written);
    }
    if (int error = replacement.commit(writeError)) {
        replacement.reportFailure(kModule, error);
        return false;
    }
    return true;
}

std::string ofXml::toString() const {
    std::ostringstream out;
    try {
        Poco::XML::DOMWriter writer;
        writer.setOptions(Poco::XML::XMLWriter::PRETTY_PRINT);
        writer.setNewLine("\n");
        writer.setIndent("\t");
        writer.writeNode(out, document);
    } catch (const std::exception&) {
        // Only a document without a root element fails to write; it has no text.
        return {};
    }
    return out.str();
}

void ofXml::serialize(const ofAbstractParameter& parameter) {
    const std::string name = parameter.getEscapedName();
    try {
        // A first node that can't hold elements (a comment or a processing instruction
        // before the root) gives way to the root element, as for any other file.
        if (element && element->nodeType() != Node::ELEMENT_NODE && element->nodeType() != Node::DOCUMENT_NODE) {
            Element* root = document->documentElement();
            element = root ? static_cast<Node*>(root) : static_cast<Node*>(document.get());
        }
        if (!element || !childElement(element, name)) {
            ofLogVerbose(kModule) << "creating group " << name;
            Poco::AutoPtr<Element> created = document->createElement(name);
            if (!element) {
                document->appendChild(created);
                element = created;
            } else {
                element->appendChild(created);
            }
        }
        ofLogVerbose(kModule) << "group " << name;
        Node* group = element;
        if (!(element == document->documentElement() && element->nodeName() == name))
            group = childElement(element, name);

        if (parameter.isGroup()) {
            const auto& parameters = static_cast<const ofParameterGroup&>(parameter);
            for (const auto& child : parameters) {
                if (child->isGroup()) continue;  // the panel's group holds no groups
                const std::string childName = child->getEscapedName();
                const std::string text = child->toString();
                Element* tag = childElement(group, childName);
                if (!tag) {
                    ofLogVerbose(kModule) << "creating tag " << childName;
                    Poco::AutoPtr<Element> created = document->createElement(childName);
                    group->appendChild(created);
                    tag = created;
                }
                ofLogVerbose(kModule) << "setting tag " << childName << ": " << text;
                setElementText(tag, text);
            }
        }

        element = group->parentNode();
        ofLogVerbose(kModule) << "end group " << name;
    } catch (const std::exception&) {
        // The DOM refuses only structures it can't hold; the document stays as it was
        // up to that point.
    }
}

void ofXml::deserialize(ofAbstractParameter& parameter) {
    const std::string name = parameter.getEscapedName();
    if (!element) {
        element = document->documentElement();
        if (!element) {
            ofLogWarning(kModule) << "setTo(): empty document";
            return;
        }
    }
    Node* group = element;
    if (!(element == document->documentElement() && element->nodeName() == name)) {
        group = childElement(element, name);
        if (!group) {
            ofLogWarning(kModule) << "setCurrentElement(): passed invalid path \"" << name << "\"";
            return;
        }
    }
    element = group;

    if (parameter.isGroup()) {
        auto& parameters = static_cast<ofParameterGroup&>(parameter);
        for (const auto& child : parameters) {
            if (child->isGroup()) continue;
            const std::string childName = child->getEscapedName();
            Element* tag = childElement(group, childName);
            if (!tag) continue;
            const std::string text = tag->innerText();
            child->fromLoadedString(
                text, [&](const std::string& outside) { ofLogWarning(kModule) << childName << ": " << outside; });
        }
    }

    element = group->parentNode();
}
