#pragma once

#include <string>

namespace app {

// Hands the command over to the window program (garage-window), which links the SDL
// front end: it replaces this process and runs the same command line. It is looked
// for where the install puts it, relative to this program's folder (so a moved
// install and a build tree find theirs), then at the configured install path, and
// nowhere else: no search path or environment variable can make the command run
// another file.
// Returns only when it cannot, with the reason.
std::string runWindowProgram(char** argv);

}  // namespace app
