// CCMyLabelAtlas: the counting digit label (see CCMyLabelAtlas.h).
#include "Public/CCMyLabelAtlas.h"

#include <cstdlib>

#include "Public/UIHelpers.h"

namespace {
const char* const kScrollKey = "CCMyLabelAtlas::scroll";
}

CCMyLabelAtlas* CCMyLabelAtlas::create(const std::string& text, const std::string& charMapFile,
                                       unsigned itemWidth, unsigned itemHeight, unsigned startChar,
                                       unsigned last) {
  return engine::createObject<CCMyLabelAtlas>(text, charMapFile, itemWidth, itemHeight, startChar,
                                              last);
}

bool CCMyLabelAtlas::init(const std::string& text, const std::string& charMapFile,
                          unsigned itemWidth, unsigned itemHeight, unsigned startChar,
                          unsigned last) {
  if (!initWithString(text, charMapFile, itemWidth, itemHeight, startChar)) return false;
  // Text that does not begin with a number gives 0, so the count then starts from 0.
  current_ = std::atoi(text.c_str());
  hei_ = last;
  return true;
}

void CCMyLabelAtlas::scroll() {
  schedule([this](float) { step(); }, kScrollKey, 0.1f);
}

void CCMyLabelAtlas::step() {
  // current_ is the next value to show, one ahead of the label. From 3 to 5 the ticks show 3, 4
  // and 5, and the fourth finds 6 and stops the timer. The cast keeps the comparison signed: as an
  // unsigned number a negative start would look huge and end the count at once.
  if (current_ > static_cast<long long>(hei_)) {
    unschedule(kScrollKey);
    return;
  }
  setString(strFormat("%d", current_));
  ++current_;
}
