#include "dbf_fixture.h"

#include <QDate>
#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

// This binary counts the bytes its code asks of operator new while a test
// says so: a copy of a whole order shows as one allocation of its size.
namespace {
std::atomic<bool> counting { false };
std::atomic<std::size_t> allocated { 0 };
} // namespace

void *operator new(std::size_t size)
{
    if (counting.load(std::memory_order_relaxed))
        allocated.fetch_add(size, std::memory_order_relaxed);
    if (void *p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

void operator delete(void *p) noexcept
{
    std::free(p);
}

void operator delete(void *p, std::size_t) noexcept
{
    std::free(p);
}

namespace {

class OrderGrowthTest : public DbfTest
{
};

// A daily entry appends one day to a long balance whose date order was built
// when the balance opened: the order takes the new days without copying the
// keys it already holds, so the first entry costs what the later ones do.
TEST_F(OrderGrowthTest, TheFirstAppendsAfterBuildingAnOrderDoNotCopyIt)
{
    constexpr int days = 20000;
    constexpr int appended = 10;
    createTable("Giorni.dbf", { { "DATA", 'D', 8, 0 } });
    DBServer db("Giorni.dbf");
    const QDate first(1970, 1, 1);
    for (int i = 0; i < days; ++i) {
        ASSERT_TRUE(db.append());
        ASSERT_TRUE(db.fieldPut("DATA", first.addDays(i)));
    }
    ASSERT_TRUE(db.commit());
    ASSERT_TRUE(db.setMemoryOrder("_Field->Data"));

    allocated = 0;
    counting = true;
    bool written = true;
    for (int i = 0; i < appended; ++i)
        written = written && db.append() && db.fieldPut("DATA", first.addDays(days + i));
    written = written && db.commit();
    counting = false;
    ASSERT_TRUE(written);

    EXPECT_LT(allocated.load(), days * sizeof(std::string) / 2);
    // The order still finds every day, old and new.
    for (const int day : { 0, days / 2, days - 1, days, days + appended - 1 }) {
        ASSERT_TRUE(db.seek(first.addDays(day))) << day;
        EXPECT_EQ(db.recNo(), day + 1);
    }
    EXPECT_FALSE(db.seek(first.addDays(days + appended)));
}

} // namespace
