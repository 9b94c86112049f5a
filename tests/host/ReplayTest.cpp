// Replays: a mission the host records as the autoplayer plays it, played back by `--replay`
// into the same state and the same pictures (the last frame's too), in another process and in
// its own; a game that uses every prop kind, recorded and replayed in process; a replay whose
// touches are gone reaches another state and says so; and files that are cut or damaged are
// refused with a message that says which.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Game/CGameDataManager.h"
#include "Game/CNodeData.h"
#include "Game/CNodeMissionData.h"
#include "Game/CSingleGameView.h"
#include "PixelProbe.h"
#include "app/CLayerManager.h"
#include "app/CReplayPlayer.h"
#include "app/CReplayRecorder.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/Touch.h"
#include "engine/io/FileUtils.h"
#include "host/Host.h"
#include "host/HostOptions.h"
#include "host/MissionScene.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace {

std::string contentOf(const std::string& path) {
  return engine::FileUtils::readFile(path).value_or("");
}

int runGame(const std::vector<std::string>& arguments) {
  std::string error;
  auto options = host::parseOptions(arguments, error);
  EXPECT_TRUE(options) << error;
  return options ? host::runHost(*options) : -1;
}

CReplayRecord recordIn(const std::string& path) {
  CReplayRecord record;
  std::string error;
  EXPECT_TRUE(record.parse(contentOf(path), error)) << error;
  return record;
}

// The pictures a run saved: one every ten seconds of game time, and the last frame's.
std::vector<std::string> picturesIn(const testing_support::TempDir& folder) {
  std::vector<std::string> names;
  for (int shot = 1; shot <= 4; ++shot)
    names.push_back(folder.file("shots/screen_00" + std::to_string(shot) + ".png"));
  names.push_back(folder.file("last.png"));
  return names;
}

// Each picture of `replayed` has the very pixels of the same picture of `played`.
void expectSamePictures(const testing_support::TempDir& played,
                        const testing_support::TempDir& replayed, const char* how) {
  const std::vector<std::string> first = picturesIn(played);
  const std::vector<std::string> second = picturesIn(replayed);
  for (size_t i = 0; i < first.size(); ++i) {
    const engine::Image picture = host_testing::readPicture(first[i]);
    const engine::Image again = host_testing::readPicture(second[i]);
    ASSERT_GT(picture.width, 0) << first[i];
    ASSERT_EQ(again.pixels.size(), picture.pixels.size()) << how << ": " << second[i];
    size_t differing = 0;
    for (size_t p = 0; p < picture.pixels.size(); ++p)
      differing += picture.pixels[p] != again.pixels[p];
    EXPECT_EQ(differing, 0u) << how << ": " << second[i];
  }
}

