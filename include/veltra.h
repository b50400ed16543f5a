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

/* VELTRA_API marks the routines of the shared library's interface; the
 * library is built with hidden visibility, so nothing else is exported.
 * It may be defined before this header is included. */
#ifndef VELTRA_API
#if defined(__GNUC__) || defined(__clang__)
#define VELTRA_API __attribute__((visibility("default")))
#else
#define VELTRA_API
#endif
#endif

/* The library's version: VELTRA_VERSION is the text veltra_version()
 * returns; the build and the packages read it from here. */
#define VELTRA_VERSION_MAJOR 7
#define VELTRA_VERSION_MINOR 5
#define VELTRA_VERSION "7.5"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Plot contexts, warnings and the library ------------------------- */

/* A plot context holds every setting and the plot run of the routines
 * below. Each thread acts on its current context; threads that choose
 * none share the default context. A context is used by one thread at a
 * time; contexts in different threads plot at the same time. */
typedef struct veltra_context veltra_context;
/* A warning: its number (0 for a report without one, such as points out of
 * the axis scaling), the routine that gave it and its text. */
typedef void (*veltra_warning_handler)(int number, const char* routine, const char* text, void* data);

VELTRA_API veltra_context* veltra_context_new(void);           /* a new context with every default */
VELTRA_API void veltra_context_free(veltra_context* context);  /* ends its open run as velfin does, then frees it */
VELTRA_API veltra_context* veltra_context_use(veltra_context* context); /* makes it current in this thread, NULL the default; returns the previous (NULL: the default) */
VELTRA_API void veltra_set_warning_handler(veltra_warning_handler handler, void* data); /* warnings of the current context go to handler instead of being printed; NULL prints them again */
VELTRA_API int veltra_warning_count(void);      /* the number of warnings of the current or last plot run */
VELTRA_API const char* veltra_output_file(void); /* the file the last finished run of the context wrote, "" when none */
VELTRA_API const char* veltra_version(void);     /* the library's version, VELTRA_VERSION */

/* ---- Device, page and plot run ---------------------------------------- */

VELTRA_API void metafl(const char* keyword);  /* chooses the output device (level 0) */
VELTRA_API const char* getmfl(void);          /* the device keyword given to metafl */
VELTRA_API void setfil(const char* name);     /* output file name of later runs; "" restores veltra.<ext> (level 0) */
VELTRA_API void setpag(const char* keyword);  /* page format, e.g. "da4l", "da4p" (level 0) */
VELTRA_API void velini(void);                 /* starts a plot run */
VELTRA_API void velfin(void);                 /* ends the plot run, writes the file and the protocol */
VELTRA_API int getlev(void);                  /* the current level: 0 outside a plot run */
VELTRA_API int get_level(void);               /* the current level without a check, as getlev: 0 outside a plot run */
VELTRA_API void winini(void);                 /* shows the end-of-run protocol in a message box (level 0) */
VELTRA_API void erase(void);                  /* clears the page on screen, raster and applet devices */
VELTRA_API void sendbf(void);                 /* flushes pending lines and updates the screen window */
VELTRA_API void winupd(void);                 /* copies the screen's backing bitmap to its window */
VELTRA_API void reset(const char* keyword);   /* restores the defaults of one parameter group, "all" for all */
VELTRA_API void pagera(void);                 /* draws the page border */

/* ---- Drawing ------------------------------------------------------------ */

VELTRA_API void line(int x1, int y1, int x2, int y2);      /* a line in plot coordinates */
VELTRA_API void strtpt(float x, float y);                  /* moves the pen to a plot point without drawing */
VELTRA_API void connpt(float x, float y);                  /* draws from the pen position to a plot point */
VELTRA_API void point(int nx, int ny, int nw, int nh, int ncol); /* filled nw x nh rectangle centred at (nx, ny) */

/* ---- Line styles -------------------------------------------------------- */

VELTRA_API void myline(const int* lengths, int count); /* own dash pattern: drawn, skipped, ... lengths */
VELTRA_API void lintyp(int type);  /* line type 0..7: solid, dot, dash, chndsh, chndot, dashm, dotl, dashl */
VELTRA_API void solid(void);       /* solid lines */
VELTRA_API void dot(void);         /* dotted lines */
VELTRA_API void dash(void);        /* dashed lines */
VELTRA_API void chndsh(void);      /* chain-dashed lines */
VELTRA_API void chndot(void);      /* chain-dotted lines */
VELTRA_API void dashm(void);       /* medium dashes */
VELTRA_API void dotl(void);        /* sparse dots */
VELTRA_API void dashl(void);       /* long dashes */

