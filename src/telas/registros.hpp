// State of the screen and form framework (screen library, display copy, current fields,
// editor settings, windows). Filled in by the framework.
#pragma once

namespace korventa {

struct EstadoTelas {};

} // namespace korventa
