#pragma once

#include <memory>

#include "tick_source.h"

namespace mirtel {

// The most exact tick source the system offers: a timer on the wall clock's own instants where
// there is one, else a millisecond timer. Both run in the Qt event loop.
std::unique_ptr<ITickSource> MakeTickSource();

}  // namespace mirtel
