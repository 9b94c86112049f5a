// NetLayer: installs the network layer under the shell at start-up: the shell's network
// hand-over (CLogicNetSeam) filled with the request catalogue, so that the start-up scene's
// version check and login really go out, to the server and with the CA of the game options.
#pragma once

// Forgets the network settings read so far (the game options may change them) and installs
// the shell's network hand-over unless one is installed already.
void installNetworkLayer();
