// Anchor of the game core library while its subsystems are still being written.
namespace game {
int coreVersion() { return 1; }
}  // namespace game
