// CCMyLabelAtlas: a digit-atlas label that counts up, ten steps a second, from its initial
// value to its last value (scores and rewards rolling in).
#pragma once

#include <string>

#include "engine/ui/LabelAtlas.h"

class CCMyLabelAtlas : public engine::LabelAtlas {
 public:
  CCMyLabelAtlas() = default;
  static CCMyLabelAtlas* create(const std::string& text, const std::string& charMapFile,
                                unsigned itemWidth, unsigned itemHeight, unsigned startChar,
                                unsigned last);
  using engine::LabelAtlas::init;
  bool init(const std::string& text, const std::string& charMapFile, unsigned itemWidth,
            unsigned itemHeight, unsigned startChar, unsigned last);

  // Starts counting: every 0.1 s the label shows the next value until it has shown `last`.
  void scroll();
  void setHei(unsigned last) { hei_ = last; }
  unsigned getHei() const { return hei_; }
  int getCurrent() const { return current_; }

 private:
  void step();

  int current_ = 0;
  unsigned hei_ = 0;
};
