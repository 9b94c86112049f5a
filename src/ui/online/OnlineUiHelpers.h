// Small pieces the one-against-one screens share: localized texts, a head picture as a button,
// opening a player's personal information, and the vitality shown on the lobby.
#pragma once

#include <functional>
#include <string>

namespace engine {
class Node;
class Ref;
}  // namespace engine
class CCButton;

// The localized text of `key`.
std::string onlineText(const char* key);
// The head picture `picId` of "headImg.plist" as a button at `scale`.
CCButton* headButton(int picId, float scale, std::function<void(engine::Ref*)> pressed);
// Shows the personal information of the account with numeric id `accountId` over the screens.
void openPersonalInfo(int accountId);
// Removes the child of `parent` tagged `tag`, when there is one.
void removeTagged(engine::Node* parent, int tag);
