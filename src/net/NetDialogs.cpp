// NetDialogs: the failure dialog and the reconnect dialog (see NetDialogs.h).
#include "net/NetDialogs.h"

#include <map>

#include "Public/CCButton.h"
#include "Public/Overlays.h"
#include "Public/UIHelpers.h"
#include "app/CStringManager.h"
#include "app/Platform.h"
#include "engine/ui/LabelTTF.h"
#include "engine/ui/Scale9Sprite.h"

namespace {

// Builds two modal dialogs, one with a single close button and one with retry and close buttons.
// Each kind has a slot that holds the open dialog, so asking for one while it is open updates it
// in place instead of stacking another. Retry looks up a handler by kind in a map shared by the
// whole process, while closing empties the slot, removes the layer and may then exit the
// application.
constexpr engine::Color3B kTextColour{70, 27, 7};

// The map is created on first use, so a handler can be registered before any dialog exists.
std::map<int, std::function<void()>>& retryHandlers() {
  static std::map<int, std::function<void()>> handlers;
  return handlers;
}

// The panel and the text label both dialogs show; returns the label.
engine::LabelTTF* addPanel(engine::Layer* layer, const std::string& text) {
  // Without the panel image the dialog still gets its label, which callers rely on being returned.
  if (auto* panel = engine::Scale9Sprite::create("public_Error_Tips1.png")) {
    panel->setContentSize({400, 400});
    panel->setPosition(320, 480);
    layer->addChild(panel);
  }
  engine::LabelTTF* label = engine::LabelTTF::create(text, "Helvetica", 32, {350, 250});
  label->setColor(kTextColour);
  label->setAnchorPoint({0.5f, 0.5f});
  label->setPosition(320, 430);
  layer->addChild(label, 2);
  return label;
}

CCButton* addButton(engine::Layer* layer, std::function<void()> pressed, const char* normal,
                    const char* selected, engine::Vec2 position, int priority, int tag) {
  // Wraps the plain callback to fit the button's signature, which passes a sender that is not
  // needed here.
  CCButton* button = ::getButton([pressed = std::move(pressed)](engine::Ref*) { pressed(); },
                                 normal, selected, nullptr, "", "", priority);
  // The caller stores this null and carries on, so a dialog can open without the button.
  if (!button) return nullptr;
  button->setPosition(position);
  button->setTag(tag);
  layer->addChild(button, 10);
  return button;
}

void exitProcess() { PlatformMgr::getInstance().getPlatform()->appExit(); }

}  // namespace

// --- CExceptionLayer -------------------------------------------------------------------------

CExceptionLayer* CExceptionLayer::instance(const std::string& text, bool exitOnClose) {
  // The latest call wins in full: if the open dialog was to exit on close and this call passes
  // false, closing it no longer exits.
  if (CExceptionLayer* open = OverlaySlot<CExceptionLayer>::get()) {
    open->text_->setString(text);
    open->exitOnClose_ = exitOnClose;
    return open;
  }
  return OverlaySlot<CExceptionLayer>::open(text, exitOnClose);
}

void CExceptionLayer::freeInstance() { OverlaySlot<CExceptionLayer>::free(); }

CExceptionLayer* CExceptionLayer::current() { return OverlaySlot<CExceptionLayer>::get(); }

CExceptionLayer::~CExceptionLayer() { OverlaySlot<CExceptionLayer>::forget(this); }

bool CExceptionLayer::init(const std::string& text, bool exitOnClose) {
  if (!engine::Layer::init()) return false;
  exitOnClose_ = exitOnClose;
  takeEveryTouch(this, kTouchPriority);
  text_ = addPanel(this, text);
  button_ = addButton(
      this, [this] { close(); }, "public_Error_Btn1.png", "public_Error_Btn2.png", {320, 359},
      kTouchPriority, 0);
  return true;
}

void CExceptionLayer::onEnter() {
  engine::Layer::onEnter();
  putButtonsInFront(this);
}

