/*
 * Asks a server for today's date and keeps the answer only when it is a real calendar day. `start`
 * builds the request and hands it to the HTTP client, which later calls `onResponse`; that filters
 * by status, size and `isDateText` before it writes the setting. The caller of `start` learns only
 * whether a request was sent, not how it ended.
 */
#include "Classes/app/DateRequest.h"

#include <vector>

#include "Classes/app/Settings.h"
#include "Classes/app/Util.h"
#include "engine/base/Log.h"
#include "engine/network/HttpClient.h"
#include "engine/network/HttpRequest.h"
#include "engine/network/HttpResponse.h"

namespace {

bool isDigits(const std::string& text, size_t minLength, size_t maxLength) {
    if (text.size() < minLength || text.size() > maxLength) return false;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

int daysInMonth(int year, int month) {
    // `month` indexes the table, so it must already be 1 to 12. Century years are leap only when
    // divisible by 400: February has 29 days in 2000 but 28 in 1900.
    static const int DAYS[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : DAYS[month - 1];
}

bool isHostChar(char c) {
    // Colon and brackets admit a port or an IPv6 literal. A slash, "?" or "@" is refused, so the
    // host text cannot alter the path that `buildUrl` appends.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' ||
           c == ':' || c == '[' || c == ']';
}

}  // namespace

std::string DateRequest::buildUrl(const std::string& host) {
    if (host.empty()) return {};
    for (char c : host) {
        if (!isHostChar(c)) return {};
    }
    return "https://" + host + DATE_PATH;
}

engine::HttpRequest* DateRequest::makeRequest(const std::string& host) {
    const std::string url = buildUrl(host);
    if (url.empty()) return nullptr;
    auto* request = new engine::HttpRequest();
    request->setRequestType(engine::HttpRequest::Type::GET);
    request->setUrl(url);
    request->setTag(TAG);
    // A longer body is no date: the transfer stops instead of taking it all in.
    request->setMaxResponseBytes(MAX_BODY);
    request->setResponseCallback(&DateRequest::onResponse);
    return request;
}

bool DateRequest::start() {
    engine::HttpRequest* request = makeRequest(Settings::dateHost);
    if (request == nullptr) {
        // An empty host means no request is wanted and stays silent; only a host that was set but
        // refused is logged.
        if (!Settings::dateHost.empty())
            engine::logOnce("date request: unusable host \"%s\"", Settings::dateHost.c_str());
        return false;
    }
    engine::HttpClient::getInstance()->send(request);
    // The client keeps the request until it answers.
    request->release();
    return true;
}

void DateRequest::onResponse(engine::HttpClient*, engine::HttpResponse* response) {
    if (!response || !response->isSucceed() || response->getResponseCode() != 200) return;
    const std::vector<char>& bytes = response->getResponseDataBytes();
    if (bytes.size() > MAX_BODY) return;
    const std::string date = Util::trim(std::string(bytes.begin(), bytes.end()));
    if (!isDateText(date)) {
        engine::logOnce("date request: ignored an answer that is not a date");
        return;
    }
    Settings::now = date;
}

bool DateRequest::isDateText(const std::string& text) {
    const std::vector<std::string> parts = Util::split(text, "/");
    // split drops empty pieces, so "2026//1" would pass as two: count the slashes too.
    size_t slashes = 0;
    for (char c : text) slashes += c == '/';
    // The part count is tested first: an empty text yields no parts, so front() and back() are not
    // reached for it.
    if (parts.size() != 3 || slashes != 2 || text.front() == '/' || text.back() == '/') return false;
    // Digits only, at most four, so the parsing below meets no sign, blank or overflow.
    if (!isDigits(parts[0], 4, 4) || !isDigits(parts[1], 1, 2) || !isDigits(parts[2], 1, 2)) return false;
    const int year = Util::parseInt(parts[0]);
    const int month = Util::parseInt(parts[1]);
    const int day = Util::parseInt(parts[2]);
    // The month range must be tested before `daysInMonth` runs. "2023/2/29" fails here, since 29
    // exceeds 28.
    return year >= 1 && month >= 1 && month <= 12 && day >= 1 && day <= daysInMonth(year, month);
}
