/* VELTRA: scientific plotting library, public C API.
 *
 * Conventions: real numbers are float, integers int, texts const char*,
 * input arrays const float* / const int*, output values through pointers,
 * returned texts const char*. Options are short keywords in any case.
 * Plot coordinates are tenths of a millimetre from the upper left corner
 * of the page, y downwards.
 */
#ifndef VELTRA_H
#define VELTRA_H

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Device, page and plot run ---------------------------------------- */

void metafl(const char* keyword);  /* chooses the output device (level 0) */
const char* getmfl(void);          /* the device keyword given to metafl */
void setfil(const char* name);     /* output file name of later runs; "" restores veltra.<ext> (level 0) */
void setpag(const char* keyword);  /* page format, e.g. "da4l", "da4p" (level 0) */
void velini(void);                 /* starts a plot run */
void velfin(void);                 /* ends the plot run, writes the file and the protocol */
int getlev(void);                  /* the current level: 0 outside a plot run */
void winini(void);                 /* shows the end-of-run protocol in a message box (level 0) */
void erase(void);                  /* clears the page on screen, raster and applet devices */
void sendbf(void);                 /* flushes pending lines and updates the screen window */
void winupd(void);                 /* copies the screen's backing bitmap to its window */
void reset(const char* keyword);   /* restores the defaults of one parameter group, "all" for all */
void pagera(void);                 /* draws the page border */

/* ---- Drawing ------------------------------------------------------------ */

void line(int x1, int y1, int x2, int y2);      /* a line in plot coordinates */
void strtpt(float x, float y);                  /* moves the pen to a plot point without drawing */
void connpt(float x, float y);                  /* draws from the pen position to a plot point */
void point(int nx, int ny, int nw, int nh, int ncol); /* filled nw x nh rectangle centred at (nx, ny) */

/* ---- Line styles -------------------------------------------------------- */

void myline(const int* lengths, int count); /* own dash pattern: drawn, skipped, ... lengths */
void lintyp(int type);  /* line type 0..7: solid, dot, dash, chndsh, chndot, dashm, dotl, dashl */
void solid(void);       /* solid lines */
void dot(void);         /* dotted lines */
void dash(void);        /* dashed lines */
void chndsh(void);      /* chain-dashed lines */
void chndot(void);      /* chain-dotted lines */
void dashm(void);       /* medium dashes */
void dotl(void);        /* sparse dots */
void dashl(void);       /* long dashes */

/* ---- Area filling ------------------------------------------------------- */

void shdpat(int n);  /* shading pattern 0..17 (16 solid), or a code 1000a + 100t + 10d + cross */
void mypat(int iang, int itype, int idens, int icross); /* own pattern: angle, type, density, cross */
void areaf(const int* nx, const int* ny, int n); /* fills and outlines a polygon */

/* ---- Plot symbols ------------------------------------------------------- */

void symbol(int n, int nx, int ny); /* draws symbol 0..21 centred at (nx, ny) */
void hsymbl(int n);                 /* symbol size in plot units */
void marker(int n);                 /* symbol drawn at the points of curves */

/* ---- Colours ------------------------------------------------------------ */

void setvlt(const char* name);  /* selects a colour table: "rain", "grey", "smal", ... */
void setclr(int index);         /* the current colour index 0..255 */
void color(const char* name);   /* a named colour: "red", ..., "fore", "back" */

/* ---- Text --------------------------------------------------------------- */

void height(int nheight);     /* character height in plot units */
void angle(int nangle);       /* text angle in degrees */
void psfont(const char* name); /* a standard PostScript font for text on PostScript and PDF */
void velalf(void);            /* the default stroke font */
void complx(void);            /* the complex stroke font */
void smxalf(const char* alph, const char* c1, const char* c2, int n);
                              /* shift slot n (1..6): c1 switches to "stan", "gree", "math", "ital", "scri", "russ" or "inst", c2 back */
