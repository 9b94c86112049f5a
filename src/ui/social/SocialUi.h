// SocialUi: what the rankings, boards and profile screens share beside the online screens'
// helpers (ui/online): the way back to a recorded screen, pictures and digit labels, the back
// item and the text of a daily rank class.
#pragma once

#include <initializer_list>
#include <string>

#include "engine/core/Types.h"

namespace engine {
class LabelAtlas;
class MenuItem;
class Sprite;
}  // namespace engine
class CBaseUI;

// The screen recorded to return to when it is one of `allowed`, else the rank challenge (4).
int jumpBackLayer(std::initializer_list<int> allowed);
// The picture `file` at `position`, scaled by `scale`.
engine::Sprite* placed(const char* file, engine::Vec2 position, float scale = 1);
// A digit label of one of the 47 × 58 digit atlases.
engine::LabelAtlas* digitLabel(int value, const char* atlas, float scale, engine::Vec2 anchor,
                               engine::Vec2 position);
// The back item "game_list_back1.png"/"game_list_back2.png" at `position`; its click reaches
// the screen's backCall.
engine::MenuItem* backItem(CBaseUI* screen, engine::Vec2 position, int tag = 0);
// The text of a daily rank class written as "CLASS|…|suffix": the class's text, followed by
// the suffix except for the elite class. An empty text gives "RANK_NULL"'s text. A class
// outside the four, or a text of fewer than three fields, gives "-": the board cannot tell
// which class it is, and a guessed one would mislead.
std::string rankClassText(const std::string& rankName);
