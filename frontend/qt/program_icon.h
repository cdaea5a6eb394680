#pragma once

#include <QIcon>

namespace mirtel {

// The clock's wristwatch, rendered from its SVG at build time in the sizes a desktop asks for.
QIcon ProgramIcon();

}  // namespace mirtel