/* ---- Area filling ------------------------------------------------------- */

VELTRA_API void shdpat(int n);  /* shading pattern 0..17 (16 solid), or a code 1000a + 100t + 10d + cross */
VELTRA_API void mypat(int iang, int itype, int idens, int icross); /* own pattern: angle, type, density, cross */
VELTRA_API void areaf(const int* nx, const int* ny, int n); /* fills and outlines a polygon */

/* ---- Plot symbols ------------------------------------------------------- */

VELTRA_API void symbol(int n, int nx, int ny); /* draws symbol 0..21 centred at (nx, ny) */
VELTRA_API void hsymbl(int n);                 /* symbol size in plot units */
VELTRA_API void marker(int n);                 /* symbol drawn at the points of curves */

/* ---- Colours ------------------------------------------------------------ */

VELTRA_API void setvlt(const char* name);  /* selects a colour table: "rain", "grey", "smal", ... */
VELTRA_API void setclr(int index);         /* the current colour index 0..255 */
VELTRA_API void color(const char* name);   /* a named colour: "red", ..., "fore", "back" */

/* ---- Text --------------------------------------------------------------- */

VELTRA_API void height(int nheight);     /* character height in plot units */
VELTRA_API void angle(int nangle);       /* text angle in degrees */
VELTRA_API void psfont(const char* name); /* a standard PostScript font for text on PostScript and PDF */
VELTRA_API void velalf(void);            /* the default stroke font */
VELTRA_API void complx(void);            /* the complex stroke font */
VELTRA_API void smxalf(const char* alph, const char* c1, const char* c2, int n);
                              /* shift slot n (1..6): c1 switches to "stan", "gree", "math", "ital", "scri", "russ" or "inst", c2 back */
VELTRA_API void mixalf(void);            /* evaluates the exponent, index and base characters "[", "]", "$" in texts */
VELTRA_API void messag(const char* text, int nx, int ny); /* draws a text, upper left corner at (nx, ny); 999, 999 continues */
VELTRA_API void number(float x, int ndig, int nx, int ny); /* draws a number with ndig decimals (-1: integer) */
VELTRA_API int nlnumb(float x, int ndig); /* length of a number text in plot units */
VELTRA_API int nlmess(const char* text);  /* length of a text in plot units at the current height and font */
VELTRA_API void hwfont(void);            /* a hardware font suited to the current device */
VELTRA_API void winfnt(const char* name); /* a window font on the screen and Windows metafile devices */

/* ---- Axis systems and labels ------------------------------------------- */

VELTRA_API void axspos(int nxa, int nya);                /* lower left corner of the axis system */
VELTRA_API void axslen(int nxl, int nyl);                /* axis lengths in plot units */
VELTRA_API void ax3len(int nxl, int nyl, int nzl);       /* axis lengths including the z axis */
VELTRA_API void autres(int ixdim, int iydim);            /* automatic rectangle size of colour plots */
VELTRA_API void axsscl(const char* type, const char* axes); /* "lin" or "log" scaling of the axes "x", "xy", ... */
VELTRA_API void ticks(int n, const char* axes);          /* tick intervals between labels */
VELTRA_API void name(const char* text, const char* axes); /* axis name */
VELTRA_API void hname(int n);                            /* height of axis names */
VELTRA_API void setgrf(const char* lower, const char* left, const char* upper, const char* right);
                                              /* parts of each side: none, line, tick, labe, name */
VELTRA_API void frame(int n);                            /* frame thickness; 0 none, negative inwards */
VELTRA_API void center(void);                            /* centres the next axis system on the page */
VELTRA_API void nograf(void);                            /* defines following axis systems without drawing them */
VELTRA_API void titlin(const char* text, int n);         /* title line 1..4; negative n underlines it */
VELTRA_API void vkytit(int n);                           /* moves the title block up by n */
VELTRA_API void title(void);                             /* draws the title lines above the axis system */
VELTRA_API void graf(float xa, float xe, float xor_, float xstep, float ya, float ye, float yor, float ystep);
                                              /* defines and draws a 2-D axis system */
