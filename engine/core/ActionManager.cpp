// ActionManager: running actions per node, stepped once a frame. Removal only nulls slots and
// marks elements; the vectors are compacted once per frame, so freeing a scene of thousands of
// busy nodes stays linear.
#include "engine/core/ActionManager.h"

#include <algorithm>

#include "engine/core/Action.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"

namespace engine {

ActionManager::~ActionManager() { removeAllActions(); }

// Elements marked removed are already out of index_, so a target whose actions were all removed
// gets a fresh element on its next addAction.
ActionManager::Element* ActionManager::find(const Node* target) const {
  auto found = index_.find(target);
  return found == index_.end() ? nullptr : found->second;
}

// The paused argument counts only when the target has no element yet; an existing element keeps
// its own state.
void ActionManager::addAction(Action* action, Node* target, bool paused) {
  if (!action || !target) return;
  if (action->getTarget()) {
    log("ActionManager: an action that is already running was started again; ignored");
    return;
  }
  Element* element = find(target);
  if (!element) {
    elements_.push_back(std::make_unique<Element>());
    element = elements_.back().get();
    element->target = target;
    element->paused = paused;
    index_[target] = element;
  }
  // The retain and the slot come before the start, so the action is already owned and findable if
  // starting it reaches back into the manager.
  action->retain();
  element->actions.push_back(action);
  action->startWithTarget(target);
}

// The slot is emptied before stop(), so a nested removal finds nothing to stop twice. The
// manager's reference goes last, since dropping it may destroy the action.
void ActionManager::release(Element& element, std::size_t slot) {
  Action* action = element.actions[slot];
  if (!action) return;
  element.actions[slot] = nullptr;
  needsCompact_ = true;
  action->stop();
  action->release();
}

// Searches by the original target, which stop() does not clear. An action inside a composite has
// no slot here and is not matched.
void ActionManager::removeAction(Action* action) {
  if (!action) return;
  Element* element = find(action->getOriginalTarget());
  if (!element) return;
  for (std::size_t i = 0; i < element->actions.size(); ++i) {
    if (element->actions[i] == action) {
      release(*element, i);
      break;
    }
  }
}

// Removes the first match in start order; further actions with the same tag keep running.
void ActionManager::removeActionByTag(int tag, Node* target) {
  Element* element = find(target);
  if (!element) return;
  for (std::size_t i = 0; i < element->actions.size(); ++i) {
    if (element->actions[i] && element->actions[i]->getTag() == tag) {
      release(*element, i);
      break;
    }
  }
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
  Element* element = find(target);
  if (!element) return;
  // The target may be in its destructor: forget it before any stop() can reach back in.
  index_.erase(target);
  element->removed = true;
  needsCompact_ = true;
  for (std::size_t i = 0; i < element->actions.size(); ++i) release(*element, i);
}

void ActionManager::removeAllActions() {
  // Works from a copy because stop() may add or remove elements. The pointers serve as lookup keys
  // and are not dereferenced here.
  std::vector<Node*> targets;
  for (const auto& element : elements_) {
    if (!element->removed) targets.push_back(element->target);
  }
  for (Node* target : targets) removeAllActionsFromTarget(target);
  // During a step the vectors are being walked, so update() compacts them when it finishes.
  if (!updating_) compact();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
  const Element* element = find(target);
  if (!element) return nullptr;
  for (Action* action : element->actions) {
    if (action && action->getTag() == tag) return action;
  }
  return nullptr;
}

std::size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
  const Element* element = find(target);
  if (!element) return 0;
  return static_cast<std::size_t>(
      std::count_if(element->actions.begin(), element->actions.end(),
                    [](const Action* action) { return action != nullptr; }));
}

std::size_t ActionManager::getNumberOfRunningActions() const {
  std::size_t count = 0;
  for (const auto& [target, element] : index_) count += getNumberOfRunningActionsInTarget(target);
  return count;
}

void ActionManager::pauseTarget(Node* target) {
  if (Element* element = find(target)) element->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
  if (Element* element = find(target)) element->paused = false;
}

void ActionManager::update(float dt) {
  if (needsCompact_ && !updating_) compact();
  ++updating_;
  // Targets and actions added during the step are left for the next frame.
  for (std::size_t i = 0, count = elements_.size(); i < count; ++i) {
    // The reference survives additions because elements live on the heap, and compaction waits
    // until the outermost update is done.
    Element& element = *elements_[i];
    if (element.removed || element.paused) continue;
    Node* target = element.target;
    target->retain();
    for (std::size_t slot = 0, actions = element.actions.size(); slot < actions; ++slot) {
      Action* action = element.actions[slot];
      if (!action) continue;
      // Keeps the action alive through its own step, even if a callback removes it and the
      // manager's reference goes.
      action->retain();
      action->step(dt);
      // The step may have stopped this action, all of the target's actions, or paused it.
      if (element.actions[slot] == action && action->isDone()) release(element, slot);
      action->release();
      // For a paused target the remaining actions wait for resume; for a removed one their slots
      // are already null.
      if (element.removed || element.paused) break;
    }
    target->release();  // may destroy the node, which marks its element removed
  }
  --updating_;
  if (!updating_ && needsCompact_) compact();
}

void ActionManager::compact() {
  needsCompact_ = false;
  for (auto& element : elements_) {
    std::erase(element->actions, nullptr);
    // An element already marked removed must not touch index_: its target may have a newer element
    // under the same key.
    if (element->actions.empty() && !element->removed) {
      index_.erase(element->target);
      element->removed = true;
    }
  }
  std::erase_if(elements_, [](const auto& element) { return element->removed; });
}

}  // namespace engine
