// The map check: small boards whose answer is known by hand (each rule of the solver, a guess at
// a known cell, a 50/50 at the end), and every mission map the game ships, the first-run
// tutorial's board among them.
#include "Game/CNoGuessCheck.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Game/CNodeMissionData.h"
#include "tests/support/TempDir.h"

namespace {

// Rows of cells as the map sources draw them: o open, . closed, * mine, p a prop.
CNodeMissionData mapOf(const std::vector<std::string>& rows) {
  CNodeMissionData map = CNodeMissionData::create(static_cast<int>(rows.front().size()),
                                                  static_cast<int>(rows.size()), 0);
  for (size_t y = 0; y < rows.size(); ++y) {
    for (size_t x = 0; x < rows[y].size(); ++x) {
      const char c = rows[y][x];
      const int value = c == 'o' ? eNMT_Open : c == '*' ? eNMT_Mine : c == 'p' ? eNMT_Prop01 : 1;
      map.mineCount += value == eNMT_Mine;
      *map.getDataInfo(static_cast<int>(x), static_cast<int>(y)) =
          static_cast<unsigned char>(value);
    }
  }
  return map;
}

TEST(NoGuessCheckTest, SmallBoardsWithKnownAnswers) {
  struct Case {
    const char* what;
    std::vector<std::string> rows;
    int kind;
    int guesses;
    tagCoordinate firstGuess;
    int hardestRule;
  };
  const Case cases[] = {
      {"a digit's own count",
       {"oooo", "....", ".*.."},
       tagMapVerdict::eKind_Solvable,
       0,
       {-1, -1},
       CMineSolver::eRule_Single},
      {"one digit's cells inside another's",
       {"ooo", "*.*"},
       tagMapVerdict::eKind_Solvable,
       0,
       {-1, -1},
       CMineSolver::eRule_Subset},
      // 2 among three cells and 1 among three overlapping ones: the left cell is a mine and
      // the right one safe, which no pair of digits says alone.
      {"overlapping digits",
       {"poop", "**.."},
       tagMapVerdict::eKind_Solvable,
       0,
       {-1, -1},
       CMineSolver::eRule_Enumeration},
      // No digit sees the middle cell: only the board's mine count decides it.
      {"the count, no mine left",
       {"p.p"},
       tagMapVerdict::eKind_Solvable,
       0,
       {-1, -1},
       CMineSolver::eRule_Enumeration},
      {"the count, one mine left",
       {"p*p"},
       tagMapVerdict::eKind_Solvable,
       0,
       {-1, -1},
       CMineSolver::eRule_Enumeration},
      {"a guess at the opening, then logic",
       {"oo", "*.", "..", ".."},
       tagMapVerdict::eKind_NeedsGuess,
       1,
       {1, 1},
       CMineSolver::eRule_Enumeration},
      {"a 50/50 at the end",
       {"oo", "..", "*."},
       tagMapVerdict::eKind_NeedsGuess,
       1,
       {1, 2},
       CMineSolver::eRule_Single},
      // Props keep the two pairs apart: one guess each.
      {"two separate 50/50s",
       {"oopoo", "*.p.*"},
       tagMapVerdict::eKind_NeedsGuess,
       2,
       {1, 1},
       CMineSolver::eRule_Single},
      // After the guessed corner the count clears the cells no digit sees yet.
      {"no opening at all",
       {"...", ".*.", "..."},
       tagMapVerdict::eKind_NeedsGuess,
       1,
       {0, 0},
       CMineSolver::eRule_Enumeration},
  };
  CNoGuessCheck check;
  for (const Case& c : cases) {
    const tagMapVerdict verdict = check.check(mapOf(c.rows));
    EXPECT_EQ(verdict.kind, c.kind) << c.what;
    EXPECT_EQ(verdict.guesses, c.guesses) << c.what;
    EXPECT_EQ(verdict.firstGuess, c.firstGuess) << c.what;
    EXPECT_EQ(verdict.hardestRule, c.hardestRule) << c.what;
    EXPECT_EQ(verdict.wrongMoves, 0) << c.what;
    EXPECT_FALSE(verdict.searchCut) << c.what;
  }
}

// As the autoplayer asks: the board's count unknown, rows under the window still closed.
TEST(NoGuessCheckTest, TheSolverDecidesOverlappingDigitsWithoutTheMineCount) {
  CMineSolver solver;
  solver.reset(4, 3, -1);
  solver.setBlank(0, 0);
  solver.setDigit(1, 0, 2);
  solver.setDigit(2, 0, 1);
  solver.setBlank(3, 0);
  EXPECT_EQ(solver.deduce(), CMineSolver::eRule_Enumeration);
  EXPECT_EQ(solver.mineCells(), std::vector<int>{4});  // (0, 1)
  EXPECT_EQ(solver.safeCells(), std::vector<int>{7});  // (3, 1)
  // With (3, 1) known safe the right digit's cells lie inside the left one's: the cheaper rule
  // answers, and the enumeration is not run.
  solver.setBlank(3, 1);
  EXPECT_EQ(solver.deduce(), CMineSolver::eRule_Subset);
  EXPECT_EQ(solver.mineCells(), std::vector<int>{4});
  EXPECT_TRUE(solver.safeCells().empty());
}

TEST(NoGuessCheckTest, MapsTheBoardCannotFixAreNotJudged) {
  CNoGuessCheck check;
  CNodeMissionData generated = mapOf({"ooo", "...", "..."});
  generated.mineCount = 2;  // two mines the generator places anew each game
  EXPECT_EQ(check.check(generated).kind, tagMapVerdict::eKind_Unfixed);
  CNodeMissionData cut = mapOf({"ooo", "..."});
  cut.data.resize(4);
  EXPECT_EQ(check.check(cut).kind, tagMapVerdict::eKind_Invalid);
}

TEST(NoGuessCheckTest, EveryShippedMissionMapIsSolvableWithoutAGuess) {
  const std::string folder = testing_support::sourceDir() + "Resources/MissionData/";
  int checked = 0;
  for (int mission = 1; mission <= 99; ++mission) {
    char name[32];
    std::snprintf(name, sizeof name, "mission%02d.dat", mission);
    std::ifstream file(folder + name, std::ios::binary);
    if (!file) continue;
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                                     std::istreambuf_iterator<char>());
    CNodeMissionData map;
    ASSERT_TRUE(map.parse(bytes, name)) << name;
    CNoGuessCheck check;
    const tagMapVerdict verdict = check.check(map);
    EXPECT_EQ(verdict.kind, tagMapVerdict::eKind_Solvable)
        << name << ": first guess at (" << verdict.firstGuess.x << ", " << verdict.firstGuess.y
        << ")";
    EXPECT_EQ(verdict.wrongMoves, 0) << name;
    ++checked;
  }
  // Missions 1 … 31 and the first-run tutorial's board (99).
  EXPECT_EQ(checked, 32);
}

}  // namespace
