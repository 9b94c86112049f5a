// CProbability: builds, shuffles and draws from the weighted bag.
#include "Game/CProbability.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

void CProbability::initWithVector(const std::vector<int>& weights) {
  bag_.clear();
  for (int index = 0; index < static_cast<int>(weights.size()); ++index) {
    for (int copy = 0; copy < weights[index]; ++copy) bag_.push_back(index);
  }
  wash();
}

void CProbability::wash() {
  const long n = static_cast<long>(bag_.size());
  if (n == 0) return;
  for (long i = 0; i < n; ++i) {
    const long j = lrand48() % n;
    if (j != i) std::swap(bag_[i], bag_[j]);
  }
}

void CProbability::rewash() {
  // Built as weight-0 copies of 0, then of 1, …: ascending order is the built order.
  std::sort(bag_.begin(), bag_.end());
  wash();
}

int CProbability::getSeed() const {
  if (bag_.empty()) return 0;
  return bag_[lrand48() % static_cast<long>(bag_.size())];
}