VELTRA_API void grid(int ix, int iy);                    /* grid lines at every ix-th / iy-th tick */
VELTRA_API void zero_line_x(void);                       /* the line y = 0 across the axis system */
VELTRA_API int user_to_plot_x(float x);                  /* plot x of a user x */
VELTRA_API int user_to_plot_y(float y);                  /* plot y of a user y */
VELTRA_API void end_axis_system(void);                   /* ends the axis system */
VELTRA_API void labels(const char* format, const char* target); /* label format of axes, "bar", "pie" or "con" */
VELTRA_API void labdig(int n, const char* target);       /* label decimals; -1 integers */
VELTRA_API void digits(int n, const char* target);       /* the same as labdig */
VELTRA_API void intax(void);                             /* integer labels on all axes */
VELTRA_API void labpos(const char* position, const char* target); /* label position: tick, cent, shif, ... */
VELTRA_API void labtxt(const char* text, int k, const char* axes); /* text of label k (1..20) of "myla" axes */
VELTRA_API void basdat(int day, int month, int year);    /* base date of date labels and the calendar */
VELTRA_API int incdat(int day, int month, int year);     /* days from the base date to a date */
VELTRA_API void trfdat(int n, int* day, int* month, int* year); /* the date n days after the base date */
VELTRA_API int nwkday(int day, int month, int year);     /* day of the week, 1 Monday .. 7 Sunday */

/* ---- Curves and legends ------------------------------------------------ */

VELTRA_API void curve(const float* x, const float* y, int n); /* plots n points in the axis system */
VELTRA_API void polcrv(const char* mode);   /* interpolation: line, step, bars, spli, pspl, stem, stai */
VELTRA_API void incmrk(int n);              /* symbols: 0 none, n > 0 lines and every n-th point, n < 0 symbols only */
VELTRA_API void chncrv(const char* mode);   /* colour and line style change per curve: none, colo, line, both */
VELTRA_API void splmod(int k, int m);       /* spline order k + 1 (k 2..10) and m output points (5..30000) */
VELTRA_API void noclip(void);               /* curves are no longer clipped to the axis window */
VELTRA_API void barwth(float w);            /* bar width: > 0 fraction of the point distance, < 0 plot units */
VELTRA_API void legini(char* cbuf, int nlin, int nmax); /* legend of nlin lines of nmax characters in the caller's cbuf[nlin * nmax] */
VELTRA_API void leglin(char* cbuf, const char* text, int i); /* text of legend line i, blank-padded into cbuf */
VELTRA_API void legtit(const char* text);   /* legend title, at most 20 characters; blank for none */
VELTRA_API void legpos(int nx, int ny);     /* upper left corner of the legend box in plot coordinates */
VELTRA_API void legend(const char* cbuf, int ncor); /* draws the legend; ncor 1..8 page or axis corner unless legpos */
VELTRA_API int nxlegn(const char* cbuf);    /* width of the legend box in plot units */
VELTRA_API int nylegn(const char* cbuf);    /* height of the legend box in plot units */

/* ---- Shielding, vectors and the emblem ---- */

VELTRA_API void shield(const char* kind, const char* mode); /* automatic shielding of "mess", "symb", "bars", "pie", "lege": on, off, vis, novi, dele, rese */
VELTRA_API void shlrec(int nx, int ny, int nw, int nh);     /* shields a rectangle: upper left corner, width, height */
VELTRA_API void shlrct(int nx, int ny, int nw, int nh, float angle); /* shields a rectangle turned by angle degrees about its corner */
VELTRA_API void shlcir(int nx, int ny, int nr);             /* shields a circle */
VELTRA_API void shlpie(int nx, int ny, int nr, float a1, float a2); /* shields a pie sector from a1 to a2 degrees */
VELTRA_API void shlpol(const int* nx, const int* ny, int n); /* shields a polygon of 3..2000 points */
VELTRA_API void shlres(int n);                              /* removes the last n regions shielded by the caller */
VELTRA_API void shlsur(void);                               /* surfaces keep hidden-line mode on afterwards */
VELTRA_API void vector(int nx1, int ny1, int nx2, int ny2, int ivec); /* arrow; ivec = width, length, form, heads as four digits */
VELTRA_API void tevupl(int ncor);                           /* draws the emblem in corner 1..4 (lower left, lower right, upper right, upper left) */
VELTRA_API void tvlsiz(int n);                              /* emblem size in plot units */
VELTRA_API void tvlang(float a);                            /* emblem rotation in degrees */
VELTRA_API void tvlpos(int nx, int ny);                     /* fixed upper left corner of the emblem */
VELTRA_API void tvlcor(int nx, int ny);                     /* the same as tvlpos */
VELTRA_API void tvlclr(int nbg, int nfg);                   /* emblem background and foreground colours */
VELTRA_API void coltvl(int nbg, int nfg);                   /* the same as tvlclr */
VELTRA_API void nofill(void);                               /* the emblem figure is outlined, not filled */
VELTRA_API void sortr2(float* x, float* y, int n, const char* order); /* sorts x "a"scending or "d"escending, y moves along */

