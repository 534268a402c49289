/*
 * Turns XML property lists into a tree of Value objects and reads numbers out of geometry text.
 * readFile resolves and loads a file and hands its text to parse, which passes the first element
 * under plist to readNode. readNode converts plain elements itself and goes through readDict and
 * readArray for nested ones, which call it back with the depth raised by one. Nesting too deep
 * fails the whole parse, so a caller gets no partial tree.
 */
#include "engine/base/Plist.h"

#include <pugixml.hpp>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace engine {

namespace {

// Deeper nesting than this is refused: no packer writes it, and a hostile
// file must not exhaust the stack.
constexpr int kMaxDepth = 64;

// Declared early because it and the two container readers call each other.
bool readNode(const pugi::xml_node& node, int depth, Value* out);

// Pairs each key with the element that follows it. On failure `out` is left untouched.
bool readDict(const pugi::xml_node& node, int depth, Value* out) {
    ValueMap map;
    std::string key;
    bool haveKey = false;
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element) continue;
        if (std::strcmp(child.name(), "key") == 0) {
            // Of two keys in a row, the later one replaces the first.
            key = child.text().get();
            haveKey = true;
            continue;
        }
        if (!haveKey) continue;  // a value without a key is dropped
        Value value;
        if (!readNode(child, depth + 1, &value)) return false;
        // A repeated key keeps its last value.
        map[key] = std::move(value);
        // The key is used up: key a followed by the integers 1 and 2 stores a = 1 and drops the 2.
        haveKey = false;
    }
    *out = Value(std::move(map));
    return true;
}

bool readArray(const pugi::xml_node& node, int depth, Value* out) {
    ValueVector vector;
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        // Stray text between elements would otherwise become an entry of its own.
        if (child.type() != pugi::node_element) continue;
        Value value;
        if (!readNode(child, depth + 1, &value)) return false;
        vector.push_back(std::move(value));
    }
    *out = Value(std::move(vector));
    return true;
}

bool readNode(const pugi::xml_node& node, int depth, Value* out) {
    // The root has depth 0, so depth 64 still reads and 65 fails, before any further recursion.
    if (depth > kMaxDepth) return false;
    const char* name = node.name();
    if (std::strcmp(name, "dict") == 0) return readDict(node, depth, out);
    if (std::strcmp(name, "array") == 0) return readArray(node, depth, out);
    // The name alone decides a boolean. Numbers are read from the start of their text, so text
    // without digits gives 0.
    if (std::strcmp(name, "true") == 0) {
        *out = Value(true);
    } else if (std::strcmp(name, "false") == 0) {
        *out = Value(false);
    } else if (std::strcmp(name, "integer") == 0) {
        *out = Value(static_cast<int>(std::strtol(node.text().get(), nullptr, 10)));
    } else if (std::strcmp(name, "real") == 0) {
        *out = Value(std::strtod(node.text().get(), nullptr));
    } else {
        // string, date, data and unknown elements keep their text
        *out = Value(std::string(node.text().get()));
    }
    return true;
}

// The numbers of a "{...}" text in order, braces and commas skipped.
std::vector<float> numbersOf(const std::string& text) {
    // "{{1,2},{3,4}}" gives 1, 2, 3, 4: the nesting is lost and only the order counts.
    std::vector<float> numbers;
    const char* p = text.c_str();
    while (*p) {
        if (*p == '-' || *p == '+' || *p == '.' || (*p >= '0' && *p <= '9')) {
            char* end = nullptr;
            float v = std::strtof(p, &end);
            // A lone sign or dot converts nothing and leaves `end` at `p`; without the step
            // forward the loop would not end.
            if (end == p) {
                ++p;
                continue;
            }
            numbers.push_back(v);
            p = end;
        } else {
            ++p;
        }
    }
    return numbers;
}

// Lets a short text leave the rest at 0: "{1,2}" read as a rectangle has origin (1, 2) and no
// size.
float numberAt(const std::vector<float>& numbers, size_t i) { return i < numbers.size() ? numbers[i] : 0.0f; }

}  // namespace

Value Plist::parse(const std::string& text, const std::string& what) {
    pugi::xml_document doc;
    pugi::xml_parse_result result = doc.load_buffer(text.data(), text.size());
    if (!result) {
        logOnce("Plist: malformed property list %s: %s", what.c_str(), result.description());
        return Value();
    }
    pugi::xml_node root = doc.child("plist");
    if (!root) {
        logOnce("Plist: %s is not a property list", what.c_str());
        return Value();
    }
    // The loop returns on the first element it meets; later siblings are ignored.
    for (pugi::xml_node child = root.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element) continue;
        Value value;
        if (!readNode(child, 0, &value)) {
            logOnce("Plist: property list %s nests too deep", what.c_str());
            return Value();
        }
        return value;
    }
    logOnce("Plist: property list %s is empty", what.c_str());
    return Value();
}

ValueMap Plist::readFile(const std::string& filename) {
    FileUtils* files = FileUtils::getInstance();
    std::string path = files->fullPathForFilename(filename);
    if (path.empty()) {
        logOnce("Plist: missing property list \"%s\"", filename.c_str());
        return ValueMap();
    }
    Value root = parse(files->getStringFromFile(path), filename);
    if (root.getType() != Value::Type::MAP) {
        // parse has already logged a null root, so only another type, such as an array, is
        // reported here.
        if (!root.isNull()) logOnce("Plist: %s does not hold a dictionary", filename.c_str());
        return ValueMap();
    }
    return root.asValueMap();
}

Vec2 Plist::pointFromString(const std::string& text) {
    std::vector<float> n = numbersOf(text);
    return Vec2(numberAt(n, 0), numberAt(n, 1));
}

Size Plist::sizeFromString(const std::string& text) {
    std::vector<float> n = numbersOf(text);
    return Size(numberAt(n, 0), numberAt(n, 1));
}

Rect Plist::rectFromString(const std::string& text) {
    std::vector<float> n = numbersOf(text);
    return Rect(numberAt(n, 0), numberAt(n, 1), numberAt(n, 2), numberAt(n, 3));
}

}  // namespace engine
