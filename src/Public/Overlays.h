// Overlays: what the five single-instance overlays share. Each sits on the running scene (on
// the incoming one while a transition runs) and keeps its one instance in a process-wide
// pointer that it clears itself when it goes, so no pointer outlives the scene that owned it.
#pragma once

namespace engine {
class Node;
class Layer;
}  // namespace engine

// The node the overlays are added to, or null when no scene runs.
engine::Node* overlayParent();
// Closes every overlay (the state is changing and the running scene is about to go).
void closeAllOverlays();
// Serves the overlay's buttons before the overlay's own swallowing handler of equal priority.
void putButtonsInFront(engine::Node* overlay);