/* ---- Bar graphs and pie charts ---- */

VELTRA_API void bars(const float* x, const float* y1, const float* y2, int n); /* n bars at x from y1 to y2 in the axis system */
VELTRA_API void bargrp(int nb, float gap);  /* nb bars per group side by side; gap > 0 in bar widths, <= 0 in plot units */
VELTRA_API void patcyc(int k, int pattern); /* shading pattern of entry k (1..30) of the cycle of bars and pie sectors */
VELTRA_API void piegrf(const char* cbuf, int nlin, const float* xray, int n);
                                 /* pie chart of n values; nlin lines of the legend buffer cbuf label each sector */
VELTRA_API void chnpie(const char* mode);   /* sector attributes from the cycles: none, colo, patt, both */

/* ---- Contour lines ------------------------------------------------------ */

VELTRA_API void contur(const float* xray, int nx, const float* yray, int ny, const float* zmat, float zlev);
                                 /* contour lines of level zlev of zmat[i*ny+j] at (xray[i], yray[j]) in the axis system */
VELTRA_API void conclr(const int* nclr, int n); /* n (0..256) colour indices of the shaded-contour levels */
VELTRA_API void conlab(const char* cstr);       /* the user label of contour lines (labels "conlab"), up to 20 characters */

/* ---- 3-D colour plots -------------------------------------------------- */

VELTRA_API void graf3(float xa, float xe, float xor_, float xstep, float ya, float ye, float yor, float ystep, float za, float ze, float zor, float zstep);
                                 /* 2-D axis system with a colour bar for z; enters level 3 */
VELTRA_API void crvmat(const float* zmat, int ixdim, int iydim, int ixpts, int iypts);
                                 /* paints zmat[i * iydim + k] as coloured rectangles, ixpts x iypts steps per cell */
VELTRA_API void zscale(float zmin, float zmax); /* fixed z range of the colours of shaded contours and surfaces */

/* ---- Shaded contours ---------------------------------------------------- */

VELTRA_API void conshd(const float* xray, int nx, const float* yray, int ny, const float* zmat, const float* zlev, int nlev);
                                 /* fills the areas above each of the nlev levels zlev up to the next in its colour */
VELTRA_API void shdmod(const char* copt, const char* ctype); /* "cont": "cell" or "poly" method of conshd; "surf": "flat" or "smooth" shading */

/* ---- Raster images, image files and pixels ------------------------------ */

VELTRA_API void imgsiz(int nw, int nh);   /* raster size in pixels of later raster runs; 0, 0: 853 x 603 or 603 x 853 by page (level 0) */
VELTRA_API void imgini(void);             /* starts direct pixel access to the raster image */
VELTRA_API void imgfin(void);             /* ends direct pixel access */
VELTRA_API void wpixel(int ix, int iy, int iclr);                 /* sets one pixel to a colour index */
VELTRA_API void wpixls(const unsigned char* iray, int ix, int iy, int nw, int nh); /* writes an nw x nh block, upper left at (ix, iy), clipped */
VELTRA_API void wpxrow(const unsigned char* iray, int ix, int iy, int n);  /* writes n pixels of a row, clipped */
VELTRA_API void rpixel(int ix, int iy, int* iclr);                /* reads one pixel's colour index */
VELTRA_API void rpixls(unsigned char* iray, int ix, int iy, int nw, int nh); /* reads an nw x nh block lying inside the image */
VELTRA_API void rpxrow(unsigned char* iray, int ix, int iy, int n);  /* reads n pixels of a row lying inside the image */
VELTRA_API void rimage(const char* name); /* writes the image in the library's own format (versioned name) */
VELTRA_API void wimage(const char* name); /* reads an image of the library's own format into the image */
VELTRA_API void rpng(const char* name);   /* writes the image as a PNG file */
VELTRA_API void rppm(const char* name);   /* writes the image as a PPM file */
VELTRA_API void rtiff(const char* name);  /* writes the image as a TIFF file */

