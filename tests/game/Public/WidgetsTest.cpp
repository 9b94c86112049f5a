// The game's own widgets under touches: the button (press, drag off, disabled pass-through,
// shrink without a pressed picture), the image menu item's click notice, the counting label,
// the grey sprite, the clip layer under show-all and the ranking list rows.
#include <gtest/gtest.h>

#include "Public/CCButton.h"
#include "Public/CCMyLabelAtlas.h"
#include "Public/CClipLayer.h"
#include "Public/CList.h"
#include "Public/CMyMenuItemImage.h"
#include "Public/GraySprite.h"
#include "Public/UIHelpers.h"
#include "app/CLayerManager.h"
#include "app/CSoundManager.h"
#include "engine/audio/NullAudioEngine.h"
#include "engine/core/Director.h"
#include "engine/core/NotificationCenter.h"
#include "engine/core/Scene.h"
#include "engine/ui/LabelTTF.h"
#include "engine/ui/Menu.h"
#include "engine/ui/SpriteFrame.h"
#include "net/MatchRecords.h"
#include "tests/game/support/ShellTestSupport.h"

// Puts the widgets on a running scene, drives them with simulated touches or direct calls, and
// checks what they report and show. The fixture lays a touch-counting layer under everything, and
// addButton gives a button whose callback raises clicks, so a touch test can tell a touch the
// button took from one that went on beneath. The list tests fill the shared record singletons
// first and then ask a list to fill a cell by hand. The scissor test boots a harness of its own
// because it needs another frame size.
class WidgetsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    harness.boot(shell_test::gameBootOptions());
    scene = engine::Scene::create();
    beneath = shell_test::Beneath::create();
    scene->addChild(beneath);
    harness.run(scene);
    harness.stepFrames(1);
  }
  // An empty pressed name gives a button without a pressed picture. The scene already runs, so the
  // button can be touched as soon as this returns, at (320, 480).
  CCButton* addButton(const std::string& pressed = "") {
    CCButton* button = getButton([this](engine::Ref*) { ++clicks; }, "btn_close_n.png", pressed,
                                 nullptr, "", "", -128);
    button->setPosition(320, 480);
    scene->addChild(button);
    return button;
  }
  testing_support::EngineHarness harness;
  engine::Scene* scene = nullptr;
  shell_test::Beneath* beneath = nullptr;
  int clicks = 0;
};

TEST_F(WidgetsTest, AButtonFiresOnReleaseOverIt) {
  CCButton* button = addButton("btn_close_s.png");
  harness.touchDown(0, {320, 480});
  EXPECT_EQ(button->getState(), CCButton::kStatePressed);
  // The picture shown is the child under kImageTag, so a press must have put the picture of state
  // 8 there.
  EXPECT_EQ(button->getChildByTag(CCButton::kImageTag), button->getImageForState(8));
  harness.touchUp(0, {320, 480});
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(button->getState(), CCButton::kStateNormal);
  EXPECT_EQ(beneath->touches, 0) << "the button claimed the touch";
}

// An overlay opening puts its buttons in front of the handlers of their priority; a button
// already pressed then still hears its release.
TEST_F(WidgetsTest, AButtonPutInFrontWhilePressedStillFiresOnRelease) {
  CCButton* button = addButton("btn_close_s.png");
  harness.touchDown(0, {320, 480});
  // Called between down and up, so the registration changes while the button holds the touch. If
  // the claim were lost here, clicks would stay 0 and the button would stay pressed.
  button->registerAgain();
  harness.touchUp(0, {320, 480});
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(button->isPressed());
  EXPECT_EQ(button->getState(), CCButton::kStateNormal);
}

TEST_F(WidgetsTest, APressDraggedOffAndBackDoesNotFire) {
  CCButton* button = addButton("btn_close_s.png");
  harness.touchDown(0, {320, 480});
  // Leaving the button ends the press for good: coming back with the same finger does not press it
  // again, so the release over it is no click.
  harness.touchMove(0, {500, 700});
  EXPECT_EQ(button->getState(), CCButton::kStateNormal);
  harness.touchMove(0, {320, 480});
  harness.touchUp(0, {320, 480});
  EXPECT_EQ(clicks, 0);
}

TEST_F(WidgetsTest, ADisabledButtonLetsTheTouchThrough) {
  CCButton* button = addButton();
  button->setState(CCButton::kStateDisabled);
  harness.tap({320, 480});
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(beneath->touches, 1);
  // The same tap is now claimed again: clicks goes to 1 while the count beneath stays at 1.
  button->setState(CCButton::kStateNormal);
  harness.tap({320, 480});
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(beneath->touches, 1);
}

