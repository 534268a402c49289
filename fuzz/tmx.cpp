// Fuzzes the tile-map loader with map text: parsing, layer data decoding
// and object reading must survive any input.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/tilemap/TMXTiledMap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Log* log = engine::Log::getInstance();
    log->setEcho(false);
    std::string text(reinterpret_cast<const char*>(data), size);
    engine::TMXTiledMap* map = engine::TMXTiledMap::createWithXML(text, "");
    // Text that yields no map skips the reading but still reaches the cleanup at the end.
    if (map) {
        uint64_t sum = 0;
        for (engine::Node* child : map->getChildren()) {
            // Children that are not tile layers are passed over.
            auto* layer = dynamic_cast<engine::TMXLayer*>(child);
            if (!layer) continue;
            int columns = static_cast<int>(layer->getLayerSize().width);
            int rows = static_cast<int>(layer->getLayerSize().height);
            // Each cell is read and added to the sum, so the lookups have a use.
            for (int row = 0; row < rows; ++row)
                for (int column = 0; column < columns; ++column) sum += layer->getTileGIDAt(column, row);
            // Runs even when the loops above had no cells, so a layer with zero columns or rows is
            // also asked for cell (0, 0).
            sum += layer->getTileSet()->getRectForGID(layer->getTileGIDAt(0, 0)).size.width > 0;
            layer->removeTileAt(0, 0);
        }
        for (const engine::TMXObjectGroup& group : map->getObjectGroups()) {
            for (const engine::Value& object : group.getObjects()) {
                const engine::ValueMap& values = object.asValueMap();
                sum += static_cast<uint64_t>(values.size());
                // Only some objects carry a point list, so its absence is normal.
                auto points = values.find("points");
                if (points != values.end()) sum += points->second.asValueVector().size();
            }
        }
        (void)sum;
    }
    // Drains autoreleased objects after the last use of the map, so they do not pile up from one
    // input to the next.
    engine::AutoreleasePool::getInstance()->clear();
    log->clear();
    log->resetOnce();
    return 0;
}
