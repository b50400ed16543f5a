// The text services the charts use: drawing a text at a temporary height
// and angle, measuring it, formatting numbers, frames, exponent mode.
#pragma once

#include "draw/outlines.h"
#include "text/text.h"
