/*
 * Feeds hand-made server answers straight to the response handler and checks which of them end up
 * in Settings::now, without any network. The accepted form is a real calendar date as
 * year/month/day, with blanks around it allowed; everything else has to leave the setting empty.
 * The remaining tests cover the way to the server: turning a host into an address, building the
 * request with its size limit, and refusing to start without a usable host. Settings is shared
 * static state, so the tests that touch it put the defaults back.
 */
#include "Classes/app/DateRequest.h"

#include <gtest/gtest.h>

#include "Classes/app/Settings.h"
#include "engine/network/HttpRequest.h"
#include "engine/network/HttpResponse.h"

namespace {

// One answer and the setting it must lead to. An empty now means that the answer has to be
// ignored.
struct AnswerCase {
    const char* label;
    bool arrived;
    long code;
    std::string body;
    const char* now;
};

class DateAnswerTest : public ::testing::TestWithParam<AnswerCase> {
protected:
    // A date accepted in one row would otherwise still be there in the next and fail a row that
    // expects none.
    void SetUp() override { Settings::restoreDefaults(); }
    void TearDown() override { Settings::restoreDefaults(); }
};

}  // namespace

TEST_P(DateAnswerTest, OnlyA200DateBecomesNow) {
    const AnswerCase& row = GetParam();
    auto* request = new engine::HttpRequest();
    auto* response = new engine::HttpResponse(request);
    response->setSucceed(row.arrived);
    response->setResponseCode(row.code);
    // The bytes are copied without a closing zero, so the handler has to go by the length of the
    // data.
    response->setResponseData(std::vector<char>(row.body.begin(), row.body.end()));
    DateRequest::onResponse(nullptr, response);
    EXPECT_EQ(Settings::now, row.now) << row.label;
    response->release();
    request->release();
}

// The size rows sit on both sides of the 64 byte limit: 54 blanks and a date of 10 characters make
// exactly 64 and pass, while 100 blanks make 110 and are refused. For leap years, 2100 divides by
// 100 but not by 400 and has no 29 February, whereas 2000 has one.
INSTANTIATE_TEST_SUITE_P(
    Answers, DateAnswerTest,
    ::testing::Values(AnswerCase{"date with line feed", true, 200, "2026/12/26\n", "2026/12/26"},
                      AnswerCase{"short month and day", true, 200, "  2026/1/5 ", "2026/1/5"},
                      AnswerCase{"not found", true, 404, "2026/12/26", ""},
                      AnswerCase{"no answer", false, 0, "", ""},
                      AnswerCase{"blanks only", true, 200, " \r\n\t", ""},
                      AnswerCase{"html page", true, 200, "<html>2026/12/26</html>", ""},
                      AnswerCase{"dashes", true, 200, "2026-12-26", ""},
                      AnswerCase{"month 13", true, 200, "2026/13/01", ""},
                      AnswerCase{"day 0", true, 200, "2026/12/0", ""},
                      AnswerCase{"empty piece", true, 200, "2026//26", ""},
                      AnswerCase{"extra piece", true, 200, "2026/12/26/1", ""},
                      AnswerCase{"long body", true, 200, std::string(100, ' ') + "2026/12/26", ""},
                      AnswerCase{"sign", true, 200, "2026/+1/26", ""},
                      AnswerCase{"31 February", true, 200, "2026/2/31", ""},
                      AnswerCase{"31 April", true, 200, "2026/4/31", ""},
                      AnswerCase{"29 February, common year", true, 200, "2026/2/29", ""},
                      AnswerCase{"29 February, leap year", true, 200, "2028/2/29", "2028/2/29"},
                      AnswerCase{"29 February, century", true, 200, "2100/2/29", ""},
                      AnswerCase{"29 February, 400th year", true, 200, "2000/02/29", "2000/02/29"},
                      AnswerCase{"year 0", true, 200, "0000/1/1", ""},
                      AnswerCase{"last day of the year", true, 200, "2026/12/31", "2026/12/31"},
                      AnswerCase{"64 bytes", true, 200, std::string(54, ' ') + "2026/12/26", "2026/12/26"}));

TEST(DateRequestTest, UrlNeedsAUsableHost) {
    EXPECT_EQ(DateRequest::buildUrl("dates.example.org"), "https://dates.example.org/murvel2/date.php");
    EXPECT_EQ(DateRequest::buildUrl("127.0.0.1:8443"), "https://127.0.0.1:8443/murvel2/date.php");
    for (const char* bad : {"", "a b", "x/y", "host?q", "host#", "user@host"}) {
        EXPECT_EQ(DateRequest::buildUrl(bad), "") << bad;
    }
}

TEST(DateRequestTest, TheRequestStopsReadingPastTheLongestDate) {
    engine::HttpRequest* request = DateRequest::makeRequest("dates.example.org");
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->getUrl(), "https://dates.example.org/murvel2/date.php");
    EXPECT_EQ(request->getMaxResponseBytes(), DateRequest::MAX_BODY);
    // The check above compares two uses of the same constant, so the number itself is pinned here.
    EXPECT_EQ(DateRequest::MAX_BODY, 64u);
    // The caller owns the request it gets and has to release it; a refused host gives null, with
    // nothing to release.
    request->release();
    EXPECT_EQ(DateRequest::makeRequest("a b"), nullptr);
}

TEST(DateRequestTest, NoRequestWithoutAHost) {
    Settings::restoreDefaults();
    EXPECT_FALSE(DateRequest::start());
    Settings::dateHost = "bad host";
    EXPECT_FALSE(DateRequest::start());
    Settings::restoreDefaults();
}
