#pragma once

#include <QIcon>

// The clock's wristwatch, drawn from its SVG at the sizes a desktop asks for.
QIcon ProgramIcon();
