// State of curves and legends.
#pragma once

namespace veltra {

struct CurveState {};

struct LegendState {};

}  // namespace veltra
