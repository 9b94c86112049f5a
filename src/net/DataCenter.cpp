// DataCenter: the single store behind the facade, created on first use.
#include "net/DataCenter.h"

DataDispatcher& DataCenter::dispatcher() {
  static DataDispatcher instance;
  return instance;
}
