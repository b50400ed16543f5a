// reset: restores the defaults of one parameter group.
#include <cstring>

#include "draw/pen.h"
#include "kernel/kernel.h"
#include "kernel/state.h"
#include "veltra.h"

namespace veltra {

namespace {

void restore_clipping() {
  PenState& p = g.pen;
  p.clip_circle = false;
  p.clip_xmin = p.clip_ymin = 0;
  p.clip_xmax = g.page.width;
  p.clip_ymax = g.page.height;
}

void restore_colour() { select_colour(g.colour.foreground); }
void restore_height() { g.text.height = 36; }
void restore_angle() { g.text.angle = 0; }
void restore_pattern() { g.fill.pattern = 0; }

using Restore = void (*)();

struct Group {
  const char* keyword;
  Restore restore;  // nullptr: the group's parameters do not exist yet
};

// In table order. Groups whose routines are not built yet are accepted and
// restore nothing.
const Group kGroups[] = {
    {"ALL", set_defaults}, {"ANGL", restore_angle}, {"AUTR", nullptr}, {"AX3L", nullptr},
    {"AXCL", nullptr}, {"AXEN", nullptr}, {"AXIS", nullptr}, {"AXSL", nullptr},
    {"AXSP", nullptr}, {"BARD", nullptr}, {"BARG", nullptr}, {"BARP", nullptr},
    {"BART", nullptr}, {"BARW", nullptr}, {"BASA", nullptr}, {"CENT", nullptr},
    {"CHAA", nullptr}, {"CHAB", nullptr}, {"CHAS", nullptr}, {"CHAW", nullptr},
    {"CHNC", nullptr}, {"CHNP", nullptr}, {"CIRC", nullptr}, {"CLPB", restore_clipping},
    {"CLPM", nullptr}, {"CLPW", restore_clipping}, {"CLRC", nullptr}, {"COLM", nullptr},
    {"COLO", restore_colour}, {"COLR", nullptr}, {"CONC", nullptr}, {"CONG", nullptr},
    {"CONM", nullptr}, {"DIGI", nullptr}, {"EUSH", nullptr}, {"EXPZ", nullptr},
    {"FILB", nullptr}, {"FILC", nullptr}, {"FIXS", nullptr}, {"FLAB", nullptr},
    {"FRAM", nullptr}, {"FRME", nullptr}, {"GAPC", nullptr}, {"GRAC", nullptr},
    {"HEIG", restore_height}, {"HNAM", nullptr}, {"HTIT", nullptr}, {"IANG", nullptr},
    {"INTA", nullptr}, {"LABC", nullptr}, {"LABD", nullptr}, {"LABE", nullptr},
    {"LABJ", nullptr}, {"LABP", nullptr}, {"LABT", nullptr}, {"LEGC", nullptr},
    {"LFTT", nullptr}, {"LINC", nullptr}, {"LINS", nullptr}, {"LOGT", nullptr},
    {"MAPM", nullptr}, {"MAPP", nullptr}, {"MAPR", nullptr}, {"MAPS", nullptr},
    {"MDFM", nullptr}, {"MIXA", nullptr}, {"MIXL", nullptr}, {"TVLA", nullptr},
    {"TVLC", nullptr}, {"TVLS", nullptr}, {"MYLA", nullptr}, {"NAMD", nullptr},
    {"NAME", nullptr}, {"NEGL", nullptr}, {"NEWM", nullptr}, {"NOAR", nullptr},
    {"NOBA", nullptr}, {"NOBG", nullptr}, {"NOCH", nullptr}, {"NOCL", nullptr},
    {"NOFI", nullptr}, {"NOGR", nullptr}, {"NOHI", nullptr}, {"NOLI", nullptr},
    {"NUMF", nullptr}, {"NUMO", nullptr}, {"ORIG", nullptr}, {"PATC", nullptr},
    {"PIEE", nullptr}, {"PIEL", nullptr}, {"PIEV", nullptr}, {"POLC", nullptr},
    {"PROJ", nullptr}, {"RGTL", nullptr}, {"RVYN", nullptr}, {"SCAL", nullptr},
    {"SETB", nullptr}, {"SETC", restore_colour}, {"SETE", nullptr}, {"SETG", nullptr},
    {"SETM", nullptr}, {"SETR", nullptr}, {"SETS", nullptr}, {"SHDC", nullptr},
    {"SHDP", restore_pattern}, {"SHIE", nullptr}, {"SHLS", nullptr}, {"SMXA", nullptr},
    {"SPLM", nullptr}, {"SURC", nullptr}, {"SURS", nullptr}, {"SURV", nullptr},
    {"SYMR", nullptr}, {"THKC", nullptr}, {"TICK", nullptr}, {"TICL", nullptr},
    {"TICP", nullptr}, {"TIMO", nullptr}, {"TITL", nullptr}, {"UNIT", nullptr},
    {"VIEW", nullptr}, {"VKXB", nullptr}, {"VKYB", nullptr}, {"VKYT", nullptr},
    {"WIDB", nullptr}, {"WIND", nullptr}, {"WINM", nullptr}, {"WINS", nullptr},
    {"ZSCA", nullptr},
};

}  // namespace

int reset_group_count() { return int(std::size(kGroups)); }

}  // namespace veltra

using namespace veltra;

extern "C" void reset(const char* keyword) {
  check_level(1, 3, "reset");  // warns, and goes on
  const std::string key = upcased_key(keyword ? keyword : "");
  for (const Group& group : kGroups) {
    if (key != group.keyword) continue;
    if (group.restore) group.restore();
    return;
  }
  warning_text(2, key.c_str());
}
