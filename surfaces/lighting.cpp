// Lighting: up to eight point lights and one material (light, litmod,
// litpos, litopt, matopt) and the colour index of a lit surface point.
#include "surfaces/lighting.h"

#include <algorithm>
#include <cmath>

#include "charts/axes.h"
#include "draw/draw_state.h"
#include "draw/screen_mode.h"
#include "kernel/kernel.h"
#include "veltra.h"

namespace veltra {

// Settings calls write coefficients and positions into per-context state, and each coefficient
// change recomputes cached light-times-material products, so shading a point only reads ready
// values. Positions are kept as the caller gave them and turned into box coordinates separately,
// because that conversion depends on the current axis system. The shading function sums the lights
// that are on and scales the result to a colour index from 0 to 255.
const ContextSlot<LightingState> lighting_state_slot;
const ContextSlot<LightingUse> lighting_use_slot;

namespace {

// Must run after any coefficient change, since lighting_colour reads only the products: a light's
// diffuse 0.5 on a material's 0.8 is stored as 0.4.
void update_products() {
  LightingState& s = lighting_state();
  for (Light& l : s.lights) {
    l.ambient_product = l.ambient * s.material_ambient;
    l.diffuse_product = l.diffuse * s.material_diffuse;
    l.specular_product = l.specular * s.material_specular;
  }
  s.global_term = s.global_ambient * s.material_ambient;
}

// The box position of a light as given: box coordinates, user
// coordinates of the box axis system, or angles.
void resolve(Light& l) {
  // The given position is left untouched, so it can be resolved again under another axis system;
  // mode 1 is used as it stands.
  const float* v = l.position;
  Vec3 p{v[0], v[1], v[2]};
  if (l.mode == 2) p = user_to_box(v[0], v[1], v[2]);
  if (l.mode == 3) p = angles_to_box(v[0], v[1], v[2]);
  l.box = p;
}

float dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// The light number 1..8 as an index, or -1 after warning 2.
int light_index(int id) {
  if (id < 1 || id > LightingState::kLights) {
    warning_int(2, id);
    return -1;
  }
  return id - 1;
}

// The finiteness test comes first because NaN < 0 is false and would otherwise pass. Zero is
// accepted.
bool valid_coefficient(float value) {
  if (!std::isfinite(value)) {
    warning(2);
    return false;
  }
  if (value < 0) {
    warning(1);
    return false;
  }
  return true;
}

}  // namespace

void resolve_light_positions() {
  for (Light& l : lighting_state().lights) resolve(l);
}

// n is used at the length given, so the cosines below assume a unit normal.
int lighting_colour(const Vec3& p, const Vec3& n) {
  const LightingState& s = lighting_state();
  if (!s.on) return colour_state().current;
  const Vec3 eye = box_state().eye;
  float sum = 0;
  for (const Light& light : s.lights) {
    if (!light.on) continue;
    Vec3 l{light.box.x - p.x, light.box.y - p.y, light.box.z - p.z};
    const float d = std::sqrt(dot(l, l));
    // With the light exactly at p, l stays zero, so t is 0 and only the ambient part remains.
    if (d > 0) l = {l.x / d, l.y / d, l.z / d};
    const float t = dot(n, l);
    const float diffuse = t >= 0 ? t * light.diffuse_product : 0;
    const float attenuation = light.constant + light.linear * d + light.quadratic * d * d;
    float specular = 0;
    if (light.specular_product > 1e-35f && t > 1e-7f) {
      Vec3 v{eye.x - p.x, eye.y - p.y, eye.z - p.z};
      const float dv = std::sqrt(dot(v, v));
      if (dv > 0) v = {v.x / dv, v.y / dv, v.z / dv};
      // Mirrors l about n: n = (0,0,1) and l = (0.6,0,0.8) give t = 0.8 and r = (-0.6,0,0.8).
      const Vec3 r{2 * t * n.x - l.x, 2 * t * n.y - l.y, 2 * t * n.z - l.z};
      const float vr = dot(v, r);
      // A negative base with a fractional exponent would make pow return NaN.
      if (vr > 0) specular = std::pow(vr, s.exponent) * light.specular_product;
    }
    sum += (diffuse + light.ambient_product + specular) / attenuation;
  }
  // A total of 0.5 gives 127.5, cut to 127. The range is checked while still a float, since
  // converting an oversized value to int is undefined.
  const float index = std::trunc(0.5f + 254 * (sum + s.global_term));
  return index >= 255 ? 255 : (index > 0 ? int(index) : 0);  // NaN gives 0
}

void keep_background_after_light() {
  if (lighting_use().light_called) keep_window_background();
}

// Leaves lighting_use alone, so an earlier light call is still remembered.
void lighting_defaults() {
  lighting_state() = LightingState{};
  lighting_state().lights[0].on = true;
  update_products();
  resolve_light_positions();
}

}  // namespace veltra

using namespace veltra;

extern "C" {

void light(const char* copt) {
  if (check_level(1, 3, "light")) return;
  const int mode = keyword_index("OFF +ON  ", 2, copt ? copt : "");
  if (!mode) return;
  lighting_state().on = mode == 2;
  // Set for OFF as well as ON, but not for an unrecognised keyword.
  lighting_use().light_called = true;
}

void litmod(int id, const char* copt) {
  if (check_level(1, 3, "litmod")) return;
  const int k = light_index(id);
  if (k < 0) return;
  const int mode = keyword_index("OFF +ON  ", 2, copt ? copt : "");
  if (mode) lighting_state().lights[k].on = mode == 2;
}

void litpos(int id, float xp, float yp, float zp, const char* copt) {
  if (check_level(1, 3, "litpos")) return;
  const int k = light_index(id);
  if (k < 0) return;
  const int mode = keyword_index("ABS +USER+ANGL", 3, copt ? copt : "");
  if (!mode) return;
  // Checked before anything is stored, so a rejected call keeps the old position and mode.
  if (!std::isfinite(xp) || !std::isfinite(yp) || !std::isfinite(zp)) {
    warning(2);
    return;
  }
  Light& l = lighting_state().lights[k];
  l.position[0] = xp, l.position[1] = yp, l.position[2] = zp;
  l.mode = mode;
  // Inside a box axis system the light acts on what is drawn next;
  // otherwise the next graf3d places it.
  if (box_axes_active()) resolve(l);
}

void litopt(int id, float xval, const char* copt) {
  if (check_level(1, 3, "litopt")) return;
  const int k = light_index(id);
  if (k < 0) return;
  const int option = keyword_index("AMBI+DIFF+SPEC+CONS+LINE+QUAD", 6, copt ? copt : "");
  if (!option || !valid_coefficient(xval)) return;
  Light& l = lighting_state().lights[k];
  // The order must match the keyword list, as option counts from 1. A zero constant term becomes
  // 1e-10, which keeps the attenuation divisor above zero when the other terms vanish.
  float* targets[6] = {&l.ambient, &l.diffuse, &l.specular, &l.constant, &l.linear, &l.quadratic};
  *targets[option - 1] = option == 4 && xval == 0 ? 1e-10f : xval;
  update_products();
}

void matopt(float xval, const char* copt) {
  if (check_level(1, 3, "matopt")) return;
  const int option = keyword_index("AMBI+DIFF+SPEC+EXPO", 4, copt ? copt : "");
  if (!option || !valid_coefficient(xval)) return;
  LightingState& s = lighting_state();
  float* targets[4] = {&s.material_ambient, &s.material_diffuse, &s.material_specular, &s.exponent};
  *targets[option - 1] = xval;
  update_products();
}

}  // extern "C"
