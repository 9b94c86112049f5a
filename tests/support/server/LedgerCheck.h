// LedgerCheck: the one statement of the coin ledger's invariant, shared by the server's own tests
// and the tests of the game against the server: for every account the ledger's deltas sum to the
// balance, and the last row's balance is the balance.
#pragma once

#include <gtest/gtest.h>

#include "server/Storage.h"

namespace testing_support {

inline void expectLedgerConsistent(server::Storage& storage) {
  server::Storage::Lease connection = storage.acquire();
  server::Statement check = connection->prepare(
      "SELECT a.id, a.coin, COALESCE((SELECT SUM(delta) FROM ledger l WHERE l.acct_id = a.id), 0), "
      "COALESCE((SELECT balance FROM ledger l WHERE l.acct_id = a.id ORDER BY id DESC LIMIT 1), 0) "
      "FROM accounts a");
  while (check.step()) {
    EXPECT_EQ(check.integer(1), check.integer(2)) << "ledger sum of account " << check.integer(0);
    EXPECT_EQ(check.integer(1), check.integer(3)) << "last balance of account " << check.integer(0);
  }
}

}  // namespace testing_support
