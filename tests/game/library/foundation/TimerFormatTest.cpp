/*
 * Checks how a number of seconds becomes timer text in five styles, from the single largest unit
 * to a colon-separated clock. The unit letters are static state, so the fixture restores d, h, m,
 * s around each test. One table compares the styles side by side; the later tests swap the letters
 * and feed in negative, NaN and huge values.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/library/foundation/TimerFormat.h"

using ZelkoTools::TimerFormat;

namespace {
class TimerFormatTest : public ::testing::Test {
protected:
    void SetUp() override { TimerFormat::SetTimePostfixes({"d", "h", "m", "s"}); }
    // The postfix test ends with Cyrillic letters stored, and without this reset they would leak
    // into whatever runs next.
    void TearDown() override { TimerFormat::SetTimePostfixes({"d", "h", "m", "s"}); }
};

constexpr double kDay = 86400, kHour = 3600;
}  // namespace

TEST_F(TimerFormatTest, FormatsFollowTheUnitChoiceAndPadding) {
    struct Case {
        double seconds;
        const char* oneDigit;
        const char* zeroesFree;
        const char* shortTime;
        const char* longTime;
        const char* noLocale;
    };
    // Units are cut, not rounded up: 65 s is 1m in the one-digit form. For 3725 s the short forms
    // keep the two largest units, 1 h and 2 min, and the long form goes on to 5 s. Two digits is a
    // minimum width, so 123 days stay 123.
    const Case cases[] = {
        {0, "0s", "0m 0s", "00m 00s", "00h 00m 00s", "00:00"},
        {5, "5s", "0m 5s", "00m 05s", "00h 00m 05s", "00:05"},
        {59, "59s", "0m 59s", "00m 59s", "00h 00m 59s", "00:59"},
        {65, "1m", "1m 5s", "01m 05s", "00h 01m 05s", "01:05"},
        {3600, "1h", "1h 0m", "01h 00m", "01h 00m 00s", "01:00:00"},
        {3725, "1h", "1h 2m", "01h 02m", "01h 02m 05s", "01:02:05"},
        {3 * kHour + 20 * 60, "3h", "3h 20m", "03h 20m", "03h 20m 00s", "03:20:00"},
        {kDay, "1d", "1d 0h", "01d 00h", "01d 00h 00m 00s", "01:00:00:00"},
        {kDay + kHour + 61, "1d", "1d 1h", "01d 01h", "01d 01h 01m 01s", "01:01:01:01"},
        {123 * kDay, "123d", "123d 0h", "123d 00h", "123d 00h 00m 00s", "123:00:00:00"},
        // Rounded to the nearest millisecond first: 59.9996 s is a minute, 59.9994 s is not.
        {59.9996, "1m", "1m 0s", "01m 00s", "00h 01m 00s", "01:00"},
        {59.9994, "59s", "0m 59s", "00m 59s", "00h 00m 59s", "00:59"},
        {0.4, "0s", "0m 0s", "00m 00s", "00h 00m 00s", "00:00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TimerFormat::OneDigitTime(c.seconds), c.oneDigit) << c.seconds;
        EXPECT_EQ(TimerFormat::ShortTime_ZeroesFree(c.seconds), c.zeroesFree) << c.seconds;
        EXPECT_EQ(TimerFormat::ShortTime(c.seconds), c.shortTime) << c.seconds;
        EXPECT_EQ(TimerFormat::LongTime(c.seconds), c.longTime) << c.seconds;
        EXPECT_EQ(TimerFormat::TimeWithoutLocale(c.seconds), c.noLocale) << c.seconds;
    }
}

TEST_F(TimerFormatTest, PostfixesAreReplacedOnlyByFourOrMorePieces) {
    // Three pieces are too few, so the call leaves the stored letters alone; the single key below
    // is refused the same way.
    TimerFormat::SetTimePostfixes({"д", "ч", "м"});
    EXPECT_EQ(TimerFormat::LongTime(3725), "01h 02m 05s");
    TimerFormat::SetTimePostfixes({"SID_TIME_FORMAT"});
    EXPECT_EQ(TimerFormat::OneDigitTime(1), "1s");
    TimerFormat::SetTimePostfixes({"д", "ч", "м", "с"});
    EXPECT_EQ(TimerFormat::LongTime(kDay + 3725), "01д 01ч 02м 05с");
    EXPECT_EQ(TimerFormat::ShortTime_ZeroesFree(65), "1м 5с");
    // The explicit-postfix forms ignore the stored ones.
    EXPECT_EQ(TimerFormat::ShortTime(TimerFormat::FromSeconds(65), {"D", "H", "M", "S"}), "01M 05S");
    EXPECT_EQ(TimerFormat::LongTime(TimerFormat::FromSeconds(65), {"D", "H", "M", "S"}), "00H 01M 05S");
}

TEST_F(TimerFormatTest, OddInputsStillGiveText) {
    // Each unit carries its own sign, and the minus comes on top of the two padded digits.
    EXPECT_EQ(TimerFormat::LongTime(-65), "00h -01m -05s");
    EXPECT_EQ(TimerFormat::OneDigitTime(std::numeric_limits<double>::quiet_NaN()), "0s");
    // Only the presence of some text is required here, not its wording.
    EXPECT_FALSE(TimerFormat::LongTime(1e300).empty());
}
