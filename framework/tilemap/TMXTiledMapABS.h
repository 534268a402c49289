// The engine's tile map together with the TMX file's image layers: the file
// is read a second time for its `imagelayer` elements, and `getImageLayer`
// builds a node with one sprite per layer, in file order.
//
// Each map keeps the name of its own file, so maps made one after another
// each read their own image layers.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/tilemap/TMXTiledMap.h"
#include "framework/tilemap/TMXTiledMapABSImageLayerInfo.h"

class TMXTiledMapABS : public engine::TMXTiledMap {
public:
    using Attributes = std::map<std::string, std::string>;

    /// Deepest element nesting read for image layers; deeper elements are
    /// skipped (logged once).
    static constexpr int kMaxDepth = 64;

    /// Null (logged) when the engine cannot load the file. Autoreleased.
    static TMXTiledMapABS* create(const std::string& file);
    ~TMXTiledMapABS() override;

    /// Reads the file's image layers again and returns a new plain node
    /// (autoreleased) holding one sprite per layer, placed so that the
    /// image's lower-left corner sits at the layer's offsets (pixels).
    engine::Node* getImageLayer();

    /// The records of the last `getImageLayer`, in file order.
    const std::vector<TMXTiledMapABSImageLayerInfo*>& getImageLayerInfos() const { return imageLayers_; }
    const std::string& getMapFile() const { return mapFile_; }

    // --- reader callbacks --------------------------------------------------
    /// `imagelayer` opens a record; `image` inside one fills its source and
    /// size; other elements are ignored.
    void startElement(const std::string& name, const Attributes& attributes);
    /// `imagelayer` closes the record.
    void endElement(const std::string& name);
    /// Text is ignored.
    void textHandler(const std::string& text);

    const char* getDescription() const override { return "TMXTiledMapABS"; }

private:
    TMXTiledMapABS() = default;
    void clearImageLayers();
    /// Reads `mapFile_` through the callbacks; false when it cannot be read.
    bool readImageLayers();

    std::string mapFile_;
    std::string folder_;
    std::vector<TMXTiledMapABSImageLayerInfo*> imageLayers_;
    bool inImageLayer_ = false;
};
