// reset: restores the defaults of one parameter group. The kernel knows
// the keywords; the subsystems register what each of them restores.
// Keywords whose parameters no subsystem registers are accepted and
// restore nothing.
#include <cstring>

#include "kernel/kernel.h"
#include "kernel/state.h"
#include "kernel/subsystem.h"
#include "veltra.h"

namespace veltra {

namespace {

const char* const kKeywords[] = {
    "ALL",  "ANGL", "AUTR", "AX3L", "AXCL", "AXEN", "AXIS", "AXSL", "AXSP", "BARD", "BARG",
    "BARP", "BART", "BARW", "BASA", "CENT", "CHAA", "CHAB", "CHAS", "CHAW", "CHNC", "CHNP",
    "CIRC", "CLPB", "CLPM", "CLPW", "CLRC", "COLM", "COLO", "COLR", "CONC", "CONG", "CONM",
    "DIGI", "EUSH", "EXPZ", "FILB", "FILC", "FIXS", "FLAB", "FRAM", "FRME", "GAPC", "GRAC",
    "HEIG", "HNAM", "HTIT", "IANG", "INTA", "LABC", "LABD", "LABE", "LABJ", "LABP", "LABT",
    "LEGC", "LFTT", "LINC", "LINS", "LOGT", "MAPM", "MAPP", "MAPR", "MAPS", "MDFM", "MIXA",
    "MIXL", "TVLA", "TVLC", "TVLS", "MYLA", "NAMD", "NAME", "NEGL", "NEWM", "NOAR", "NOBA",
    "NOBG", "NOCH", "NOCL", "NOFI", "NOGR", "NOHI", "NOLI", "NUMF", "NUMO", "ORIG", "PATC",
    "PIEE", "PIEL", "PIEV", "POLC", "PROJ", "RGTL", "RVYN", "SCAL", "SETB", "SETC", "SETE",
    "SETG", "SETM", "SETR", "SETS", "SHDC", "SHDP", "SHIE", "SHLS", "SMXA", "SPLM", "SURC",
    "SURS", "SURV", "SYMR", "THKC", "TICK", "TICL", "TICP", "TIMO", "TITL", "UNIT", "VIEW",
    "VKXB", "VKYB", "VKYT", "WIDB", "WIND", "WINM", "WINS", "ZSCA",
};

void restore_all() { run_phase(Phase::Defaults); }

}  // namespace

void register_reset_keywords() {
  for (const char* keyword : kKeywords) register_reset(keyword, nullptr);
  register_reset("ALL", restore_all);
}

int reset_group_count() { return int(std::size(kKeywords)); }

}  // namespace veltra

using namespace veltra;

extern "C" void reset(const char* keyword) {
  check_level(1, 3, "reset");  // warns, and goes on
  const std::string key = upcased_key(keyword ? keyword : "");
  if (!run_reset(key.c_str())) warning_text(2, key.c_str());
}
