/*
 * Records log lines in one shared instance and echoes them to standard error unless muted. The
 * free functions format printf-style text into a string and hand it to that instance, whose mutex
 * guards both the lines and the keys of once-only messages.
 */
#include "engine/base/Log.h"

#include <algorithm>
#include <cstdio>

namespace engine {

Log* Log::getInstance() {
    static Log instance;
    return &instance;
}

void Log::write(const std::string& line) {
    std::lock_guard<std::mutex> lock(mutex_);
    lines_.push_back(line);
    if (echo_) std::fprintf(stderr, "%s\n", line.c_str());
}

void Log::writeOnce(const std::string& key, const std::string& line) {
    {
        // The inner scope releases the mutex before `write` locks it again; it is not recursive,
        // so holding it would deadlock.
        std::lock_guard<std::mutex> lock(mutex_);
        if (!onceKeys_.insert(key).second) return;
    }
    write(line);
}

bool Log::contains(const std::string& text) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const std::string& line) { return line.find(text) != std::string::npos; });
}

// The once-only keys stay, so a cleared message is not logged again by `writeOnce` until
// `resetOnce`.
void Log::clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    lines_.clear();
}

void Log::resetOnce() {
    std::lock_guard<std::mutex> lock(mutex_);
    onceKeys_.clear();
}

std::string formatStringV(const char* format, va_list args) {
    va_list copy;
    // Measuring uses up an argument list, so it works on a copy and leaves `args` for the real
    // pass.
    va_copy(copy, args);
    int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (length <= 0) return {};
    // One extra byte for the terminator: "abc" measures 3, is written into 4 and trimmed back to
    // 3.
    std::string text(static_cast<size_t>(length) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), format, args);
    text.resize(static_cast<size_t>(length));
    return text;
}

std::string formatString(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = formatStringV(format, args);
    va_end(args);
    return text;
}

void log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = formatStringV(format, args);
    va_end(args);
    Log::getInstance()->write(text);
}

void logOnce(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = formatStringV(format, args);
    va_end(args);
    // The formatted text is its own key, so the same format with another file name is still
    // logged.
    Log::getInstance()->writeOnce(text, text);
}

}  // namespace engine
