// EngineHarness: boot, time stepping, input injection and scene-graph readers for tests.
#include "tests/support/EngineHarness.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <thread>

#include <gtest/gtest.h>

#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/Touch.h"
#include "engine/io/FileUtils.h"
#include "engine/render/Renderer.h"
#include "engine/ui/EditBox.h"

namespace testing_support {

using engine::Director;
using engine::Node;
using engine::TouchDispatcher;
using engine::Vec2;

// Building the harness starts nothing in the engine; boot() must come before scenes, frames or
// touches.
EngineHarness::EngineHarness() = default;

EngineHarness::~EngineHarness() {
  // The director, the touch dispatcher and the pool are shared by the whole process, so what this
  // test leaves would reach the next one. The pool is drained last to take in whatever the reset
  // puts there.
  Director::getInstance().reset();
  engine::AutoreleasePool::getInstance().drain();
}

// Starts from a reset director, so a scene left by an earlier boot does not carry over. Files are
// written under the harness's own writable_ folder.
void EngineHarness::boot(const BootOptions& options) {
  Director& director = Director::getInstance();
  director.reset();
  engine::Renderer::install(std::make_unique<engine::NullRenderer>());
  director.setFrameSize(options.frameSize);
  director.setDesignResolutionSize(options.designSize);
  // A frame length of zero or less must not get through: stepFor and stepUntil advance by this
  // value and would never finish.
  frameSeconds_ = options.frameSeconds > 0 ? options.frameSeconds : 1.0f / 60;
  auto& files = engine::FileUtils::getInstance();
  files.setWritablePath(writable_.path());
  files.setResourceRoot(options.resourceRoot.empty() ? sourceDir() + "Resources/"
                                                     : options.resourceRoot);
  files.setSearchPaths(options.searchPaths);
  booted_ = true;
}

void EngineHarness::run(engine::Scene* scene) {
  Director& director = Director::getInstance();
  // Replacing a running scene costs one frame of game time; running the first scene costs none.
  if (director.getRunningScene()) {
    director.replaceScene(scene);
    step(frameSeconds_);
  } else {
    director.runWithScene(scene);
  }
}

engine::Scene* EngineHarness::scene() const { return Director::getInstance().getRunningScene(); }

// Every other stepping method ends up here, so an installed route gets its beforeFrame() ahead of
// each frame.
void EngineHarness::step(float dt) {
  if (route_) route_->beforeFrame();
  Director::getInstance().mainLoop(dt);
}

void EngineHarness::stepFrames(int frames) {
  for (int i = 0; i < frames; ++i) step(frameSeconds_);
}

void EngineHarness::stepFor(float seconds) {
  // Whole frames, then one short frame for the remainder, so that the total is exact.
  double left = seconds;
  // With frames of 1/60, 0.04 seconds becomes two whole frames and one of about 0.0067. The
  // tolerance keeps the rounding left by the float `dt` from adding a frame of almost no length.
  while (left > 1e-7) {
    float dt = static_cast<float>(std::min<double>(frameSeconds_, left));
    step(dt);
    left -= dt;
  }
}

// The timeout is game time, summed from the frames, not time on the clock. The condition is tested
// before the first frame and after the last: frames of 0.25 and a timeout of 1 give four frames
// and five tests.
bool EngineHarness::stepUntil(const std::function<bool()>& condition, float timeout) {
  double passed = 0;
  while (!condition()) {
    if (passed >= timeout) return false;
    step(frameSeconds_);
    passed += frameSeconds_;
  }
  return true;
}

// For conditions that depend on work outside the frame loop, such as another thread or a server's
// answer. Game time still moves one frame per pass, so it does not keep step with the clock. The
// short sleep leaves processor time for that other work.
bool EngineHarness::stepUntilInRealTime(const std::function<bool()>& condition, double seconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > end) return false;
    stepFrames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

void EngineHarness::touchDown(int id, Vec2 point) {
  // With a route installed the touch goes through it alone; sending it to the dispatcher as well
  // would deliver it twice.
  if (route_) return route_->touchDown(id, point);
  TouchDispatcher::getInstance().touchBegan(id, point);
}

void EngineHarness::touchMove(int id, Vec2 point) {
  if (route_) return route_->touchMove(id, point);
  TouchDispatcher::getInstance().touchMoved(id, point);
}

void EngineHarness::touchUp(int id, Vec2 point) {
  if (route_) return route_->touchUp(id, point);
  TouchDispatcher::getInstance().touchEnded(id, point);
}

void EngineHarness::touchCancel(int id, Vec2 point) {
  // ADD_FAILURE marks the test as failed but does not stop it; the touch still goes to the
  // dispatcher directly.
  if (route_) ADD_FAILURE() << "a cancelled touch has no form on the installed input route";
  TouchDispatcher::getInstance().touchCancelled(id, point);
}

void EngineHarness::touchesMove(std::initializer_list<std::pair<int, Vec2>> fingers) {
  if (route_) ADD_FAILURE() << "several fingers have no form on the installed input route";
  // All fingers go out in a single call, so the dispatcher gets them as one joint move, not as one
  // move per finger.
  std::vector<engine::TouchPoint> points;
  for (const auto& [id, point] : fingers) points.push_back({id, point});
  TouchDispatcher::getInstance().touchesMoved(points);
}

// Takes two frames, one with the finger down and one after it lifts, so code that runs per frame
// sees both states.
void EngineHarness::tap(Vec2 point, int id) {
  touchDown(id, point);
  step(frameSeconds_);
  touchUp(id, point);
  step(frameSeconds_);
}

void EngineHarness::drag(Vec2 from, Vec2 to, int moves, int id) {
  touchDown(id, from);
  step(frameSeconds_);
  // Counting starts at 1 because the finger is already down at `from`, and the last move lands on
  // `to`: four moves go to 0.25, 0.5, 0.75 and 1 of the way. A drag takes `moves` + 2 frames.
  for (int i = 1; i <= moves; ++i) {
    float t = static_cast<float>(i) / static_cast<float>(moves);
    touchMove(id, from + (to - from) * t);
    step(frameSeconds_);
  }
  touchUp(id, to);
  step(frameSeconds_);
}

void EngineHarness::backKey() {
  if (route_) return route_->backKey();
  TouchDispatcher::getInstance().backKey();
}

void EngineHarness::menuKey() {
  if (route_) return route_->menuKey();
  TouchDispatcher::getInstance().menuKey();
}

void EngineHarness::typeText(const std::string& text) {
  if (route_) return route_->typeText(text);
  // Without a route, text typed while no edit box has the focus is dropped silently, so focus a
  // box first. No frame is stepped here.
  if (engine::EditBox* box = engine::EditBox::focused()) box->insertText(text);
}

void EngineHarness::eraseKey() {
  if (route_) return route_->eraseKey();
  if (engine::EditBox* box = engine::EditBox::focused()) box->deleteBackward();
}

// The cast is unchecked, so this is valid only after boot().
engine::NullRenderer& EngineHarness::renderer() const {
  // boot() installs a null renderer; nothing in the tests replaces it.
  return static_cast<engine::NullRenderer&>(engine::Renderer::getInstance());
}

// Each tag is looked up among the children of the node found before it. A tag that is missing
// gives null, and an empty path gives the root itself.
Node* findByTagPath(Node* root, std::initializer_list<int> tags) {
  Node* node = root;
  for (int tag : tags) {
    if (!node) return nullptr;
    node = node->getChildByTag(tag);
  }
  return node;
}

// Depth first, with a node tested before its children: the root itself can match, and a match deep
// in the first child wins over the second child.
Node* findNode(Node* root, const std::function<bool(Node*)>& match) {
  if (!root) return nullptr;
  if (match(root)) return root;
  for (Node* child : root->getChildren()) {
    if (Node* found = findNode(child, match)) return found;
  }
  return nullptr;
}

Vec2 worldPosition(const Node* node) {
  if (!node) return {};
  // The anchor point is in the node's own space, so the result is the point the node is placed by,
  // not its corner. A null node gives a default Vec2, so check for null where that matters.
  return node->convertToWorldSpace(node->getAnchorPointInPoints());
}

engine::Rect worldBox(const Node* node) {
  if (!node) return {};
  const engine::Size& size = node->getContentSize();
  // Built from the node's content size alone; children that reach beyond it do not widen the box.
  return node->getNodeToWorldTransform().apply(engine::Rect{0, 0, size.width, size.height});
}

bool isShown(const Node* node) {
  if (!node) return false;
  const Node* top = node;
  for (const Node* n = node; n; n = n->getParent()) {
    if (!n->isVisible()) return false;
    top = n;
  }
  // A tree that was removed, or never added, can have every node visible; it counts as shown only
  // if its topmost node is the running scene. Opacity and position on the screen are not looked
  // at.
  return top == Director::getInstance().getRunningScene();
}

std::size_t runningActions(const Node* node) {
  return node ? node->getNumberOfRunningActions() : 0;
}

std::string describe(const Node* node) { return node ? node->debugDescription() : "(null)"; }

}  // namespace testing_support