void mixalf(void);            /* evaluates the exponent, index and base characters "[", "]", "$" in texts */
void messag(const char* text, int nx, int ny); /* draws a text, upper left corner at (nx, ny); 999, 999 continues */
void number(float x, int ndig, int nx, int ny); /* draws a number with ndig decimals (-1: integer) */
int nlnumb(float x, int ndig); /* length of a number text in plot units */
int nlmess(const char* text);  /* length of a text in plot units at the current height and font */
void hwfont(void);            /* a hardware font suited to the current device */
void winfnt(const char* name); /* a window font on the screen and Windows metafile devices */

/* ---- Axis systems and labels ------------------------------------------- */

void axspos(int nxa, int nya);                /* lower left corner of the axis system */
void axslen(int nxl, int nyl);                /* axis lengths in plot units */
void ax3len(int nxl, int nyl, int nzl);       /* axis lengths including the z axis */
void autres(int ixdim, int iydim);            /* automatic rectangle size of colour plots */
void axsscl(const char* type, const char* axes); /* "lin" or "log" scaling of the axes "x", "xy", ... */
void ticks(int n, const char* axes);          /* tick intervals between labels */
void name(const char* text, const char* axes); /* axis name */
void hname(int n);                            /* height of axis names */
void setgrf(const char* lower, const char* left, const char* upper, const char* right);
                                              /* parts of each side: none, line, tick, labe, name */
void frame(int n);                            /* frame thickness; 0 none, negative inwards */
void center(void);                            /* centres the next axis system on the page */
void nograf(void);                            /* defines following axis systems without drawing them */
void titlin(const char* text, int n);         /* title line 1..4; negative n underlines it */
void vkytit(int n);                           /* moves the title block up by n */
void title(void);                             /* draws the title lines above the axis system */
void graf(float xa, float xe, float xor_, float xstep, float ya, float ye, float yor, float ystep);
                                              /* defines and draws a 2-D axis system */
void grid(int ix, int iy);                    /* grid lines at every ix-th / iy-th tick */
void zero_line_x(void);                       /* the line y = 0 across the axis system */
int user_to_plot_x(float x);                  /* plot x of a user x */
int user_to_plot_y(float y);                  /* plot y of a user y */
void end_axis_system(void);                   /* ends the axis system */
void labels(const char* format, const char* target); /* label format of axes, "bar", "pie" or "con" */
void labdig(int n, const char* target);       /* label decimals; -1 integers */
void digits(int n, const char* target);       /* the same as labdig */
void intax(void);                             /* integer labels on all axes */
void labpos(const char* position, const char* target); /* label position: tick, cent, shif, ... */
void labtxt(const char* text, int k, const char* axes); /* text of label k (1..20) of "myla" axes */
void basdat(int day, int month, int year);    /* base date of date labels and the calendar */
int incdat(int day, int month, int year);     /* days from the base date to a date */
void trfdat(int n, int* day, int* month, int* year); /* the date n days after the base date */
int nwkday(int day, int month, int year);     /* day of the week, 1 Monday .. 7 Sunday */

/* ---- Curves and legends ------------------------------------------------ */

void curve(const float* x, const float* y, int n); /* plots n points in the axis system */
void polcrv(const char* mode);   /* interpolation: line, step, bars, spli, pspl, stem, stai */
void incmrk(int n);              /* symbols: 0 none, n > 0 lines and every n-th point, n < 0 symbols only */
void chncrv(const char* mode);   /* colour and line style change per curve: none, colo, line, both */
void splmod(int k, int m);       /* spline order k + 1 (k 2..10) and m output points (5..30000) */
void noclip(void);               /* curves are no longer clipped to the axis window */
void barwth(float w);            /* bar width: > 0 fraction of the point distance, < 0 plot units */
void legini(char* cbuf, int nlin, int nmax); /* legend of nlin lines of nmax characters in the caller's cbuf[nlin * nmax] */
void leglin(char* cbuf, const char* text, int i); /* text of legend line i, blank-padded into cbuf */
void legtit(const char* text);   /* legend title, at most 20 characters; blank for none */
void legpos(int nx, int ny);     /* upper left corner of the legend box in plot coordinates */
void legend(const char* cbuf, int ncor); /* draws the legend; ncor 1..8 page or axis corner unless legpos */
int nxlegn(const char* cbuf);    /* width of the legend box in plot units */
int nylegn(const char* cbuf);    /* height of the legend box in plot units */

