// The textures by name. `addImage` reads the picture's pixel size from its
// PNG header once and keeps the texture until it is removed. A missing or
// unreadable picture, or one larger than PictureSize takes, is logged once
// and gets a PLACEHOLDER_PIXELS-square placeholder, so a caller never gets
// null.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Texture2D;

class TextureCache {
public:
    static TextureCache* getInstance();
    /// Drops every texture and the instance (tests, shutdown).
    static void destroyInstance();

    /// The texture of the picture `file` (a name resolved through the file
    /// utilities, or a full path); never null.
    Texture2D* addImage(const std::string& file);
    /// A texture for a picture that is not a file of its own (one embedded
    /// in another file), of the given pixel size, kept under `key`; the
    /// texture already kept under `key` when there is one.
    Texture2D* addDecodedImage(const std::string& key, int pixelsWide, int pixelsHigh);
    /// The texture already loaded under `key`, or null.
    Texture2D* getTextureForKey(const std::string& key) const;
    void removeTexture(Texture2D* texture);
    void removeTextureForKey(const std::string& key);
    /// Drops the textures nothing else holds.
    void removeUnusedTextures();
    void removeAllTextures();
    size_t getTextureCount() const { return textures_.size(); }

    /// Pixel size from the PNG header of the bytes, however large; false
    /// when they are not a readable PNG.
    static bool readPngSize(const std::vector<unsigned char>& data, int* width, int* height);

    ~TextureCache();

private:
    TextureCache() = default;

    std::unordered_map<std::string, Texture2D*> textures_;
};

}  // namespace engine