const std::string& CExceptionLayer::getText() const { return text_->getString(); }

void CExceptionLayer::close() {
  // The flag is copied first, so the decision to exit does not depend on the dialog once it is
  // taken down.
  const bool exit = exitOnClose_;
  // This reference keeps the dialog alive until the method returns, since removal from the parent
  // may drop the last other one.
  engine::RefPtr<CExceptionLayer> keep = this;
  // Emptying the slot before removal means that a later instance() opens a new dialog rather than
  // updating this one. The destructor does the same for dialogs that go away without close().
  OverlaySlot<CExceptionLayer>::forget(this);
  removeFromParent(true);
  if (exit) exitProcess();
}

// --- CReConnectLayer -------------------------------------------------------------------------

CReConnectLayer* CReConnectLayer::instance(const std::string& text, int retryKind,
                                           bool exitOnClose) {
  if (CReConnectLayer* open = OverlaySlot<CReConnectLayer>::get()) {
    open->text_->setString(text);
    // An open dialog is redirected too: its retry button now runs the handler of the new kind.
    open->retryKind_ = retryKind;
    open->exitOnClose_ = exitOnClose;
    return open;
  }
  return OverlaySlot<CReConnectLayer>::open(text, retryKind, exitOnClose);
}

void CReConnectLayer::freeInstance() { OverlaySlot<CReConnectLayer>::free(); }

CReConnectLayer* CReConnectLayer::current() { return OverlaySlot<CReConnectLayer>::get(); }

void CReConnectLayer::setRetryHandler(int retryKind, std::function<void()> handler) {
  // There is one handler per kind, and a later registration replaces the earlier one.
  retryHandlers()[retryKind] = std::move(handler);
}

CReConnectLayer::~CReConnectLayer() { OverlaySlot<CReConnectLayer>::forget(this); }

bool CReConnectLayer::init(const std::string& text, int retryKind, bool exitOnClose) {
  if (!engine::Layer::init()) return false;
  retryKind_ = retryKind;
  exitOnClose_ = exitOnClose;
  takeEveryTouch(this, kTouchPriority);
  text_ = addPanel(this, text);
  // The tag doubles as the index into buttons_, so both tags must stay within that array's bounds.
  buttons_[kRetryTag] = addButton(
      this, [this] { retry(); }, "public_Error_Btn5.png", "public_Error_Btn6.png", {245, 359},
      kTouchPriority, kRetryTag);
  buttons_[kCloseTag] = addButton(
      this, [this] { close(); }, "public_Error_Btn3.png", "public_Error_Btn4.png", {385, 359},
      kTouchPriority, kCloseTag);
  return true;
}

void CReConnectLayer::onEnter() {
  engine::Layer::onEnter();
  putButtonsInFront(this);
}

const std::string& CReConnectLayer::getText() const { return text_->getString(); }

CCButton* CReConnectLayer::getButton(int tag) const {
  // The tag is checked before it is used as an index, so an unknown tag gives null.
  return tag == kRetryTag || tag == kCloseTag ? buttons_[tag] : nullptr;
}

void CReConnectLayer::retry() {
  // The dialog stays open with the new text; the screen that resends closes it on the reply.
  text_->setString(CStringManager::getInst()->getString("TIPS_ZZCXLJ"));
  // The handler is looked up at the press, so one registered after the dialog opened is still
  // found. With no handler, or an empty one, only the text changes.
  auto found = retryHandlers().find(retryKind_);
  if (found != retryHandlers().end() && found->second) found->second();
}

void CReConnectLayer::close() {
  const bool exit = exitOnClose_;
  // As in the other dialog, the object must outlive its own removal. Closing does not run the
  // retry handler.
  engine::RefPtr<CReConnectLayer> keep = this;
  OverlaySlot<CReConnectLayer>::forget(this);
  removeFromParent(true);
  if (exit) exitProcess();
}
