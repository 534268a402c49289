// The one date request of a run: a GET of DATE_PATH on the game's own
// server (host `Settings::dateHost`; no request while it is empty). A 200
// answer whose trimmed body is a date "year/month/day" becomes
// `Settings::now`; every other outcome leaves it as it was. The answer is
// handled on the main thread.
#pragma once

#include <string>

namespace engine {
class HttpClient;
class HttpRequest;
class HttpResponse;
}  // namespace engine

class DateRequest {
public:
    static constexpr const char* DATE_PATH = "/murvel2/date.php";
    static constexpr const char* TAG = "date";
    /// Longest body read as a date, blanks included (bytes).
    static constexpr size_t MAX_BODY = 64;

    /// Sends the request; false (nothing sent) without a usable host.
    static bool start();
    /// The request `start` sends (count 1, the caller's): a GET of the URL
    /// that stops reading past MAX_BODY bytes. Null without a usable host.
    static engine::HttpRequest* makeRequest(const std::string& host);
    /// "https://" + host + DATE_PATH, or empty when the host is empty or
    /// holds characters no host name has.
    static std::string buildUrl(const std::string& host);
    /// The response handler: stores the date of a 200 answer.
    static void onResponse(engine::HttpClient* client, engine::HttpResponse* response);
    /// True for "Y/M/D" naming a day of the calendar: a year of 4 digits
    /// from 0001, a month of 1 to 12 and a day that month has (29 February
    /// only in leap years), month and day written with one or two digits.
    static bool isDateText(const std::string& text);
};