/* ---- 3-D axis box and viewing --------------------------------------- */

VELTRA_API void graf3d(float xa, float xe, float xor_, float xstp, float ya, float ye, float yor, float ystp, float za, float ze, float zor, float zstp);
                                 /* 3-D axis system: a box seen from the viewpoint, its axes on the edges facing the viewer; enters level 3 */
VELTRA_API void axis3d(float x3axis, float y3axis, float z3axis); /* box lengths along X, Y, Z in box units (default 2, 2, 2) */
VELTRA_API void view3d(float xvu, float yvu, float zvu, const char* copt); /* viewpoint: "abs" box coordinates, "user" coordinates, "angl" theta, phi (degrees), radius */
VELTRA_API void curv3d(const float* xray, const float* yray, const float* zray, int n); /* 3-D curve through n points, clipped at the box */
VELTRA_API void grfini(float x1, float y1, float z1, float x2, float y2, float z2, float x3, float y3, float z3);
                                 /* maps 2-D drawing onto the box plane through three corners (box coordinates); enters level 1 */
VELTRA_API void grffin(void);                 /* ends the plane of grfini; back to level 3 */

/* ---- Surfaces with hidden lines ------------------------------------- */

VELTRA_API void surmat(const float* zmat, int ixdim, int iydim, int ixpts, int iypts);
                                 /* mesh of zmat[i * iydim + k] with hidden lines; ixpts, iypts lines per cell, < 0 every |n|-th line */
VELTRA_API void surfcp(float (*zfun)(float u, float v, int iopt), float umin, float umax, float ustp, float vmin, float vmax, float vstp);
                                 /* coloured parametric surface; zfun(u, v, iopt) gives x, y or z (iopt 1, 2, 3) of the point (u, v) */
VELTRA_API void surmsh(const char* copt);     /* mesh lines of coloured surfaces: "off", "on", "only" (patches in the background colour) */

/* ---- Z-buffer, shading and lighting --------------------------------- */

VELTRA_API int zbfini(void);                  /* starts the z-buffer of raster output; 0 done, 1 refused */
VELTRA_API void zbffin(void);                 /* releases the z-buffer */
VELTRA_API void light(const char* copt);      /* lighting of coloured surfaces "on" or "off" */
VELTRA_API void litmod(int id, const char* copt); /* light id (1..8) "on" or "off"; light 1 is on by default */
VELTRA_API void litpos(int id, float xp, float yp, float zp, const char* copt); /* position of light id: "abs", "user" or "angl" as view3d */
VELTRA_API void litopt(int id, float xval, const char* copt); /* light coefficient: "ambi", "diff", "spec", attenuation "cons", "line", "quad" */
VELTRA_API void matopt(float xval, const char* copt); /* material coefficient: "ambi", "diff", "spec", specular exponent "expo" */

/* ---- Triangulation -------------------------------------------------- */

VELTRA_API int triang(const float* xray, const float* yray, int n, int* i1ray, int* i2ray, int* i3ray, int nmax);
                                 /* Delaunay triangles of n points into i1ray..i3ray (1-based, nmax >= 2n + 1); returns their number */

/* ---- Map projections and map axis systems --------------------------- */

VELTRA_API void projct(const char* cproj);  /* map projection: "cyli", "merc", "hamm", "lamb", "conf", ... (22 keywords) */
VELTRA_API void mappol(float xpol, float ypol); /* centre of azimuthal hemisphere maps, degrees (level 1) */
VELTRA_API void grafmp(float xa, float xe, float xor_, float xstp, float ya, float ye, float yor, float ystp);
                                 /* map axis system of longitudes xa..xe and latitudes ya..ye; enters level 2 */
VELTRA_API void xaxmap(float a, float b, float or_, float step, const char* cname, int iside, int ny);
                                 /* a longitude axis along the plot line y = ny, labels below (iside 0) or above (1) */
VELTRA_API void yaxmap(float a, float b, float or_, float step, const char* cname, int iside, int nx);
                                 /* a latitude axis along the plot line x = nx, labels right (iside 0) or left (1) */
VELTRA_API void gridmp(int ix, int iy);     /* ix meridians and iy parallels per label step, curved as projected */
VELTRA_API void curvmp(const float* xray, const float* yray, int n); /* a curve through n geographic points */
VELTRA_API void user_to_plot(float xlon, float ylat, float* xp, float* yp); /* plot point of a geographic point */

