// Data centre: one key space per type, absent keys read as empty values without being created.
#include <gtest/gtest.h>

#include "net/DataCenter.h"

TEST(DataCenterStore, AbsentKeysReadEmptyAndStayAbsent) {
  // A key no part of the game uses, so other cases of the process cannot have set it.
  constexpr int kUnused = 77;
  EXPECT_EQ(DataCenter::getInt(kUnused), 0);
  EXPECT_EQ(DataCenter::getUnsignedInt(kUnused), 0u);
  EXPECT_EQ(DataCenter::getFloat(kUnused), 0.0f);
  EXPECT_EQ(DataCenter::getDouble(kUnused), 0.0);
  EXPECT_EQ(DataCenter::getChar(kUnused), '\0');
  EXPECT_EQ(DataCenter::getString(kUnused), "");
  EXPECT_FALSE(DataCenter::getBool(kUnused));
  const DataDispatcher& store = DataCenter::dispatcher();
  EXPECT_EQ(store.ints.count(kUnused), 0u);
  EXPECT_EQ(store.unsignedInts.count(kUnused), 0u);
  EXPECT_EQ(store.floats.count(kUnused), 0u);
  EXPECT_EQ(store.doubles.count(kUnused), 0u);
  EXPECT_EQ(store.chars.count(kUnused), 0u);
  EXPECT_EQ(store.strings.count(kUnused), 0u);
  EXPECT_EQ(store.bools.count(kUnused), 0u);
}

TEST(DataCenterStore, EachTypeHasItsOwnKeys) {
  DataCenter::setBool(9, true);
  EXPECT_TRUE(DataCenter::getBool(9));
  EXPECT_EQ(DataCenter::getInt(9), 0);
  EXPECT_EQ(DataCenter::dispatcher().ints.count(9), 0u);

  DataCenter::setInt(14, -3);
  DataCenter::setUnsignedInt(14, 4000000000u);
  DataCenter::setFloat(14, 1.5f);
  DataCenter::setDouble(14, 2.25);
  DataCenter::setChar(14, 'k');
  DataCenter::setString(14, "邮箱");
  EXPECT_EQ(DataCenter::getInt(14), -3);
  EXPECT_EQ(DataCenter::getUnsignedInt(14), 4000000000u);
  EXPECT_EQ(DataCenter::getFloat(14), 1.5f);
  EXPECT_EQ(DataCenter::getDouble(14), 2.25);
  EXPECT_EQ(DataCenter::getChar(14), 'k');
  EXPECT_EQ(DataCenter::getString(14), "邮箱");
  EXPECT_FALSE(DataCenter::getBool(14));

  DataCenter::setBool(9, false);
  EXPECT_FALSE(DataCenter::getBool(9));
}
