// CollectedWordListView: the phrases the player has completed, most recent first, one row each
// with its glyphs on collected tiles. Part of the collected-words screen (CollectedWord).
#pragma once

#include <string>

#include "engine/core/Scene.h"
#include "engine/ui/TableView.h"

class CollectedWordListView : public engine::Layer, public engine::TableViewDataSource {
 public:
  enum { kPanelTag = 1, kGlyphTag = 10 };  // glyph k of a row: kGlyphTag + k

  static CollectedWordListView* create() { return engine::createObject<CollectedWordListView>(); }
  bool init() override;

  // The phrase of row `row`: completed phrases counted back from the one being collected.
  static std::string phraseOfRow(unsigned row);
  engine::TableView* getTable() const { return table_; }

  engine::Size cellSizeForTable(engine::TableView* table) override { return {500, 78}; }
  engine::TableViewCell* tableCellAtIndex(engine::TableView* table, unsigned idx) override;
  unsigned numberOfCellsInTableView(engine::TableView* table) override;

 private:
  engine::TableView* table_ = nullptr;  // a child
};
