// CLogicNetSeam: the installed network hand-over of the shell (see CLogicNetSeam.h).
#include "app/CLogicNetSeam.h"

namespace {
std::unique_ptr<CLogicNetSeam>& slot() {
  static std::unique_ptr<CLogicNetSeam> seam;
  return seam;
}
}  // namespace

void CLogicNetSeam::install(std::unique_ptr<CLogicNetSeam> seam) { slot() = std::move(seam); }

CLogicNetSeam* CLogicNetSeam::get() { return slot().get(); }