/* ---- Coastlines and filled maps ------------------------------------- */

VELTRA_API void world(void);              /* coastlines and lakes of the world in the map axis system */
VELTRA_API void shdmap(const char* cmap); /* fills continents: "all", "anta", "afri", "eura", "aust", "euro", "nort", "sout", "lake" */
VELTRA_API void shdeur(const int* inray, const int* ipat, const int* iclr, int n);
                                 /* fills the European countries inray[k] (1..32) with pattern ipat[k] and colour iclr[k] */

VELTRA_API void mapres(int nres);
                                 /* coastlines of world: 0 bdta1.dat, 1..4 GSHHS low, intermediate, high, full resolution, 5 crude; any level, kept across runs */

/* ---- Screen windows and window fonts -------------------------------- */

/* ---- Widgets -------------------------------------------------------- */

/* Widget callbacks: the id of the widget (by value in callback mode 1, the
 * default; in mode 0 the routine receives the address of an int instead). */
typedef void (*VeltraCallback)(int id);
typedef void (*VeltraDataCallback)(int id, void* data);

VELTRA_API int wgini(const char* layout);        /* starts a dialog: "vert", "hori" or "form"; returns the main widget's id or -1 */
VELTRA_API int wgbas(int ip, const char* layout); /* a parent widget of layout "vert", "hori" or "form" in widget ip; id or -1 */
VELTRA_API void wgfin(void);                     /* lays out, shows and runs the dialog until its window closes */
VELTRA_API void reawgt(void);                    /* lays out and shows the dialog without running it */
VELTRA_API int wglab(int ip, const char* text);  /* a label */
VELTRA_API int wgbut(int ip, const char* text, int ival); /* a check box, checked when ival = 1 */
VELTRA_API int wgpbut(int ip, const char* text); /* a push button */
VELTRA_API int wgcmd(int ip, const char* text, const char* command);
                                 /* a push button that runs a command (split at blanks, no shell; "..." groups words) */
VELTRA_API int wglis(int ip, const char* items, int isel);  /* a list box of items joined by "|"; isel 1-based */
VELTRA_API int wgdlis(int ip, const char* items, int isel); /* a drop-down list of items joined by "|" */
VELTRA_API int wgbox(int ip, const char* items, int isel);  /* radio buttons, one per item; returns the box id */
VELTRA_API int wgtxt(int ip, const char* text);  /* a text field of at most 132 characters */
VELTRA_API int wgltxt(int ip, const char* label, const char* text, int nwth);
                                 /* a label and a text field over the right nwth percent of the width; returns the field's id */
VELTRA_API int wgfil(int ip, const char* label, const char* file, const char* mask);
                                 /* a file-name field with an entry in the "File" menu that opens a file chooser for mask */
VELTRA_API int wgscl(int ip, const char* label, float xmin, float xmax, float xval, int ndig);
                                 /* a scale from xmin to xmax at xval, its value shown with ndig decimals */
VELTRA_API int wgok(int ip);                     /* an "OK" button: keeps the texts and closes the dialog */
VELTRA_API int wgquit(int ip);                   /* a "Quit" button: closes every open dialog */
VELTRA_API int wgpop(int ip, const char* label); /* a popup menu in the main widget's menu bar */
VELTRA_API int wgapp(int ip, const char* label); /* an entry of popup menu ip */
VELTRA_API int wgdraw(int ip);                   /* a draw widget: the screen plots go into it after plotwg */

/* ---- Widget options, queries and callbacks -------------------------- */

VELTRA_API void swgcb(int id, VeltraCallback routine);  /* the routine called when the user acts on widget id */
VELTRA_API void swgcb_data(int id, VeltraDataCallback routine, void* data); /* a callback with user data */
VELTRA_API void set_callback_mode(int mode);     /* 1: callbacks receive the id by value, 0: its address */
VELTRA_API void accept_dialog(void);             /* keeps the texts of all text fields and closes the dialog */
VELTRA_API void send_mouse_click(void);          /* ends the screen device's wait for a click */
VELTRA_API void swgwth(int nwth);                /* widget width: > 0 character widths, -100..-1 percent of the screen */
VELTRA_API void swgspc(float xspc, float yspc);  /* spacing in character widths and heights; < 0 percent of the screen */
VELTRA_API void swgmrg(int ival, const char* side); /* margin in pixels: "left", "top", "right" or "bottom" */
VELTRA_API void swgjus(const char* just, const char* which); /* "left", "center", "right" for "label" or "button" */
VELTRA_API void swgtyp(const char* type, const char* which);
                                 /* "list": "auto", "scroll", "noscroll"; "box" and "scale": "vert" or "hori" */
