// The entries of the help pages: what each of the three pages shows, a picture and a localized
// text per entry. The pages (CHelpDocument1, CHelpDocument2) draw them; CHelpDocumentUI holds
// the pages behind its tabs.
#pragma once

#include <string>
#include <vector>

struct _ChelpDocData {
  std::string picture;  // a picture file
  std::string text;     // the localized text
};

// The number of help pages, one per tab.
inline constexpr int kHelpPageCount = 3;

// The entries of `page` (0 to 2; any other page has none), texts read from the string table.
std::vector<_ChelpDocData> helpDocEntries(int page);
