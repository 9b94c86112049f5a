// CProbability: the weighted random bag behind every prop, item and strengthen draw. A weight of n
// puts n copies of its index into the bag, so a draw is a single lrand48 over the bag's size.
#pragma once

#include <vector>

class CProbability {
 public:
  // Empties the bag, appends weight i copies of i for each index, then shuffles. Negative weights
  // count as 0.
  void initWithVector(const std::vector<int>& weights);
  void wash();
  // Puts the bag back in the order it was built in, then shuffles it: what it holds afterwards
  // depends on its weights and the generator alone, not on the draws of earlier games.
  void rewash();
  // The element at lrand48() mod size. An empty bag draws 0 without consuming a random number.
  int getSeed() const;

  bool empty() const { return bag_.empty(); }
  int size() const { return static_cast<int>(bag_.size()); }
  const std::vector<int>& elements() const { return bag_; }

 private:
  std::vector<int> bag_;
};