VELTRA_API void swgopt(const char* opt, const char* which); /* "posi": "center" or "standard" main widgets */
VELTRA_API void swgpop(const char* opt);         /* menu entries: "nook", "noquit", "nohelp", "ok", "quit", "help" */
VELTRA_API void swgmix(const char* c, const char* which); /* "sep": the separator character of item lists */
VELTRA_API void swgmod(const char* mode);        /* "auto", "xwin" or "ascii" (kept only) */
VELTRA_API void swgstp(float step);              /* step of the following scales */
VELTRA_API void swgdrw(float factor);            /* draw-widget height as a factor of the parent's width */
VELTRA_API void plotwg(int id);                  /* screen plots started from now on go into draw widget id of an open dialog; 0: their own windows */
VELTRA_API void swgfnt(const char* font, int nheight); /* dialog font, e.g. "Arial Bold", or "standard" */
VELTRA_API void set_dialog_title(const char* title); /* title of the following dialogs and message boxes */
VELTRA_API void set_dialog_help(const char* text); /* text of the Help menu entry; "|" breaks lines */
VELTRA_API void set_window_position(int nx, int ny); /* position of the next main widget or form child */
VELTRA_API void set_window_size(int nw, int nh); /* size of the next main widget or form child */
VELTRA_API void set_window_geometry(int nx, int ny, int nw, int nh); /* position and size of both */
VELTRA_API void swgbut(int id, int ival);        /* checks a check box, or presses a push button with ival = 1 */
VELTRA_API void swglis(int id, int isel);        /* selects item isel of a list */
VELTRA_API void swgbox(int id, int isel);        /* selects radio button isel of a box */
VELTRA_API void swgscl(int id, float xval);      /* sets a scale's value */
VELTRA_API void swgtxt(int id, const char* text); /* sets a text field's text */
VELTRA_API void swgfil(int id, const char* file); /* sets a file field's name */
VELTRA_API void swgfoc(int id);                  /* gives the keyboard focus to a widget */
VELTRA_API void swgatt(int id, const char* value, const char* opt);
                                 /* "stat": "active", "inactive" or "invisible"; "list": new items of a list */
VELTRA_API int gwgxid(int id);                   /* a handle of the widget's window, -1 for a bad id */
VELTRA_API int gwgbut(int id);                   /* check state 0 or 1 */
VELTRA_API int gwglis(int id);                   /* selected item of a list, 1-based */
VELTRA_API int gwgbox(int id);                   /* selected radio button of a box, 1-based */
VELTRA_API float gwgscl(int id);                 /* value of a scale */
VELTRA_API void gwgtxt(int id, char* text);      /* copies a text field's text, at most 132 characters and a zero */
VELTRA_API void gwgfil(int id, char* file);      /* copies a file field's name, at most 132 characters and a zero */
VELTRA_API int gwgatt(int id, const char* opt);  /* "stat": 0 active, 1 inactive, 2 invisible */
VELTRA_API const char* itmstr(const char* list, int n); /* item n of a list (1-based), at most 100 characters */
VELTRA_API int item_count(const char* list);     /* number of items of a list */
VELTRA_API int append_item(char* list, int size, const char* item);
                                 /* appends an item to the list in a buffer of size bytes; returns its length, -1 if it does not fit */

/* ---- Dialogs -------------------------------------------------------- */

VELTRA_API void dwgmsg(const char* text);        /* a message box with an OK button */
VELTRA_API int dwgbut(const char* text, int ival); /* a Yes/No question: 1 Yes, 0 No (Yes is the default when ival != 0) */
VELTRA_API int dwglis(const char* text, const char* items, int isel); /* a choice from a list: the item, 1-based */
VELTRA_API const char* dwgfil(const char* title, const char* file, const char* mask); /* a file chooser: the name */
VELTRA_API const char* dwgtxt(const char* text, const char* cdef); /* a text input: the text entered */
VELTRA_API void message_box(const char* text);   /* a message box, allowed at any time */

#ifdef __cplusplus
}
#endif

#endif /* VELTRA_H */
