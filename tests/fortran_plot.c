/* The plot of fortran_plot.f90, its callback surface included, drawn
 * through the C API: the PostScript file it writes is the reference for
 * the Fortran program's file. */
#include <math.h>
#include <string.h>

#include "veltra.h"

static float saddle(float u, float v, int iopt) { return iopt == 1 ? u : (iopt == 2 ? v : u * v); }

int main(void) {
  enum { n = 101 };
  float x[n], y[n], half[n];
  for (int i = 0; i < n; ++i) {
    x[i] = 0.1f * (float)i;
    /* The Fortran program computes in single precision. */
    y[i] = sinf(x[i]) * expf(-0.2f * x[i]);
    half[i] = 0.5f * y[i];
  }
  for (int run = 1; run <= 2; ++run) {
    metafl(run == 1 ? "post" : "pdf");
    setfil(run == 1 ? "plot.psc" : "plot.pdf");
    setpag("da4l");
    velini();
    pagera();
    complx();
    axspos(450, 1800);
    axslen(2200, 1200);
    name("x", "x");
    name("damped sine", "y");
    labdig(1, "x");
    ticks(5, "xy");
    titlin("A curve from Fortran arrays", 1);
    titlin("second line", -3);
    graf(0.f, 10.f, 0.f, 2.f, -0.5f, 1.f, -0.5f, 0.5f);
    title();
    color("red");
    curve(x, y, n);
    color("blue");
    incmrk(-5);
    marker(3);
    curve(x, half, n);
    color("fore");
    char cbuf[2 * 16];
    memset(cbuf, ' ', sizeof cbuf);
    legini(cbuf, 2, 16);
    leglin(cbuf, "exp(-x/5) sin x", 1);
    leglin(cbuf, "half of it", 2);
    legtit("Curves");
    legend(cbuf, 7);
    messag("width", 450, 1900);
    number((float)nlmess("width"), -1, 999, 999);
    end_axis_system();
    axspos(2350, 700);
    axslen(500, 500);
    nograf();
    graf3d(-1.f, 1.f, -1.f, 1.f, -1.f, 1.f, -1.f, 1.f, -1.f, 1.f, -1.f, 1.f);
    surfcp(saddle, -1.f, 1.f, 0.25f, -1.f, 1.f, 0.25f);
    end_axis_system();
    velfin();
  }
  return 0;
}
