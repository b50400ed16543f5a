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
void hwfont(void);            /* a hardware font suited to the current device */
void winfnt(const char* name); /* a window font on the screen and Windows metafile devices */

/* ---- Axis systems and labels ------------------------------------------- */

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
