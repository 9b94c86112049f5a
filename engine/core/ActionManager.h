// ActionManager: the running actions of every node. The scheduler steps it once a frame before
// any other update; each target's actions advance in the order they were started. A target is
// held alive only while its own actions are being stepped, so a callback may remove the node,
// stop actions (its own action included) or start new ones without anything dangling.
#pragma once

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {

class Action;
class Node;

class ActionManager {
 public:
  ActionManager() = default;
  ActionManager(const ActionManager&) = delete;
  ActionManager& operator=(const ActionManager&) = delete;
  ~ActionManager();

  // Retains `action` and starts it on `target`; a paused target's actions wait for resume.
  void addAction(Action* action, Node* target, bool paused);
  void removeAction(Action* action);
  void removeActionByTag(int tag, Node* target);
  void removeAllActionsFromTarget(Node* target);
  void removeAllActions();
  Action* getActionByTag(int tag, const Node* target) const;
  std::size_t getNumberOfRunningActionsInTarget(const Node* target) const;
  std::size_t getNumberOfRunningActions() const;

  void pauseTarget(Node* target);
  void resumeTarget(Node* target);

  // Steps every running action by `dt` (already scaled by the time scale).
  void update(float dt);

 private:
  struct Element {
    Node* target = nullptr;
    // Stopped actions leave a null slot while a step is under way; slots are compacted after.
    std::vector<Action*> actions;
    bool paused = false;
    bool removed = false;
  };

  Element* find(const Node* target) const;
  void release(Element& element, std::size_t slot);
  void compact();

  std::vector<std::unique_ptr<Element>> elements_;
  std::unordered_map<const Node*, Element*> index_;
  int updating_ = 0;
  bool needsCompact_ = false;
};

}  // namespace engine
