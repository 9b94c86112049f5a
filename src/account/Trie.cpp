// Trie: insertion and the start-of-text search (see Trie.h).
#include "account/Trie.h"

// Stores words as paths of units from the root and finds the longest one that starts a text.
// insert reuses existing children and marks the last node as an end; search walks the same edges
// and remembers the last end it passed.
TrieNode* TrieNode::getChild(const std::string& unit) const {
  auto found = children_.find(unit);
  return found == children_.end() ? nullptr : found->second.get();
}

TrieNode* TrieNode::addChild(const std::string& unit) {
  if (children_.count(unit)) return nullptr;
  auto child = std::make_unique<TrieNode>(unit, this);
  TrieNode* added = child.get();
  children_.emplace(unit, std::move(child));
  return added;
}

void Trie::insert(std::string_view word) {
  if (word.empty()) return;
  TrieNode* node = &root_;
  for (std::size_t at = 0; at < word.size(); at += unitLength_) {
    const std::string unit(word.substr(at, unitLength_));
    TrieNode* child = node->getChild(unit);
    // addChild returns null for an existing unit, so it is called only after getChild found none.
    node = child ? child : node->addChild(unit);
  }
  node->setEnd();
}

std::string Trie::search(std::string_view text) const {
  std::string match;
  std::string path;
  const TrieNode* node = &root_;
  if (!node->hasChildren()) return match;
  for (std::size_t at = 0; at < text.size(); at += unitLength_) {
    const std::string unit(text.substr(at, unitLength_));
    if (const TrieNode* child = node->getChild(unit)) {
      path += unit;
      node = child;
      // Later ends overwrite earlier ones, so the longest wins. With "ab" and "abcd" listed,
      // "abcx" gives "ab": the walk reaches "abc", which is no end, and stops at "x".
      if (node->isEnd()) match = path;
      continue;
    }
    if (unit != " ") break;
    // A space inside a word does not break it; before the first unit it is skipped.
    if (!path.empty()) path += unit;
  }
  return match;
}
