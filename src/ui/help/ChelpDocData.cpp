// The help entries (see ChelpDocData.h).
#include "ui/help/ChelpDocData.h"

#include "Public/UIHelpers.h"
#include "app/CStringManager.h"

std::vector<_ChelpDocData> helpDocEntries(int page) {
  std::vector<_ChelpDocData> entries;
  CStringManager* strings = CStringManager::getInst();
  // Each key is spelt out where it is looked up, so that the string check of the tests sees it.
  switch (page) {
    case 0:
      for (int i = 0; i < 9; ++i) {
        entries.push_back({strFormat("HELP_JC_%d.png", i),
                           strings->getString(strFormat("HELP_JC_%d", i).c_str())});
      }
      break;
    case 1:
      for (int i = 0; i < 9; ++i) {
        entries.push_back({strFormat("HELP_GK_%d.png", i),
                           strings->getString(strFormat("HELP_GK_%d", i).c_str())});
      }
      break;
    case 2:
      for (int i = 0; i < 6; ++i) {
        entries.push_back({strFormat("HELP_GS_%d.png", i),
                           strings->getString(strFormat("HELP_GS_%d", i).c_str())});
      }
      break;
    default:
      break;
  }
  return entries;
}
