// XmlDataTable: the grid built from a table file, columns in first-seen order, padding, "(null)"
// cells, entities and preserved whitespace, and texts that are not a table.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tables/XmlDataTable.h"

namespace {

// Passes the length explicitly, since parse takes a pointer and a size and does not rely on a
// terminator.
bool parseText(XmlDataTable& table, const std::string& text) {
  return table.parse(text.data(), text.size());
}

}  // namespace

TEST(TableGrid, ColumnsKeepFirstSeenOrderAndShortRowsArePadded) {
  XmlDataTable table;
  ASSERT_TRUE(parseText(table,
                        "<t><r a=\"ignored\"><days>1</days><coin>20</coin></r>"
                        "<r><coin>30</coin><prestige>3</prestige><days>2</days></r>"
                        "<r><days>3</days></r></t>"));
  EXPECT_EQ(table.getRowCount(), 3);
  EXPECT_EQ(table.getColCount(), 3);
  // The order comes from the first appearance over all rows. The second row starts with coin, yet
  // days stays first because the first row named it, and prestige is appended last. The attribute
  // on the first row makes no column.
  EXPECT_EQ(table.columnNames(), (std::vector<std::string>{"days", "coin", "prestige"}));
  EXPECT_EQ(table.cell(0, "prestige"), "");  // the column appears only in a later row
  EXPECT_EQ(table.cell(1, 0), "2");
  EXPECT_EQ(table.cell(1, "coin"), "30");
  EXPECT_EQ(table.cell(1, 2), "3");
  EXPECT_EQ(table.cell(2, "coin"), "");
  // The third row has one cell, but padding brings it to three, so its last cell exists and is
  // empty.
  EXPECT_TRUE(table.existsCell(2, 2));
  EXPECT_FALSE(table.isEmpty());
}

TEST(TableGrid, MissingCellsColumnsAndRowsReadEmpty) {
  XmlDataTable table;
  ASSERT_TRUE(parseText(table, "<t><r><id>4</id><name>(null)</name><note/></r></t>"));
  EXPECT_EQ(table.cell(0, "name"), "");
  EXPECT_EQ(table.cell(0, "note"), "");
  EXPECT_EQ(table.getColIndex("id"), 0);
  EXPECT_EQ(table.getColIndex("note"), 2);
  // Only the index lookup falls back to the first column. Reading the cell by name, as below,
  // gives an empty string, so code that needs to tell the two apart must ask existsCol.
  EXPECT_EQ(table.getColIndex("absent"), 0);  // a missing column reads the first one
  EXPECT_FALSE(table.existsCol("absent"));
  EXPECT_TRUE(table.existsCol("note"));
  EXPECT_EQ(table.cell(0, "absent"), "");
  EXPECT_EQ(table.cell(5, 0), "");
  EXPECT_EQ(table.cell(0, 9), "");
  EXPECT_EQ(table.cell(-1, "id"), "");
  EXPECT_FALSE(table.existsRow(1));
  EXPECT_FALSE(table.existsCell(0, 3));
  EXPECT_EQ(XmlDataTable::fetchColText(nullptr), "");
  EXPECT_EQ(XmlDataTable::fetchColText("(null)"), "");
  // The marker has to match exactly; a near miss is kept as ordinary text.
  EXPECT_EQ(XmlDataTable::fetchColText("(nul)"), "(nul)");
}

TEST(TableGrid, SecondCellOfTheSameNameOverwritesTheFirst) {
  XmlDataTable table;
  ASSERT_TRUE(parseText(table, "<t><r><id>1</id><coin>5</coin><coin>7</coin></r></t>"));
  // The repeated name reuses its column, so the grid does not grow.
  EXPECT_EQ(table.getColCount(), 2);
  EXPECT_EQ(table.cell(0, "coin"), "7");
}

TEST(TableGrid, EntitiesAreDecodedAndWhitespaceKept) {
  XmlDataTable table;
  ASSERT_TRUE(parseText(table, "<t><r><name>草&amp;花 &lt;1&gt;</name><v>  12 </v></r></t>"));
  EXPECT_EQ(table.cell(0, "name"), "草&花 <1>");
  // Surrounding blanks survive here, so trimming is left to whoever converts the cell.
  EXPECT_EQ(table.cell(0, "v"), "  12 ");
}

TEST(TableGrid, TextThatIsNotATableLeavesItEmpty) {
  const char* cases[] = {"", "not xml at all", "<t><r><a>1</a></r>", "<?xml version=\"1.0\"?>",
                         "<!-- only a comment -->"};
  for (const char* text : cases) {
    XmlDataTable table;
    // The table is filled first so that a failed parse has something to drop. Keeping the old rows
    // would pass off stale data as the new file's.
    ASSERT_TRUE(parseText(table, "<t><r><a>1</a></r></t>"));
    EXPECT_FALSE(table.parse(text, std::strlen(text))) << text;
    EXPECT_TRUE(table.isEmpty()) << text;
    EXPECT_EQ(table.getColCount(), 0) << text;
  }
  XmlDataTable table;
  // Success and emptiness are separate answers: parse returns true here although there are no
  // rows, so isEmpty cannot stand in for the return value.
  EXPECT_TRUE(parseText(table, "<t/>"));  // a table without rows is a table
  EXPECT_TRUE(table.isEmpty());
  EXPECT_FALSE(table.load("/nonexistent/table.xml"));
}

TEST(TableGrid, ClearEmptiesTheGrid) {
  XmlDataTable table;
  ASSERT_TRUE(parseText(table, "<t><r><a>1</a></r></t>"));
  table.clear();
  EXPECT_TRUE(table.isEmpty());
  // The columns go as well as the rows, so a later parse starts its column order afresh.
  EXPECT_EQ(table.getColCount(), 0);
}