TEST_F(WidgetsTest, AButtonInAClippingLayerIsPressedOnlyWhereItIsDrawn) {
  CCButton* button = addButton();
  CClipLayer* clip = CClipLayer::create();
  // The clip ends at y = 480, the button's middle. The taps at 485 and 475 both lie within the
  // button's own bounds, so only the clip decides between them.
  clip->setClipRect({0, 0, 640, 480});  // the button's upper half is cut away
  clip->setIsClip(true);
  // Keeps the button alive while it has no parent; after addChild the clip layer holds it and the
  // extra reference is given back.
  button->retain();
  button->removeFromParent();
  clip->addChild(button);
  button->release();
  scene->addChild(clip);
  harness.stepFrames(1);
  harness.tap({320, 485});
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(beneath->touches, 1) << "the touch went on beneath";
  harness.tap({320, 475});
  EXPECT_EQ(clicks, 1);
}

TEST_F(WidgetsTest, AButtonWithoutAPressedPictureShrinksWhilePressed) {
  CCButton* button = addButton();
  harness.touchDown(0, {320, 480});
  // The shrink stands in for the missing picture and must be undone on release, or each press
  // would leave the button smaller.
  EXPECT_FLOAT_EQ(button->getScale(), 0.9f);
  harness.touchUp(0, {320, 480});
  EXPECT_FLOAT_EQ(button->getScale(), 1.0f);
  EXPECT_EQ(clicks, 1);
}

TEST_F(WidgetsTest, AHiddenButtonTakesNoTouch) {
  CCButton* button = addButton();
  engine::Node* holder = engine::Node::create();
  button->retain();
  button->removeFromParent(false);
  holder->addChild(button);
  button->release();
  scene->addChild(holder);
  // Only the holder is hidden; the button's own flag is untouched, so the button has to respect
  // the visibility of its ancestors.
  holder->setVisible(false);
  harness.tap({320, 480});
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(beneath->touches, 1);
}

TEST_F(WidgetsTest, AButtonClickAndAMenuItemClickBothSoundTheClick) {
  addButton();
  harness.tap({320, 480});
  int itemClicks = 0;
  // With no selected picture named, the item makes its own from the normal one at half brightness
  // (128 of 255). It is never added to the scene, so later taps reach only the button and the item
  // is clicked through activate.
  CMyMenuItemImage* item = CMyMenuItemImage::create("btn_close_n.png", "",
                                                    [&itemClicks](engine::Ref*) { ++itemClicks; });
  ASSERT_NE(item, nullptr);
  ASSERT_NE(item->getSelectedImage(), nullptr) << "a darkened normal picture when pressed";
  EXPECT_EQ(item->getSelectedImage()->getColor(), (engine::Color3B{128, 128, 128}));
  item->activate();
  EXPECT_EQ(itemClicks, 1);
  // Nothing listens before the sound manager exists; create it and click again.
  auto& audio = *engine::NullAudioEngine::installed();
  // Clears whatever was played so far, so the list below holds exactly one sound from the item and
  // one from the button.
  audio.clearHistory();
  CSoundManager::getInst();
  item->activate();
  harness.tap({320, 480});
  EXPECT_EQ(audio.playedEffectFiles(), (std::vector<std::string>{"button.mp3", "button.mp3"}));
}

// An item stands centred on its position, as the screens place their buttons by their middle: a
// tap there presses it, a tap just past its half width does not.
TEST_F(WidgetsTest, AnImageItemIsCentredOnItsPosition) {
  struct Case {
    bool fromSheet;
    engine::Vec2 offset;
    int clicks;
  };
  // The sheet has to be loaded first, since createWithFrameName looks its frame up by name.
  ASSERT_TRUE(engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile("style01.plist"));
  for (const Case c :
       {Case{false, {0, 0}, 1}, Case{false, {-20, 0}, 1}, Case{true, {0, 0}, 1},
        Case{false, {40, 0}, 0}, Case{false, {-40, 0}, 0}, Case{true, {0, -40}, 0}}) {
    // A fresh count for each case, hiding the fixture's. The callback refers to it, so the menu is
    // removed before the case ends.
    int clicks = 0;
    auto count = [&clicks](engine::Ref*) { ++clicks; };
    CMyMenuItemImage* item =
        c.fromSheet ? CMyMenuItemImage::createWithFrameName("style01_flag.png", "", count)
                    : CMyMenuItemImage::create("btn_close_n.png", "", count);
    ASSERT_NE(item, nullptr);
    // The half sizes decide the cases: a 70 wide item at x = 200 spans 165 to 235, so a tap at 180
    // hits and one at 240 misses. An item standing on its corner would span 200 to 270 and give
    // the opposite results.
    const engine::Size size = c.fromSheet ? engine::Size{60, 70} : engine::Size{70, 70};
    ASSERT_EQ(item->getContentSize(), size);
    item->setPosition(200, 300);
    engine::Menu* menu = engine::Menu::create({item});
    // With the menu at the origin, the item's position is also its place in the scene.
    menu->setPosition(0, 0);
    scene->addChild(menu);
    harness.stepFrames(1);
    harness.tap(engine::Vec2{200, 300} + c.offset);
    EXPECT_EQ(clicks, c.clicks) << c.fromSheet << " " << c.offset.x << "," << c.offset.y;
    menu->removeFromParent();
  }
}

