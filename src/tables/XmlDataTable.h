// XmlDataTable: a configuration table file read into a grid of strings. Rows are the children of
// the document's first element, cells the children of a row (element name = column, text =
// value); columns are numbered in the order first met. The table manager converts the grid into
// typed rows and drops it.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace tinyxml2 {
class XMLDocument;
}

class XmlDataTable {
 public:
  // Each builds the table and returns true when the XML parsed and had a first element; on false
  // the table is empty.
  bool load(const std::string& path);
  bool parse(const char* text, size_t length);

  int getRowCount() const { return static_cast<int>(rows_.size()); }
  int getColCount() const { return static_cast<int>(columns_.size()); }
  bool isEmpty() const { return rows_.empty(); }
  void clear();

  bool existsRow(int row) const { return row >= 0 && row < getRowCount(); }
  bool existsCol(int index) const { return index >= 0 && index < getColCount(); }
  bool existsCol(const std::string& name) const { return findColumn(name) >= 0; }
  bool existsCell(int row, int index) const { return existsRow(row) && existsCol(index); }
  bool existsCell(int row, const std::string& name) const {
    return existsRow(row) && existsCol(name);
  }

  // The column's position, or 0 when no column has that name (the field is then read from the
  // first column).
  int getColIndex(const std::string& name) const;
  // A copy of the cell's text; empty when the cell does not exist.
  std::string cell(int row, int index) const;
  std::string cell(int row, const std::string& name) const;
  const std::vector<std::string>& columnNames() const { return columns_; }

  // A missing text and the literal "(null)" read as empty.
  static std::string fetchColText(const char* text);

 private:
  bool createTable(const tinyxml2::XMLDocument& document);
  int findColumn(const std::string& name) const;
  std::vector<std::string> columns_;
  std::vector<std::vector<std::string>> rows_;
};
