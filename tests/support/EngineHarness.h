// EngineHarness: the engine booted headless for one test. A fresh writable folder, the 640 x 960
// design, the null renderer; time advances in fixed steps; touches and keys are injected at
// design coordinates; nodes are found by tag paths and read back (world position, visibility,
// running actions, what they show). The destructor puts the engine back and frees everything.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Types.h"
#include "tests/support/TempDir.h"

namespace engine {
class Node;
class Scene;
class NullRenderer;
}  // namespace engine

namespace testing_support {

struct BootOptions {
  engine::Size designSize{640, 960};
  engine::Size frameSize{640, 960};
  // Relative search paths start here; empty: the checkout's Resources/ folder.
  std::string resourceRoot;
  std::vector<std::string> searchPaths;
  float frameSeconds = 1.0f / 60;
};

// Where a harness's injected touches and keys go instead of straight to the engine's touch
// dispatcher: a test of a host turns them into that host's own input events (the desktop's mouse
// and keys) and lets the host's event handling deliver them.
class InputRoute {
 public:
  virtual ~InputRoute() = default;
  virtual void touchDown(int id, engine::Vec2 point) = 0;
  virtual void touchMove(int id, engine::Vec2 point) = 0;
  virtual void touchUp(int id, engine::Vec2 point) = 0;
  virtual void backKey() = 0;
  virtual void menuKey() = 0;
  // Typed text and the erase key, for the focused edit box.
  virtual void typeText(const std::string& text) = 0;
  virtual void eraseKey() = 0;
  // Before each frame the harness steps: the host's event loop has its turn.
  virtual void beforeFrame() {}
};

class EngineHarness {
 public:
  EngineHarness();
  ~EngineHarness();
  EngineHarness(const EngineHarness&) = delete;
  EngineHarness& operator=(const EngineHarness&) = delete;

  // Resets the director, installs the null renderer, points the writable path at a fresh
  // folder and sets the design resolution.
  void boot(const BootOptions& options = {});
  const std::string& writablePath() const { return writable_.path(); }

  // Runs `scene` (replacing any running one at once, without a transition).
  void run(engine::Scene* scene);
  engine::Scene* scene() const;

  // --- time: frames of frameSeconds, the last one shortened to land on the total ---
  void step(float dt);
  void stepFrames(int frames);
  void stepFor(float seconds);
  // Steps until `condition` holds (checked before each frame) or `timeout` seconds have passed;
  // true when the condition held.
  bool stepUntil(const std::function<bool()>& condition, float timeout);
  // The same against the wall clock, for replies from a real server: a frame, then a
  // millisecond's sleep, until `condition` holds or `seconds` of real time have passed.
  bool stepUntilInRealTime(const std::function<bool()>& condition, double seconds);
  float frameSeconds() const { return frameSeconds_; }

  // --- input at design coordinates ---
  void touchDown(int id, engine::Vec2 point);
  void touchMove(int id, engine::Vec2 point);
  void touchUp(int id, engine::Vec2 point);
  void touchCancel(int id, engine::Vec2 point);
  // Several fingers moving in one event (a pinch): (id, point) pairs.
  void touchesMove(std::initializer_list<std::pair<int, engine::Vec2>> fingers);
  // Down and up at the same place, with one frame between them.
  void tap(engine::Vec2 point, int id = 0);
  // Down at `from`, `moves` moves along the line, up at `to`; one frame between events.
  void drag(engine::Vec2 from, engine::Vec2 to, int moves = 4, int id = 0);
  void backKey();
  void menuKey();
  // Text typed into the focused edit box, and its erase key (nothing without a focused box).
  void typeText(const std::string& text);
  void eraseKey();
  // Sends the touches, the keys and each frame's start through `route` (not owned; null:
  // straight to the dispatcher again). Cancelled touches and several fingers at once have no
  // route: a test that uses them with one installed fails.
  void setInputRoute(InputRoute* route) { route_ = route; }

  engine::NullRenderer& renderer() const;

 private:
  TempDir writable_;
  float frameSeconds_ = 1.0f / 60;
  bool booted_ = false;
  InputRoute* route_ = nullptr;
};

// --- reading the scene graph (free functions: they need no harness) ---

// Follows child tags from `root`; null when a tag is missing on the way.
engine::Node* findByTagPath(engine::Node* root, std::initializer_list<int> tags);
// The first node in the tree under `root` (itself included) for which `match` holds,
// depth-first in drawing order.
engine::Node* findNode(engine::Node* root, const std::function<bool(engine::Node*)>& match);
// The node's anchor point in world (design) coordinates.
engine::Vec2 worldPosition(const engine::Node* node);
// The node's content box in world coordinates.
engine::Rect worldBox(const engine::Node* node);
// Visible itself and every ancestor visible, and in the running scene.
bool isShown(const engine::Node* node);
std::size_t runningActions(const engine::Node* node);
// What the node shows: a sprite's picture or frame name, a label's text, ... (whatever the
// node's debugDescription() reports).
std::string describe(const engine::Node* node);

}  // namespace testing_support
