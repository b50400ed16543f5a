// Lighting of coloured surfaces: up to eight point lights and one
// material give each surface point a colour index.
#pragma once

#include "kernel/context.h"

#include "surfaces/box3d.h"

namespace veltra {

struct Light {
  bool on = false;
  float position[3] = {4.0f, -5.0f, 4.0f};
  int mode = 1;  // 1 box coordinates, 2 user coordinates, 3 angles
  float ambient = 0.0f, diffuse = 1.0f, specular = 1.0f;
  float constant = 1.0f, linear = 0.0f, quadratic = 0.0f;
  // Products with the material.
  float ambient_product = 0, diffuse_product = 0, specular_product = 0;
  Vec3 box{4.0f, -5.0f, 4.0f};  // the position in box coordinates the model uses
};

struct LightingState {
  static constexpr int kLights = 8;
  bool on = false;
  Light lights[kLights];
  float material_ambient = 0.2f, material_diffuse = 0.8f, material_specular = 0.0f;
  float exponent = 0.0f;
  float global_ambient = 0.2f;
  float global_term = 0.04f;  // global ambient x material ambient
};

extern const ContextSlot<LightingState> lighting_state_slot;
inline LightingState& lighting_state() { return lighting_state_slot.get(); }

// Whether light was called in the context; unlike the lighting settings
// it outlasts the run. Shading after light owns a screen window's
// background, so a later change of the screen mode does not erase it.
struct LightingUse {
  bool light_called = false;
};
extern const ContextSlot<LightingUse> lighting_use_slot;
inline LightingUse& lighting_use() { return lighting_use_slot.get(); }
// A step of the Started phase: keeps the window's background once light
// was called.
void keep_background_after_light();

// Places the lights given in user coordinates or angles in the box of
// the axis system graf3d sets up; the given values and their form are
// kept, so that each box axis system places them anew.
void resolve_light_positions();
// The colour index of the box point p with unit normal n: the lighting
// model's, or the current colour when lighting is off.
int lighting_colour(const Vec3& p, const Vec3& n);
void lighting_defaults();

}  // namespace veltra
