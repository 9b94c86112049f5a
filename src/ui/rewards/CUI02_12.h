// CUI02_12: the week-reward screen (layer 36): the frame around the task list of
// CUI02_12_ListView and its close button, back to the rank challenge.
#pragma once

#include "app/CBaseUI.h"

class CUI02_12_ListView;

class CUI02_12 : public CBaseUI {
 public:
  enum { kCloseTag = 1, kListTag = 2 };

  static CUI02_12* create() { return engine::createObject<CUI02_12>(); }
  bool init() override;
  void show(bool flag) override;
  void backCall(engine::Ref* sender) override;
  CUI02_12_ListView* getList() const { return list_; }
  // Back to the rank challenge, which then looks for an award to show.
  static void close();

 private:
  CUI02_12_ListView* list_ = nullptr;  // a child
};
