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
// Closes the overlays that any new screen replaces: the prompt box and those registered below.
void closeTransientOverlays();
// Overlays written elsewhere (the purchase progress of the coin shop) register their freeInstance
// once, so that a new screen and a state change close them too. Registering twice changes nothing.
void registerTransientOverlay(void (*freeInstance)());
// Serves the overlay's buttons before the overlay's own swallowing handler of equal priority.
void putButtonsInFront(engine::Node* overlay);
