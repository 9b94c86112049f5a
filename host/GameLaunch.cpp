// GameLaunch: handing over to the game, and the host's own stand-in scene until it can.
#include "host/GameLaunch.h"

#include <SDL.h>

#include <memory>
#include <string>

#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/io/FileUtils.h"
#include "engine/render/Renderer.h"

#include "app/AppDelegate.h"
#include "app/CGamingScence.h"
#include "app/Platform.h"
#include "host/Autoplayer.h"
#include "host/DesktopPlatform.h"

namespace host {

namespace {

// A picture centred at a point, drawn straight into the draw list: the stand-in scene must not
// depend on anything but the engine core.
class PictureNode : public engine::Node {
 public:
  bool init(const std::string& file, engine::Vec2 centre) {
    if (!Node::init()) return false;
    std::string path = engine::FileUtils::getInstance().fullPathForFilename(file);
    if (path.empty()) engine::logOnce("host: missing picture \"" + file + "\"");
    // A missing picture still gets an id, under its bare name, and a 32 by 32 size below, so the
    // node keeps a place in the scene. The renderer is asked for a size only when a file was
    // found.
    texture_ = engine::TextureNames::getInstance().idFor(path.empty() ? file : path);
    size_ = path.empty() ? engine::Size(32, 32) : engine::Renderer::getInstance().textureSize(path);
    setContentSize(size_);
    // The anchor is the middle of the content, which makes the position set next the picture's
    // centre.
    setAnchorPoint({0.5f, 0.5f});
    setPosition(centre);
    return true;
  }
  void draw(engine::DrawList& list, const engine::AffineTransform& world,
            const engine::Color4B& displayed) override {
    engine::DrawCommand& command = list.add(engine::DrawKind::Quad);
    command.transform = world;
    command.size = size_;
    command.color = displayed;
    command.texture = texture_;
    // The source is the whole picture, and the quad has the same size, so it is drawn unscaled
    // before the world transform.
    command.sourceRect = engine::Rect(0, 0, size_.width, size_.height);
  }

 private:
  engine::TextureId texture_ = engine::kNoTexture;
  engine::Size size_;
};

class TextNode : public engine::Node {
 public:
  bool init(const std::string& text, float fontSize, engine::Vec2 centre) {
    if (!Node::init()) return false;
    text_ = text;
    fontSize_ = fontSize;
    // Measured with the same font name and size that draw() uses; change one and the other must
    // follow, or the text no longer fits its centred box.
    setContentSize(engine::Renderer::getInstance().measureText(text, "", fontSize, 0));
    setAnchorPoint({0.5f, 0.5f});
    setPosition(centre);
    return true;
  }
  void draw(engine::DrawList& list, const engine::AffineTransform& world,
            const engine::Color4B& displayed) override {
    engine::DrawCommand& command = list.add(engine::DrawKind::Text);
    command.transform = world;
    command.size = getContentSize();
    // The colour is fixed and only the opacity comes from the node, so fading works but tinting
    // has no effect.
    command.color = engine::Color4B{60, 40, 20, displayed.a};
    // The command holds a pointer to the member, not a copy: the node must live, and its text stay
    // unchanged, until the list has been drawn.
    command.text = &text_;
    command.font = engine::FontNames::getInstance().idFor("");
    command.fontSize = fontSize_;
    command.align = engine::TextAlign::Center;
  }

 private:
  std::string text_;
  float fontSize_ = 0;
};

class Backdrop : public engine::Node {
 public:
  bool init() override {
    if (!Node::init()) return false;
    // The same 640 by 960 as the design resolution set in runHost(), so it covers the whole design
    // area.
    setContentSize(engine::Size(640, 960));
    return true;
  }
  void draw(engine::DrawList& list, const engine::AffineTransform& world,
            const engine::Color4B& displayed) override {
    engine::DrawCommand& command = list.add(engine::DrawKind::SolidRect);
    command.transform = world;
    command.size = getContentSize();
    // Opaque whatever the node's displayed colour is, so fading the scene leaves the backdrop
    // solid.
    command.color = engine::Color4B{250, 236, 200, 255};
  }
};

}  // namespace

bool runHostScene() {
  engine::FileUtils& files = engine::FileUtils::getInstance();
  // Search paths that are already set are kept; these defaults only serve a run where nothing has
  // chosen any.
  if (files.getSearchPaths().empty()) {
    files.setSearchPaths(
        {"Pictures", "PicturesLang/Simple", "Fonts/Simple", "music", "Config", "Config/Simple"});
  }
  engine::Scene* scene = engine::Scene::create();
  if (!scene) return false;
  // Added first so that it lies beneath the pictures and the text. The x of 320 used below is the
  // middle of the 640-wide design.
  scene->addChild(engine::createObject<Backdrop>());
  scene->addChild(engine::createObject<PictureNode>("logo.png", engine::Vec2(320, 480)));
  scene->addChild(engine::createObject<PictureNode>("logo_text.png", engine::Vec2(320, 335)));
  scene->addChild(engine::createObject<TextNode>("挖草地 Tufty", 30, engine::Vec2(320, 120)));
  engine::Director::getInstance().runWithScene(scene);
  return true;
}

bool launchGame(const HostOptions& options, std::function<void()> quit) {
  auto platform = std::make_unique<DesktopPlatform>(options);
  // The game's "exit" ends the frame loop instead of the process, so settings get flushed.
  platform->setExitHandler(std::move(quit));
  // Ownership passes to the manager here and the local pointer is empty afterwards, so the exit
  // handler has to be set before this.
  PlatformMgr::getInstance().setPlatform(std::move(platform));
  // With --autoplay every board the game starts is played by the autoplayer.
  CGamingScence::setViewObserver(options.autoplay ? CGamingScence::ViewObserver(attachAutoplayer)
                                                  : CGamingScence::ViewObserver());
  // Comes last because the game may ask for the platform, or start a board, as soon as it runs.
  return gameMain(options.game());
}

// This and the next function are plain functions so that runHost() can hand them to GameLifecycle
// as its two calls.
void gameDidEnterBackground() { gameApplication().applicationDidEnterBackground(); }

void gameWillEnterForeground() { gameApplication().applicationWillEnterForeground(); }

void GameLifecycle::started() {
  inBackground_ = false;
  // Called without looking at the flag, unlike in windowEvent(), because the game has not yet been
  // told anything. An empty call is skipped, which lets scenes without a game use the same class.
  if (foreground_) foreground_();
}

void GameLifecycle::windowEvent(int event) {
  switch (event) {
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN:
      if (inBackground_) return;
      // The flag changes before the call, so inBackground() is already true inside it. Minimised
      // followed by hidden gives one call: the second event finds the flag set.
      inBackground_ = true;
      if (background_) background_();
      return;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_SHOWN:
      // A window can come back through more than one of these events. After a minimise, restored
      // then shown gives one foreground call, since the first clears the flag.
      if (!inBackground_) return;
      inBackground_ = false;
      if (foreground_) foreground_();
      return;
    // Moves, resizes and focus changes end here, so a window that merely loses the focus keeps its
    // game in the foreground.
    default:
      return;
  }
}

}  // namespace host
