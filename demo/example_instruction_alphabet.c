/* Example 22, "Instruction Alphabet": four texts with in-string
 * instructions, each shown literally (braces visible) and then
 * interpreted with "{" and "}" as the instruction's shift characters. */
#include "demo/examples.h"
#include "veltra.h"

/* Draws a text literally at height 36 with its number before it. */
static void literal(const char* label, const char* text, int ny) {
  height(36);
  messag(label, 300, ny);
  messag(text, 500, ny);
}

static void interpreted(void) { smxalf("inst", "{", "}", 1); }

void example_instruction_alphabet(void) {
  static const char size[] =
      "Character{h0.5} height{rz-30}  incli{z30}nation {zw0.5} ratio {wk} fixed width";
  static const char lines[] = "Underscoring{l}    {p}twice{j}    vectors {pa8v}";
  static const char integral[] =
      "{m2}C{m4}(x) = {m3p}v{m4}e{e}-t{r}t{e}x-1{r}dt{gdh0.4f-1}0{u1.4m3f3}l";
  static const char limit[] = "lim{gdhc}x{m3cd1.1}a{c}l{rm} (1 + {puh} 1 {rvgd0.5h} x {r}){u1.2h}x{r} = e";
  const char title[] = "Instruction Alphabet";

  setpag("da4l");
  velini();
  pagera();
  hwfont();
  color("cyan");
  height(50);
  messag(title, (2970 - nlmess(title)) / 2, 250);

  literal("1.)", size, 450);
  height(50);
  interpreted();
  messag(size, 500, 550);
  reset("smxa");

  literal("2.)", lines, 750);
  height(50);
  interpreted();
  messag(lines, 500, 850);
  reset("smxalf");

  literal("3.)", integral, 1100);
  interpreted();
  height(80);
  messag(integral, 900, 1250);
  height(36);
  reset("smxa");

  /* the height of the literal text is still the 36 set last */
  messag("4.)", 300, 1550);
  messag(limit, 500, 1550);
  height(80);
  interpreted();
  messag(limit, 900, 1700);
  velfin();
}