/* ---- Shielding, vectors and the emblem ---- */

void shield(const char* kind, const char* mode); /* automatic shielding of "mess", "symb", "bars", "pie", "lege": on, off, vis, novi, dele, rese */
void shlrec(int nx, int ny, int nw, int nh);     /* shields a rectangle: upper left corner, width, height */
void shlrct(int nx, int ny, int nw, int nh, float angle); /* shields a rectangle turned by angle degrees about its corner */
void shlcir(int nx, int ny, int nr);             /* shields a circle */
void shlpie(int nx, int ny, int nr, float a1, float a2); /* shields a pie sector from a1 to a2 degrees */
void shlpol(const int* nx, const int* ny, int n); /* shields a polygon of 3..2000 points */
void shlres(int n);                              /* removes the last n regions shielded by the caller */
void shlsur(void);                               /* surfaces keep hidden-line mode on afterwards */
void vector(int nx1, int ny1, int nx2, int ny2, int ivec); /* arrow; ivec = width, length, form, heads as four digits */
void tevupl(int ncor);                           /* draws the emblem in corner 1..4 (lower left, lower right, upper right, upper left) */
void tvlsiz(int n);                              /* emblem size in plot units */
void tvlang(float a);                            /* emblem rotation in degrees */
void tvlpos(int nx, int ny);                     /* fixed upper left corner of the emblem */
void tvlcor(int nx, int ny);                     /* the same as tvlpos */
void tvlclr(int nbg, int nfg);                   /* emblem background and foreground colours */
void coltvl(int nbg, int nfg);                   /* the same as tvlclr */
void nofill(void);                               /* the emblem figure is outlined, not filled */
void sortr2(float* x, float* y, int n, const char* order); /* sorts x "a"scending or "d"escending, y moves along */

/* ---- Bar graphs and pie charts ---- */

void bars(const float* x, const float* y1, const float* y2, int n); /* n bars at x from y1 to y2 in the axis system */
void bargrp(int nb, float gap);  /* nb bars per group side by side; gap > 0 in bar widths, <= 0 in plot units */
void patcyc(int k, int pattern); /* shading pattern of entry k (1..30) of the cycle of bars and pie sectors */
void piegrf(const char* cbuf, int nlin, const float* xray, int n);
                                 /* pie chart of n values; nlin lines of the legend buffer cbuf label each sector */
void chnpie(const char* mode);   /* sector attributes from the cycles: none, colo, patt, both */

/* ---- Raster images, image files and pixels ------------------------------ */

void imgsiz(int nw, int nh);   /* raster size in pixels of later raster runs; 0, 0: 853 x 603 or 603 x 853 by page (level 0) */
void imgini(void);             /* starts direct pixel access to the raster image */
void imgfin(void);             /* ends direct pixel access */
void wpixel(int ix, int iy, int iclr);                 /* sets one pixel to a colour index */
void wpixls(const unsigned char* iray, int ix, int iy, int nw, int nh); /* writes an nw x nh block, upper left at (ix, iy), clipped */
void wpxrow(const unsigned char* iray, int ix, int iy, int n);  /* writes n pixels of a row, clipped */
void rpixel(int ix, int iy, int* iclr);                /* reads one pixel's colour index */
void rpixls(unsigned char* iray, int ix, int iy, int nw, int nh); /* reads an nw x nh block lying inside the image */
void rpxrow(unsigned char* iray, int ix, int iy, int n);  /* reads n pixels of a row lying inside the image */
void rimage(const char* name); /* writes the image in the library's own format (versioned name) */
void wimage(const char* name); /* reads an image of the library's own format into the image */
void rpng(const char* name);   /* writes the image as a PNG file */
void rppm(const char* name);   /* writes the image as a PPM file */
void rtiff(const char* name);  /* writes the image as a TIFF file */

#ifdef __cplusplus
}
#endif

#endif /* VELTRA_H */
