// Typed pointer vectors: append, nulling remove, compaction, and the calls outside their contract.
#include <gtest/gtest.h>

#include "model/Vector.h"

namespace {

int values[100];

TEST(Vector, NewVectorIsEmpty) {
    CVector_int v;
    EXPECT_EQ(0, v.Size());
    EXPECT_EQ(nullptr, v.Get(0));
    EXPECT_EQ(-1, v.Find(&values[0]));
    EXPECT_EQ(0, v.Pack());
    EXPECT_EQ(0, v.RemoveAllElements());
}

TEST(Vector, AddKeepsOrderAcrossGrowthAndStep1) {
    for (unsigned int step : {0u + 32u, 1u}) {
        CVector_int v(step);
        for (int i = 0; i < 100; ++i)
            ASSERT_EQ(1, v.Add(&values[i]));
        ASSERT_EQ(100, v.Size());
        for (int i = 0; i < 100; ++i)
            EXPECT_EQ(&values[i], v.Get(i));
    }
}

TEST(Vector, RangeChecks) {
    CVector_int v;
    v.Add(&values[0]);
    v.Add(&values[1]);
    EXPECT_EQ(nullptr, v.Get(-1));
    EXPECT_EQ(nullptr, v.Get(2));
    v.Set(2, &values[5]);  // never grows
    EXPECT_EQ(2, v.Size());
    v.Set(-1, &values[5]);
    EXPECT_EQ(1, v.Swap(1, 1));
    EXPECT_EQ(0, v.Swap(0, 2));
    EXPECT_EQ(&values[0], v.Get(0));
    EXPECT_EQ(1, v.Swap(0, 1));
    EXPECT_EQ(&values[1], v.Get(0));
    EXPECT_EQ(0, v.RemoveElement(2));
    EXPECT_EQ(0, v.RemoveElement(-1));
}

TEST(Vector, RemoveThenPackClosesGapsInOrder) {
    CVector_int v;
    for (int i = 0; i < 6; ++i)
        v.Add(&values[i]);
    v.Add(&values[2]);  // duplicates are kept; Find gives the first
    EXPECT_EQ(2, v.Find(&values[2]));
    v.RemoveElement(1);
    v.RemoveElement(4);
    EXPECT_EQ(7, v.Size());
    EXPECT_EQ(nullptr, v.Get(1));
    EXPECT_EQ(1, v.Find(nullptr));
    EXPECT_EQ(2, v.Pack());
    ASSERT_EQ(5, v.Size());
    int* expected[] = {&values[0], &values[2], &values[3], &values[5], &values[2]};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(expected[i], v.Get(i));
}

TEST(Vector, RemoveAllKeepsGrowStep) {
    CVector_int v(1u);
    v.Add(&values[0]);
    EXPECT_EQ(0, v.RemoveAllElements());
    EXPECT_EQ(0, v.Size());
    EXPECT_EQ(1, v.Add(&values[1]));
    EXPECT_EQ(&values[1], v.Get(0));
}

TEST(Vector, ZeroStepRefusesWhenFull) {
    CVector_int v(0u);
    EXPECT_EQ(0, v.Add(&values[0]));
    EXPECT_EQ(0, v.Size());
}

// Calls outside the contract of SetSize and Resize must neither show unset slots nor write or
// read past the slot array (the sanitizer build checks the latter).
TEST(Vector, SetSizeAndResizeOutsideContract) {
    CVector_int v(4u);
    v.Add(&values[0]);
    v.Add(&values[1]);
    EXPECT_EQ(0, v.SetSize(5));   // beyond the capacity
    EXPECT_EQ(0, v.SetSize(-1));
    EXPECT_EQ(2, v.Size());
    EXPECT_EQ(1, v.SetSize(4));   // within: the new slots are null, never garbage
    EXPECT_EQ(nullptr, v.Get(2));
    EXPECT_EQ(nullptr, v.Get(3));
    EXPECT_EQ(1, v.SetSize(1));
    EXPECT_EQ(1, v.Size());

    EXPECT_EQ(0, v.Resize(0));    // below the count: refused, nothing lost
    EXPECT_EQ(0, v.Resize(-3));
    EXPECT_EQ(&values[0], v.Get(0));
    EXPECT_EQ(1, v.Resize(64));
    EXPECT_EQ(1, v.SetSize(64));
    EXPECT_EQ(&values[0], v.Get(0));
    EXPECT_EQ(nullptr, v.Get(63));
    EXPECT_EQ(1, v.Add(&values[9]));  // full again: grows
    EXPECT_EQ(&values[9], v.Get(64));
}

} // namespace
