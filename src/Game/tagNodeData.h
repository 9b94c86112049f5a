// tagNodeData: one board cell with its content, prop and item types and its play state. The board
// model (CNodeData) owns the cells; the sprite a cell points to belongs to the view's board layer.
#pragma once

class CBaseNode;

enum eNodeType : int {
  eNT_Empty = 0,
  eNT_Digit = 1,
  eNT_Mine = 2,
  eNT_Prop = 3,
};

// The enumerator names double as the column names of the prop score table.
enum eNodePropType : int {
  eNPT_Prop01 = 0,
  eNPT_Prop02,
  eNPT_Prop03,
  eNPT_Prop04,
  eNPT_Prop05,
  eNPT_Prop06,
  eNPT_Prop07,
  eNPT_Prop08,
  eNPT_Prop09,
  eNPT_Prop10,
  eNPT_Prop11,
  eNPT_Prop12,
  eNPT_None,
};

enum eNodeItemType : int {
  eNIT_Heart = 0,
  eNIT_Time,
  eNIT_Star,
  eNIT_Word,
  eNIT_None,
};

struct tagNodeData {
  int crackStage = 0;  // 0 intact, 1 cracked, 2 broken (item visible)
  int x = 0;
  int y = 0;
  CBaseNode* node = nullptr;  // not owned
  int type = eNT_Empty;
  int propType = eNPT_None;
  int itemType = eNIT_None;
  int digit = 0;  // mines among the eight neighbours, kept for prop cells too
  bool isSigned = false;
  bool isScanned = false;
  bool isOpened = false;
  bool isResolved = false;
  bool isUsed = false;
  bool isBusy = false;
  bool isLineCounted = false;  // meaningful on column 0 only

  // Consumes the prop of the cell: it becomes an ordinary open cell.
  void use() {
    isUsed = true;
    isOpened = true;
    type = digit > 0 ? eNT_Digit : eNT_Empty;
  }
};
