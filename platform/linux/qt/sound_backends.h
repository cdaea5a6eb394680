#pragma once

#include <string>
#include <vector>

namespace mirtel {

// Where the sound backend may be, in the order to try: beside the executable, so that a build
// tree works as it stands, then in the program's library folder relative to the executable
// (for a package built for another prefix), then where it was configured to be installed.
std::vector<std::string> SoundBackendFiles();

}  // namespace mirtel
