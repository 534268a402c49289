/*
 * Keeps one texture per key and hands out the same pointer on every later request. `addImage`
 * resolves the file, reads only its PNG header through libpng and stores either the real size or a
 * small placeholder, so a caller gets a texture even for a bad file. The map owns one reference to
 * each entry, which every removal path releases; returned pointers are borrowed.
 */
#include "engine/render/TextureCache.h"

#include <png.h>

#include <csetjmp>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/PictureSize.h"
#include "engine/render/Texture2D.h"

namespace engine {

namespace {

TextureCache* instance = nullptr;

// A cursor over bytes it does not own; the buffer must outlive the libpng read.
struct MemoryReader {
    const unsigned char* data;
    size_t size;
    size_t offset;
};

void readFromMemory(png_structp png, png_bytep out, png_size_t length) {
    auto* reader = static_cast<MemoryReader*>(png_get_io_ptr(png));
    // png_error does not return: it ends in `silentError`, which jumps back to `readHeader`. The
    // copy below is therefore never reached when the data runs out.
    if (reader->offset + length > reader->size) png_error(png, "truncated");
    std::memcpy(out, reader->data + reader->offset, length);
    reader->offset += length;
}

void silentWarning(png_structp, png_const_charp) {}

// The caller logs the failure once; libpng's own report would print on
// every attempt.
[[noreturn]] void silentError(png_structp png, png_const_charp) { png_longjmp(png, 1); }

// Kept free of objects with destructors: libpng reports errors by longjmp.
bool readHeader(MemoryReader* reader, png_uint_32* width, png_uint_32* height) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, silentError, silentWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    // Must be set before the first call that can report an error, as `silentError` jumps here. The
    // read struct and info are freed on this path as well as on the normal one.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, reader, readFromMemory);
    png_read_info(png, info);
    *width = png_get_image_width(png, info);
    *height = png_get_image_height(png, info);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

}  // namespace

TextureCache* TextureCache::getInstance() {
    if (!instance) instance = new TextureCache();
    return instance;
}

void TextureCache::destroyInstance() {
    delete instance;
    // Cleared so that a later `getInstance` makes a new, empty cache instead of returning the
    // deleted one.
    instance = nullptr;
}

TextureCache::~TextureCache() { removeAllTextures(); }

bool TextureCache::readPngSize(const std::vector<unsigned char>& data, int* width, int* height) {
    // The length is tested first because the signature check reads 8 bytes.
    if (data.size() < 8 || png_sig_cmp(data.data(), 0, 8) != 0) return false;
    // Starts at offset 0, not 8: libpng has not been told that the signature was consumed and
    // reads it again itself.
    MemoryReader reader{data.data(), data.size(), 0};
    png_uint_32 w = 0, h = 0;
    if (!readHeader(&reader, &w, &h)) return false;
    // What is larger than an int is no picture; what is too large to take
    // is the caller's to say (PictureSize).
    if (w == 0 || h == 0 || w > 0x7fffffffu || h > 0x7fffffffu) return false;
    *width = static_cast<int>(w);
    *height = static_cast<int>(h);
    return true;
}

Texture2D* TextureCache::addImage(const std::string& file) {
    auto found = textures_.find(file);
    // Placeholders are found here too, so a file that was missing or refused is not tried again
    // until its entry is removed.
    if (found != textures_.end()) return found->second;

    FileUtils* files = FileUtils::getInstance();
    std::string path = file.empty() ? std::string() : files->fullPathForFilename(file);
    int width = Texture2D::PLACEHOLDER_PIXELS, height = Texture2D::PLACEHOLDER_PIXELS;
    bool placeholder = true;
    if (path.empty()) {
        logOnce("TextureCache: missing image \"%s\"", file.c_str());
    } else if (!readPngSize(files->getDataFromFile(path), &width, &height)) {
        logOnce("TextureCache: unreadable image \"%s\"", file.c_str());
        width = height = Texture2D::PLACEHOLDER_PIXELS;
        path.clear();
    } else if (std::string refused = PictureSize::refusal(width, height); !refused.empty()) {
        // Refused here, no drawing backend ever decodes it.
        logOnce("TextureCache: image \"%s\" is not loaded: %s", file.c_str(), refused.c_str());
        // By now `width` and `height` hold the refused size, so they must be set back. With the
        // path cleared too, nothing leads a drawing backend to the file.
        width = height = Texture2D::PLACEHOLDER_PIXELS;
        path.clear();
    } else {
        placeholder = false;
    }
    auto* texture = new Texture2D(file, path, width, height, placeholder);
    // The reference from `new` passes to the map; no extra one is taken for the caller.
    textures_[file] = texture;
    return texture;
}

// Registers a picture that has no file, under the same keys as `addImage`. If the key is taken,
// the existing texture is returned and the given size is ignored.
Texture2D* TextureCache::addDecodedImage(const std::string& key, int pixelsWide, int pixelsHigh) {
    auto found = textures_.find(key);
    if (found != textures_.end()) return found->second;
    auto* texture = new Texture2D(key, "", pixelsWide, pixelsHigh, false);
    textures_[key] = texture;
    return texture;
}

Texture2D* TextureCache::getTextureForKey(const std::string& key) const {
    auto found = textures_.find(key);
    return found == textures_.end() ? nullptr : found->second;
}

// Searches by pointer, since a texture may be stored under any key. One that is not in the cache
// is left alone, and its reference is not released.
void TextureCache::removeTexture(Texture2D* texture) {
    for (auto it = textures_.begin(); it != textures_.end(); ++it) {
        if (it->second == texture) {
            it->second->release();
            textures_.erase(it);
            return;
        }
    }
}

void TextureCache::removeTextureForKey(const std::string& key) {
    auto found = textures_.find(key);
    if (found == textures_.end()) return;
    found->second->release();
    textures_.erase(found);
}

void TextureCache::removeUnusedTextures() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        // A count of 1 means that only the map's own reference is left. A texture someone else
        // still holds has 2 or more and stays.
        if (it->second->getReferenceCount() == 1) {
            it->second->release();
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

// Gives up only the map's references; a texture retained elsewhere lives on, but the next request
// for its key makes a new one.
void TextureCache::removeAllTextures() {
    for (auto& entry : textures_) entry.second->release();
    textures_.clear();
}

}  // namespace engine
