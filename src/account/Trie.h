// Trie: the word tree of the name filter. Words are stored unit by unit (the filter uses units of
// one byte, so a multi-byte character is several units); a search finds the longest listed word
// at the start of a text, letting spaces inside the text fall between the units of a word.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <string_view>

class TrieNode {
 public:
  TrieNode(std::string character, TrieNode* parent)
      : character_(std::move(character)), parent_(parent) {}

  // The child on the edge `unit`, or null.
  TrieNode* getChild(const std::string& unit) const;
  // A new child on the edge `unit`; null when one already exists.
  TrieNode* addChild(const std::string& unit);
  bool hasChildren() const { return !children_.empty(); }
  const std::map<std::string, std::unique_ptr<TrieNode>>& getChildren() const { return children_; }
  TrieNode* getParent() const { return parent_; }
  const std::string& getCharacter() const { return character_; }
  bool isEnd() const { return isEnd_; }
  void setEnd() { isEnd_ = true; }

 private:
  std::string character_;  // the unit on the edge leading here; empty for the root
  bool isEnd_ = false;
  TrieNode* parent_;  // not owned; null for the root
  std::map<std::string, std::unique_ptr<TrieNode>> children_;
};

class Trie {
 public:
  explicit Trie(std::size_t unitLength = 1) : unitLength_(unitLength ? unitLength : 1) {}

  // Adds `word` (an empty word adds nothing).
  void insert(std::string_view word);
  // The longest listed word at the start of `text`, as written there (spaces between its units
  // included); empty when none.
  std::string search(std::string_view text) const;
  const TrieNode& root() const { return root_; }

 private:
  TrieNode root_{std::string(), nullptr};
  std::size_t unitLength_;
};
