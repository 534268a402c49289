// The engine log. Every line goes to standard error (unless muted) and to an
// in-memory record that tests and the headless driver read back. Writing is
// safe from any thread; reading the lines is for the main thread.
#pragma once

#include <cstdarg>
#include <mutex>
#include <string>
#include <unordered_set>
#include <vector>

namespace engine {

class Log {
public:
    static Log* getInstance();

    /// Appends one line (no trailing newline needed).
    void write(const std::string& line);
    /// Appends the line only the first time this exact key is seen, so a
    /// missing file read every frame is reported once.
    void writeOnce(const std::string& key, const std::string& line);

    const std::vector<std::string>& lines() const { return lines_; }
    /// True when some line contains the text.
    bool contains(const std::string& text) const;
    void clear();
    /// Forgets the keys of `writeOnce` so they report again (tests).
    void resetOnce();
    /// When false, lines are only recorded, not printed.
    void setEcho(bool echo) { echo_ = echo; }
    bool isEcho() const { return echo_; }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
    std::unordered_set<std::string> onceKeys_;
    bool echo_ = true;
};

/// printf-style line into the engine log.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
/// printf-style line logged once per distinct formatted text.
void logOnce(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string formatString(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string formatStringV(const char* format, va_list args);

}  // namespace engine
