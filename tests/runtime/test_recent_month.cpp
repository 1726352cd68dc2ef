#include "runtime/RecentMonth.h"

#include <QDate>
#include <gtest/gtest.h>
#include <string>
#include <vector>

// A D field read day after day through the memory of its last month gives
// what the plain date read gives, whatever follows a date of the month: the
// next day, the month's last day and one past it, day 0, a damaged or blank
// text, another month.
namespace {

void expectSameAsPlainRead(RecentMonth &memory, const std::string &text)
{
    QDate remembered(1999, 1, 1);
    QDate plain(1999, 1, 1);
    const bool rememberedOk = memory.read(text.data(), 8, remembered);
    const bool plainOk = DbfFormat::readDate(text.data(), 8, plain);
    ASSERT_EQ(rememberedOk, plainOk) << text;
    ASSERT_EQ(remembered, plain) << text;
}

TEST(RecentMonth, EveryDayOfTwoCenturiesInOrder)
{
    RecentMonth memory;
    for (QDate d(1899, 12, 1); d <= QDate(2101, 1, 31); d = d.addDays(1))
        expectSameAsPlainRead(memory, d.toString(QStringLiteral("yyyyMMdd")).toStdString());
}

TEST(RecentMonth, TextsAfterADateOfTheSameMonth)
{
    const std::vector<std::string> months
        = { "202402", "202302", "190002", "200002", "202404", "202412" };
    const std::vector<std::string> days
        = { "01", "28", "29", "30", "31", "32", "00", "3x", " 1", "1 ", "-1", "99", "\x1a\x1a" };
    for (const std::string &month : months) {
        for (const std::string &day : days) {
            RecentMonth memory;
            expectSameAsPlainRead(memory, month + "15");
            expectSameAsPlainRead(memory, month + day);
            expectSameAsPlainRead(memory, month + "16");
        }
    }
    RecentMonth memory;
    for (const char *text : { "20240115", "        ", "20240116", "2024011x", "20240117",
             "20250117", "20240117", "00000000", "20240118" })
        expectSameAsPlainRead(memory, text);
}

} // namespace
