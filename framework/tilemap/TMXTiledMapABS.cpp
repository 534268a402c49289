/*
 * Reads a map file a second time, apart from the loading in initWithTMXFile, to collect its image
 * layers. readImageLayers parses the text, and walk turns the tree into startElement and
 * endElement calls in document order. These fill imageLayers_, with inImageLayer_ telling whether
 * an image element belongs to an image layer. getImageLayer repeats the reading on each call and
 * builds a new node of sprites from the result.
 */
#include "framework/tilemap/TMXTiledMapABS.h"

#include <pugixml.hpp>

#include <cstdlib>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/sprite/Sprite.h"

namespace {

int toInt(const TMXTiledMapABS::Attributes& attributes, const char* key) {
    auto it = attributes.find(key);
    // A missing key gives 0, as does text without a leading number; a fraction is cut off, so 12.7
    // gives 12.
    return it == attributes.end() ? 0 : std::atoi(it->second.c_str());
}

// Walks the document without recursion (a hostile file may nest elements
// thousands deep); elements deeper than `kMaxDepth` are skipped, logged once.
void walk(TMXTiledMapABS& reader, const pugi::xml_node& root, const std::string& file) {
    int depth = 0;  // of `node` below `root`: 0 for the root's children
    pugi::xml_node node = root.first_child();
    while (node) {
        if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata) {
            reader.textHandler(node.value());
        } else if (node.type() == pugi::node_element && depth >= TMXTiledMapABS::kMaxDepth) {
            engine::logOnce("TMXTiledMapABS: %s nests elements deeper than %d; the deeper ones are skipped",
                            file.c_str(), TMXTiledMapABS::kMaxDepth);
        } else if (node.type() == pugi::node_element) {
            TMXTiledMapABS::Attributes attributes;
            for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute()) {
                attributes[a.name()] = a.value();
            }
            reader.startElement(node.name(), attributes);
            if (node.first_child()) {
                node = node.first_child();
                ++depth;
                continue;
            }
            // Reached only by elements without children; the others are closed on the way up.
            reader.endElement(node.name());
        }
        // Up to the nearest ancestor with a next sibling, closing each one.
        while (!node.next_sibling()) {
            node = node.parent();
            // Going up from the root's children gives -1, which ends the walk before the root is
            // closed, as it was never opened. For an image in an imagelayer in a map the depths
            // are 2, 1 and 0; after the image, the loop closes the imagelayer, then the map, and
            // then returns.
            if (--depth < 0) return;
            reader.endElement(node.name());
        }
        node = node.next_sibling();
    }
}

}  // namespace

TMXTiledMapABS* TMXTiledMapABS::create(const std::string& file) {
    auto* map = new TMXTiledMapABS();
    map->mapFile_ = file;
    if (!map->init() || !map->initWithTMXFile(file)) {
        engine::log("TMXTiledMapABS: cannot load %s", file.c_str());
        // A plain delete is right here because the map joins the autorelease pool only after
        // loading succeeds.
        delete map;
        return nullptr;
    }
    map->autorelease();
    return map;
}

TMXTiledMapABS::~TMXTiledMapABS() { clearImageLayers(); }

void TMXTiledMapABS::clearImageLayers() {
    // Gives up the reference each info got from new in startElement.
    for (TMXTiledMapABSImageLayerInfo* info : imageLayers_) info->release();
    imageLayers_.clear();
    inImageLayer_ = false;
}

bool TMXTiledMapABS::readImageLayers() {
    clearImageLayers();
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string fullPath = files->fullPathForFilename(mapFile_);
    const size_t slash = fullPath.rfind('/');
    // Keeps the slash, so maps/a.tmx gives maps/ and an image's source can be appended directly.
    folder_ = slash == std::string::npos ? std::string() : fullPath.substr(0, slash + 1);
    const std::string text = files->getStringFromFile(mapFile_);
    pugi::xml_document doc;
    // The whole text is parsed before the walk, so a failure leaves the list empty, not half
    // filled.
    if (text.empty() || !doc.load_buffer(text.data(), text.size())) {
        engine::logOnce("TMXTiledMapABS: cannot read image layers of %s", mapFile_.c_str());
        return false;
    }
    walk(*this, doc, mapFile_);
    return true;
}

engine::Node* TMXTiledMapABS::getImageLayer() {
    // The result is not needed: after a failed read the list is empty and the caller gets a node
    // without children, not null.
    readImageLayers();
    engine::Node* node = engine::Node::create();
    for (TMXTiledMapABSImageLayerInfo* info : imageLayers_) {
        // Covers an image layer with no image element as well as an image without a source.
        if (info->source.empty()) continue;
        engine::Sprite* sprite = engine::Sprite::create(info->source);
        const engine::Size size = sprite->getContentSize();
        // Half the size turns a corner offset into a centre: offset 100 with width 64 gives 132.
        sprite->setPosition(info->offsetX + size.width / 2, info->offsetY + size.height / 2);
        node->addChild(sprite);
    }
    return node;
}

void TMXTiledMapABS::startElement(const std::string& name, const Attributes& attributes) {
    if (name == "imagelayer") {
        auto* info = new TMXTiledMapABSImageLayerInfo();
        info->offsetX = toInt(attributes, "offsetx");
        info->offsetY = toInt(attributes, "offsety");
        imageLayers_.push_back(info);
        inImageLayer_ = true;
    } else if (name == "image" && inImageLayer_ && !imageLayers_.empty()) {
        // Fills the layer opened last; a second image in the same layer overwrites the first.
        TMXTiledMapABSImageLayerInfo* info = imageLayers_.back();
        auto it = attributes.find("source");
        info->source = it == attributes.end() ? std::string() : folder_ + it->second;
        info->width = toInt(attributes, "width");
        info->height = toInt(attributes, "height");
    }
}

void TMXTiledMapABS::endElement(const std::string& name) {
    // From here on, images of other elements, such as tilesets, are ignored again.
    if (name == "imagelayer") inImageLayer_ = false;
}

void TMXTiledMapABS::textHandler(const std::string&) {}