TEST_F(WidgetsTest, TheCountingLabelCountsUpToItsLastValueAndStops) {
  CCMyLabelAtlas* label = CCMyLabelAtlas::create("0", "digit_02.png", 47, 58, '0', 3);
  scene->addChild(label);
  label->scroll();
  std::vector<std::string> seen;
  for (int i = 0; i < 8; ++i) {
    harness.stepFor(0.1f);
    // Repeated samples are dropped, so the list holds each text once, in order. Eight samples
    // cover 0.8 s, long enough to show that nothing follows 3.
    if (seen.empty() || seen.back() != label->getString()) seen.push_back(label->getString());
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"0", "1", "2", "3"}));

  // Starts above its last value: 7 is already past 3, so scrolling must leave it alone and not
  // count down.
  CCMyLabelAtlas* below = CCMyLabelAtlas::create("7", "digit_02.png", 47, 58, '0', 3);
  scene->addChild(below);
  below->scroll();
  harness.stepFor(0.5f);
  EXPECT_EQ(below->getString(), "7");
}

TEST_F(WidgetsTest, GreySpritesStartGreyAndCanReturn) {
  GraySprite* sprite = GraySprite::create("btn_close_n.png");
  ASSERT_NE(sprite, nullptr);
  EXPECT_TRUE(sprite->getIsGray());
  sprite->setGray(false);
  EXPECT_FALSE(sprite->getIsGray());
  // The last argument asks the helper for the grey kind of sprite.
  engine::Sprite* plain = getSprite("btn_close_n.png", "", true);
  ASSERT_NE(dynamic_cast<GraySprite*>(plain), nullptr);
}

TEST(ClipLayerView, TheScissorBoxFollowsTheShowAllScaleAndLetterBox) {
  testing_support::EngineHarness harness;
  testing_support::BootOptions options = shell_test::gameBootOptions();
  // Set before boot, which takes the frame size from the options.
  options.frameSize = {720, 1280};
  harness.boot(options);
  CClipLayer* clip = CClipLayer::create();
  clip->setClipRect({40, 100, 560, 600});
  engine::Rect box = clip->getScissorBox();
  // One scale (1.125 = 720 / 640), the design area centred: 100 pixels above and below.
  EXPECT_FLOAT_EQ(box.origin.x, 45);
  // Traced for y: 100 * 1.125 = 112.5, plus the 100 pixel bar below gives 212.5. The width fills
  // the frame, so x is just 40 * 1.125 = 45.
  EXPECT_FLOAT_EQ(box.origin.y, 212.5f);
  EXPECT_FLOAT_EQ(box.size.width, 630);
  EXPECT_FLOAT_EQ(box.size.height, 675);
  EXPECT_FALSE(clip->getIsClip());

  engine::Scene* scene = engine::Scene::create();
  scene->addChild(clip);
  clip->addChild(engine::Sprite::create("btn_close_n.png"));
  // Clipping is off by default, so without this no clip command would be drawn.
  clip->setIsClip(true);
  harness.run(scene);
  harness.stepFrames(1);
  const auto& commands = engine::Director::getInstance().lastDrawList().commands();
  auto push = std::find_if(commands.begin(), commands.end(), [](const engine::DrawCommand& c) {
    return c.kind == engine::DrawKind::PushClip;
  });
  ASSERT_NE(push, commands.end());
  // The draw command carries the rectangle in design units, not the scaled scissor box.
  EXPECT_EQ(push->clipRect, (engine::Rect{40, 100, 560, 600}));
}

