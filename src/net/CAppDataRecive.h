// CAppDataRecive: the parsers that fill the client data records from server replies, and the
// list of outstanding request ids that decides when the transport's waiting indicator may go.
#pragma once

#include <vector>

class CAppDataRecive {
 public:
  // The outstanding-request list, in sending order. Ids may repeat (a request sent twice).
  static void addAcId(unsigned id);
  // Removes the first entry equal to `id`; nothing when there is none.
  static void delAcById(unsigned id);
  static void delAlAcId();
  static const std::vector<unsigned>& getAllAcId();
};
