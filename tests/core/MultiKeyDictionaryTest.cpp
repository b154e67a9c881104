/*
 * Checks a two-level dictionary whose indexer inserts a missing first key, while ContainsKey only
 * looks.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/base/MultiKeyDictionary.h"

namespace nw {
namespace {

TEST(MultiKeyDictionaryTest, IndexerCreatesTheInnerDictionaryAndContainsNeedsBothKeys) {
    MultiKeyDictionary<std::string, int, float> table;
    EXPECT_FALSE(table.ContainsKey("area", 1));
    EXPECT_FALSE(table.ContainsKey("area"));

    table["area"][1] = 2.5f;
    EXPECT_TRUE(table.ContainsKey("area", 1));
    EXPECT_FALSE(table.ContainsKey("area", 2));
    EXPECT_FALSE(table.ContainsKey("other", 1));
    EXPECT_EQ(table["area"][1], 2.5f);

    // Reading a new first key stores an empty inner dictionary.
    EXPECT_TRUE(table["fresh"].empty());
    EXPECT_TRUE(table.ContainsKey("fresh"));
    EXPECT_FALSE(table.ContainsKey("fresh", 1));
    // Counts first keys only: "area" and "fresh". The failed lookup of "other" added nothing, or
    // this would be 3.
    EXPECT_EQ(table.Count(), 2u);
}

}  // namespace
}  // namespace nw