TEST_F(WidgetsTest, LuckRowsPastTheirListShowNothingAndOthersShowTheRankOnly) {
  KLuckData::instance()->yesterdayLuckRank = {{1, "", 500}};
  CList* luck = CList::create({600, 400}, {20, 100}, {600, 37}, 3, CList::eLIST_Luck, -130);
  ASSERT_NE(luck, nullptr);
  engine::TableViewCell* cell = engine::TableViewCell::create();
  luck->fillCell(cell, 0);
  std::vector<std::string> texts;
  // Returning false for every node keeps the search going through the whole cell, so all label
  // texts are collected.
  testing_support::findNode(cell, [&texts](engine::Node* node) {
    if (auto* label = dynamic_cast<engine::LabelTTF*>(node)) texts.push_back(label->getString());
    return false;
  });
  EXPECT_EQ(texts, (std::vector<std::string>{"1", "--", "500"}));
  // The same cell is filled again, as a table reuses its cells, so the three labels of row 0 must
  // be gone.
  luck->fillCell(cell, 2);  // beyond the single entry
  EXPECT_EQ(cell->getChildrenCount(), 0u);

  CRankInfoData::instance()->scoreList = {{11, "甲", 3, 900}};
  CList* scores = CList::create({600, 400}, {20, 100}, {600, 106}, 5, CList::eLIST_Score, -130);
  engine::TableViewCell* row = engine::TableViewCell::create();
  scores->fillCell(row, 4);
  engine::Node* background = row->getChildByTag(CList::kBackgroundTag);
  ASSERT_NE(background, nullptr);
  EXPECT_EQ(background->getChildrenCount(), 1u) << "only the rank";
  // The refill has to keep the same background node, since the pointer taken before it is read
  // again after it.
  scores->fillCell(row, 0);
  EXPECT_GT(background->getChildrenCount(), 1u);
}

TEST_F(WidgetsTest, TappingAHeadInAMatchBoardOpensThatPlayersInformation) {
  engine::Layer* sceneLayer = engine::Layer::create();
  scene->addChild(sceneLayer);
  CLayerManager* layers = CLayerManager::getInst();
  layers->setCurSence(sceneLayer);
  // A bare screen stands for the rank state: its own lists would lie over this test's cell.
  layers->registerScreen(eLT_RankState, [] { return CBaseUI::create(); });
  // The rank state must be showing before the tap: it is the screen the tap hides and notes as the
  // one to return to.
  layers->showUI(eLT_RankState, true);
  // The information screen notes the marker it finds as it opens.
  int markerWhileOpening = 0;
  layers->registerScreen(eLT_PersonalInfo, [&markerWhileOpening] {
    struct Info : CBaseUI {
      void show(bool flag) override {
        // Read before the base class shows the screen, to catch the value set just for the
        // opening.
        if (flag) *seen = CCurrPerSonalData::instance()->queryById;
        CBaseUI::show(flag);
      }
      int* seen = nullptr;
    };
    Info* info = engine::createObject<Info>();
    info->seen = &markerWhileOpening;
    return info;
  });

  CRankInfoData::instance()->today.list = {{4321, "乙", 1002, 1200}};
  // The list is never put on the scene, so this reference keeps it alive through the tap.
  engine::RefPtr<CList> list =
      CList::create({600, 400}, {20, 100}, {600, 106}, 1, CList::eLIST_Today, -130);
  ASSERT_TRUE(list);
  EXPECT_EQ(list->numberOfCellsInTableView(list->getTable()), 1u);
  engine::TableViewCell* cell = engine::TableViewCell::create();
  list->fillCell(cell, 0);
  sceneLayer->addChild(cell);
  auto* head = dynamic_cast<CCButton*>(testing_support::findNode(
      cell, [](engine::Node* node) { return dynamic_cast<CCButton*>(node) != nullptr; }));
  ASSERT_NE(head, nullptr);
  // The player's id travels as the button's index and arrives in the personal data as the text
  // "4321".
  EXPECT_EQ(head->getIdx(), 4321);
  harness.tap(testing_support::worldPosition(head));

  EXPECT_EQ(CCurrPerSonalData::instance()->person, "4321");
  // The marker is -1 only while the screen opens and is back at 0 once the tap is done.
  EXPECT_EQ(markerWhileOpening, -1);
  EXPECT_EQ(CCurrPerSonalData::instance()->queryById, 0);
  EXPECT_EQ(CLayerJumpBackData::instance()->layerId, eLT_RankState);
  EXPECT_FALSE(layers->getLayer(eLT_RankState)->isVisible());
  ASSERT_NE(layers->getLayer(eLT_PersonalInfo), nullptr);
  EXPECT_TRUE(layers->getLayer(eLT_PersonalInfo)->isVisible());
  // The row count is set on its own: four rows although the record list holds one entry.
  list->refreshCellNum(4);
  EXPECT_EQ(list->getTable()->getCellCount(), 4u);
  layers->reset();
}
