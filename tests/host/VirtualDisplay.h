// VirtualDisplay: an X server of its own (Xvfb) for the tests that open the desktop host's real
// window and play it with the mouse: no person's screen gets windows, and a machine without any
// display runs them too. It picks a free display number and ends with the test.
#pragma once

#include <string>

#include "tests/support/ChildProcess.h"

namespace host_testing {

class VirtualDisplay {
 public:
  VirtualDisplay() = default;
  ~VirtualDisplay();
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;

  // Starts Xvfb (its output in `logPath`) and waits until it takes clients; false with `why`
  // set when it is not installed or does not come up.
  bool start(const std::string& logPath, std::string& why);
  // The display's name for DISPLAY (":N").
  const std::string& name() const { return name_; }

 private:
  testing_support::ChildProcess server_;
  std::string name_;
};

}  // namespace host_testing
