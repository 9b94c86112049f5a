// Small pieces the one-against-one screens share: localized texts, a head picture as a button,
// and the vitality shown on the lobby. (A player's personal information opens with
// CList::openPersonalInfo, as from the ranking lists.)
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
// Removes the child of `parent` tagged `tag`, when there is one.
void removeTagged(engine::Node* parent, int tag);
