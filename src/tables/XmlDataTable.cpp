// XmlDataTable: parsing with tinyxml2 (entities processed, whitespace preserved) into the grid.
#include "tables/XmlDataTable.h"

#include <tinyxml2.h>

#include <cstring>

#include "engine/io/FileUtils.h"

// Turns XML bytes into a rectangular grid of strings, from load through parse to createTable. Each
// of these clears the grid first, so a failure leaves it empty and not holding the previous table.
// Columns are discovered while rows are read, and the cell readers rely on the final padding that
// makes the rows equally wide.
void XmlDataTable::clear() {
  columns_.clear();
  rows_.clear();
}

bool XmlDataTable::load(const std::string& path) {
  clear();
  const auto bytes = engine::FileUtils::getInstance().getFileData(path);
  if (!bytes || bytes->empty()) return false;
  return parse(reinterpret_cast<const char*>(bytes->data()), bytes->size());
}

bool XmlDataTable::parse(const char* text, size_t length) {
  clear();
  if (text == nullptr || length == 0) return false;
  tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
  if (document.Parse(text, length) != tinyxml2::XML_SUCCESS) return false;
  return createTable(document);
}

bool XmlDataTable::createTable(const tinyxml2::XMLDocument& document) {
  clear();
  const tinyxml2::XMLElement* table = document.FirstChildElement();
  if (table == nullptr) return false;
  for (const tinyxml2::XMLElement* rowElement = table->FirstChildElement(); rowElement != nullptr;
       rowElement = rowElement->NextSiblingElement()) {
    // The row starts as wide as the columns met so far, so a column it does not mention reads as
    // empty.
    std::vector<std::string> row(columns_.size());
    for (const tinyxml2::XMLElement* cellElement = rowElement->FirstChildElement();
         cellElement != nullptr; cellElement = cellElement->NextSiblingElement()) {
      const std::string name = cellElement->Name();
      std::string value = fetchColText(cellElement->GetText());
      const int column = findColumn(name);
      if (column >= 0) {
        // A row may be shorter than the column list when it added a column itself earlier.
        if (static_cast<size_t>(column) >= row.size()) row.resize(column + 1);
        // If a row repeats an element name, the later value replaces the earlier one.
        row[column] = std::move(value);
      } else {
        columns_.push_back(name);
        // The new column's index is columns_.size() - 1, and the value must land there. With id
        // and coin known, a first life cell becomes column 2 and is stored in row[2].
        row.resize(columns_.size() - 1);
        row.push_back(std::move(value));
      }
    }
    rows_.push_back(std::move(row));
  }
  // Rows read before a later column appeared are still short. existsCell checks only the column
  // count, so without this padding cell() could index past a row's end.
  for (std::vector<std::string>& row : rows_) row.resize(columns_.size());
  return true;
}

int XmlDataTable::findColumn(const std::string& name) const {
  for (size_t i = 0; i < columns_.size(); ++i) {
    if (columns_[i] == name) return static_cast<int>(i);
  }
  return -1;
}

int XmlDataTable::getColIndex(const std::string& name) const {
  const int column = findColumn(name);
  return column < 0 ? 0 : column;
}

std::string XmlDataTable::cell(int row, int index) const {
  if (!existsCell(row, index)) return {};
  return rows_[row][index];
}

std::string XmlDataTable::cell(int row, const std::string& name) const {
  const int column = findColumn(name);
  if (column < 0 || !existsRow(row)) return {};
  return rows_[row][column];
}

std::string XmlDataTable::fetchColText(const char* text) {
  if (text == nullptr || std::strcmp(text, "(null)") == 0) return {};
  return text;
}