// The game program in a process of its own: a replay on another machine.
int runProgram(const std::string& arguments) {
  // Leaks are the in-process tests' business; the program's own exit status is what counts.
  const std::string command = "ASAN_OPTIONS=detect_leaks=0 " + std::string(GAME_PROGRAM) + " " +
                              arguments + " >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The autoplayer plays mission 4 for 40 seconds: the mission ends in that time and sends its
// result to a server that is not there, whose failure comes back whenever the network says and
// opens a prompt over the board. The replay, in another process and then in the recording's own
// process (after what the recording left in its singletons), reaches the same state and draws
// the same pictures, the last frame's included.
TEST(ReplayTest, ARecordedMissionReplaysToTheSameStateAndTheSameFrames) {
  testing_support::TempDir played;
  testing_support::TempDir elsewhere;
  testing_support::TempDir here;
  const auto pictures = [](const testing_support::TempDir& folder) {
    return std::vector<std::string>{"--screenshot-every", "10",           "--screenshot-dir",
                                    folder.file("shots"), "--screenshot", folder.file("last.png"),
                                    "--writable",         folder.path()};
  };
  std::vector<std::string> recording = {"--fast", "--mission", "4", "--autoplay", "--after", "40"};
  for (const std::string& argument : pictures(played)) recording.push_back(argument);
  ASSERT_EQ(runGame(recording), 0);
  const std::string file = played.file("replays/replay_000001.rpl");
  const CReplayRecord record = recordIn(file);
  EXPECT_EQ(record.mission, 4);
  EXPECT_GT(record.inputs.size(), 20u) << "the autoplayer's touches";
  EXPECT_GT(record.final.score, 0);
  EXPECT_EQ(record.final.finished, 1);
  ASSERT_EQ(record.replies.size(), 1u) << "the mission's result, refused for want of a server";
  EXPECT_EQ(record.replies[0].succeeded, 0);
  EXPECT_LT(record.serialize().size(), 16u * 1024) << "a small file";

  // Status 0: score, lives, result, rows and board the same.
  std::string shots;
  for (const std::string& argument : pictures(elsewhere)) shots += " " + argument;
  EXPECT_EQ(runProgram("--replay " + file + shots), 0);
  expectSamePictures(played, elsewhere, "in another process");
  EXPECT_FALSE(std::filesystem::exists(elsewhere.file("replays"))) << "a replay records nothing";

  std::vector<std::string> replay = {"--replay", file};
  for (const std::string& argument : pictures(here)) replay.push_back(argument);
  EXPECT_EQ(runGame(replay), 0);
  expectSamePictures(played, here, "in the recording's process");

  // Without its touches the same start reaches another board, and the host says so.
  CReplayRecord untouched = record;
  untouched.inputs.clear();
  const std::string bare = here.file("bare.rpl");
  std::ofstream(bare, std::ios::binary) << untouched.serialize();
  EXPECT_EQ(runProgram("--headless --replay " + bare + " --writable " + here.path()), 1);
}

class PropReplayTest : public ::testing::Test {
 protected:
  static constexpr int kMission = 50;  // "mission50.dat", written here
  static constexpr float kStep = 1.0f / 60;
  static tagCoordinate propCell(int prop) { return {1 + prop % 3 * 2, 4 + prop / 3}; }

  void SetUp() override {
    // The twelve prop kinds in rows 4 … 7 under three closed rows (the window does not scroll
    // them away while the closed rows wait), the top row open, mines far below.
    CNodeMissionData map = CNodeMissionData::create(7, 12, 4);
    for (int x = 0; x < 7; ++x) *map.getDataInfo(x, 0) = eNMT_Open;
    for (int prop = 0; prop < 12; ++prop) {
      const tagCoordinate at = propCell(prop);
      *map.getDataInfo(at.x, at.y) = static_cast<unsigned char>(eNMT_Prop01 + prop);
    }
    for (int x : {0, 2, 4, 6}) *map.getDataInfo(x, 11) = eNMT_Mine;
    std::ofstream(maps.file("mission50.dat"), std::ios::binary) << map.serialize();
  }

  void boot() {
    testing_support::BootOptions options;
    options.searchPaths = {maps.path(),   "Config", "Config/Simple", "Fonts/Simple",
                           "MissionData", "music",  "Pictures",      "PicturesLang/Simple"};
    harness.boot(options);
    harness.run(engine::Scene::create());
  }

  testing_support::TempDir maps;
  testing_support::EngineHarness harness;
};

TEST_F(PropReplayTest, AGameThatUsesEveryPropKindReplaysToTheSameBoard) {
  boot();
  CReplayRecorder recorder;
  recorder.start(kMission);
  host::startMission(kMission, false);
  engine::Director& director = engine::Director::getInstance();
  engine::TouchDispatcher& touches = engine::TouchDispatcher::getInstance();
  // The gestures, one every two thirds of a second from the sixth second on (each effect ends
  // first): the two floor obstacles are tapped three times (they crack, then break), the turtle
  // is slid on (it walks), every other prop is tapped once.
  struct Gesture {
    tagCoordinate at;
    bool slide;
  };
  std::vector<Gesture> gestures;
  // The digit-2 opener goes last: it opens the last row's 2s and signs its mines, which wins the
  // board (and ends the player's control of it, as any win does).
  for (int prop : {0, 1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 6}) {
    for (int tap = 0; tap < (prop < 2 ? 3 : 1); ++tap)
      gestures.push_back({propCell(prop), prop == 2});
  }
  for (int frame = 0; frame < 60 * 30; ++frame) {
    const int turn = frame / 40 - 9;
    CSingleGameView* view = host::missionView();
    if (view != nullptr && frame % 40 == 0 && turn >= 0 &&
        turn < static_cast<int>(gestures.size())) {
      const Gesture& gesture = gestures[static_cast<size_t>(turn)];
      engine::Vec2 point;
      view->coordinateToPos(gesture.at, point);
      touches.touchBegan(3, point);
      if (gesture.slide) touches.touchMoved(3, point + engine::Vec2{60, 0});
      touches.touchEnded(3, point + (gesture.slide ? engine::Vec2{60, 0} : engine::Vec2{}));
    }
    recorder.beforeFrame(kStep);
    director.mainLoop(kStep);
  }
  const CReplayRecord record = recorder.finish();
  int used = 0;
  for (int prop = 0; prop < 12; ++prop) {
    const tagNodeData* cell = CNodeData::getInst()->getNodeData(propCell(prop));
    used += cell != nullptr && (cell->isUsed || cell->crackStage > 0);
  }
  // Every kind was touched; the star burst and the fast line removal leave no mark on their cell.
  EXPECT_GE(used, 10) << "the gestures reached the props";
  EXPECT_EQ(record.final.finished, 1) << "the digit-2 opener won the board";
  EXPECT_EQ(record.final.lives, 3);
  CLayerManager::getInst()->reset();

  std::string error;
  CReplayRecord copy;
  ASSERT_TRUE(copy.parse(record.serialize(), error)) << error;
  boot();
  CReplayPlayer player;
  player.setRecord(copy);
  player.start();
  host::startMission(kMission, [&player](CBaseUI* view) { player.attachTo(view); });
  while (!player.done()) director.mainLoop(player.beforeFrame());
  tagReplayState reached;
  EXPECT_TRUE(player.finish(reached)) << CReplayPlayer::describe(reached) << " instead of "
                                      << CReplayPlayer::describe(record.final);
  CLayerManager::getInst()->reset();
}

TEST(ReplayTest, CutOrDamagedFilesAreRefusedWithAClearMessage) {
  CReplayRecord record;
  record.mission = 3;
  record.frames = 100;
  record.steps = {{0, 1.0f / 60}};
  record.inputs = {{10, 0, 0, 1, 3, 100, 200}, {12, 0, 2, 1, 3, 100, 200}};
  record.replies = {{50, 0, 1, 200, "{\"status\":0}", ""}};
  const std::string good = record.serialize();
  std::string flipped = good;
  flipped[good.size() - 10] ^= 0x20;  // inside the reply
  std::string version = good;
  version[4] = 9;
  struct Case {
    const char* what;
    std::string bytes;
    const char* message;
  };
  const Case cases[] = {
      {"empty", "", "not a replay file"},
      {"another file", "PNG picture", "not a replay file"},
      {"cut in the header", good.substr(0, 30), "replay file cut short"},
      {"cut in the inputs", good.substr(0, good.size() - 7), "replay file cut short"},
      {"one byte changed", flipped, "replay file damaged: its checksum does not match"},
      {"a newer version", version, "replay file of version 9"},
      {"bytes added", good + "x", "replay file too long"},
      {"its length changed", good.substr(0, 8) + std::string(4, '\x7f') + good.substr(12),
       "replay file cut short"},
  };
  for (const Case& c : cases) {
    CReplayRecord read = record;
    read.mission = 77;
    std::string error;
    EXPECT_FALSE(read.parse(c.bytes, error)) << c.what;
    EXPECT_EQ(error.rfind(c.message, 0), 0u) << c.what << ": " << error;
    EXPECT_EQ(read.mission, 77) << c.what << ": a refused file changes nothing";
  }
  CReplayRecord read;
  std::string error;
  ASSERT_TRUE(read.parse(good, error)) << error;
  EXPECT_EQ(read.serialize(), good);

  // The host refuses to play it and says why.
  testing_support::TempDir folder;
  std::ofstream(folder.file("cut.rpl"), std::ios::binary) << good.substr(0, good.size() - 7);
  testing_support::LogCapture log;
  EXPECT_EQ(runGame({"--headless", "--replay", folder.file("cut.rpl")}), 2);
  EXPECT_TRUE(log.contains("game: replay refused: replay file cut short"));
}

TEST(ReplayTest, TheReplaysFolderKeepsTheTwentyNewest) {
  testing_support::EngineHarness harness;
  harness.boot({});
  CReplayRecord record;
  std::string last;
  for (int game = 0; game < 23; ++game) {
    record.mission = game;
    last = CReplayRecorder::save(record);
  }
  const std::string folder = harness.writablePath() + "replays/";
  EXPECT_EQ(last, folder + "replay_000023.rpl");
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) ++files, (void)entry;
  EXPECT_EQ(files, CReplayRecorder::kKept);
  EXPECT_FALSE(std::filesystem::exists(folder + "replay_000003.rpl"));
  EXPECT_TRUE(std::filesystem::exists(folder + "replay_000004.rpl"));
  EXPECT_EQ(recordIn(last).mission, 22);
}

}  // namespace
