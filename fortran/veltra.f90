! The Fortran 2003 module veltra: every routine of veltra.h under its
! own name, with Fortran character arguments and arrays, and the bind(c)
! interfaces c_<name> it calls.
! Written by tools/make_fortran_module.py from the header; do not edit.
module veltra
  use, intrinsic :: iso_c_binding, only: c_char, c_int, c_float, c_signed_char, &
      c_ptr, c_size_t, c_null_char, c_associated, c_f_pointer, c_funptr, c_funloc
  implicit none
  private
  public :: veltra_context_new, veltra_context_free, veltra_context_use, &
      veltra_set_warning_handler, veltra_warning_count, veltra_output_file, veltra_version, &
      metafl, getmfl, setfil, setpag, velini, velfin, getlev, get_level, winini, erase, sendbf, &
      winupd, reset, pagera, line, strtpt, connpt, point, myline, lintyp, solid, dot, dash, &
      chndsh, chndot, dashm, dotl, dashl, shdpat, mypat, areaf, symbol, hsymbl, marker, setvlt, &
      setclr, color, height, angle, psfont, velalf, complx, smxalf, mixalf, messag, number, &
      nlnumb, nlmess, hwfont, winfnt, axspos, axslen, ax3len, autres, axsscl, ticks, name, hname, &
      setgrf, frame, center, nograf, titlin, vkytit, title, graf, grid, zero_line_x, &
      user_to_plot_x, user_to_plot_y, end_axis_system, labels, labdig, digits, intax, labpos, &
      labtxt, basdat, incdat, trfdat, nwkday, curve, polcrv, incmrk, chncrv, splmod, noclip, &
      barwth, legini, leglin, legtit, legpos, legend, nxlegn, nylegn, shield, shlrec, shlrct, &
      shlcir, shlpie, shlpol, shlres, shlsur, vector, tevupl, tvlsiz, tvlang, tvlpos, tvlcor, &
      tvlclr, coltvl, nofill, sortr2, bars, bargrp, patcyc, piegrf, chnpie, contur, conclr, &
      conlab, graf3, crvmat, zscale, conshd, shdmod, imgsiz, imgini, imgfin, wpixel, wpixls, &
      wpxrow, rpixel, rpixls, rpxrow, rimage, wimage, rpng, rppm, rtiff, graf3d, axis3d, view3d, &
      curv3d, grfini, grffin, surmat, surfcp, surmsh, zbfini, zbffin, light, litmod, litpos, &
      litopt, matopt, triang, projct, mappol, grafmp, xaxmap, yaxmap, gridmp, curvmp, &
      user_to_plot, world, shdmap, shdeur, mapres, wgini, wgbas, wgfin, reawgt, wglab, wgbut, &
      wgpbut, wgcmd, wglis, wgdlis, wgbox, wgtxt, wgltxt, wgfil, wgscl, wgok, wgquit, wgpop, &
      wgapp, wgdraw, swgcb, swgcb_data, set_callback_mode, accept_dialog, send_mouse_click, &
      swgwth, swgspc, swgmrg, swgjus, swgtyp, swgopt, swgpop, swgmix, swgmod, swgstp, swgdrw, &
      plotwg, swgfnt, set_dialog_title, set_dialog_help, set_window_position, set_window_size, &
      set_window_geometry, swgbut, swglis, swgbox, swgscl, swgtxt, swgfil, swgfoc, swgatt, &
      gwgxid, gwgbut, gwglis, gwgbox, gwgscl, gwgtxt, gwgfil, gwgatt, itmstr, item_count, &
      append_item, dwgmsg, dwgbut, dwglis, dwgfil, dwgtxt, message_box
  public :: c_veltra_context_new, c_veltra_context_free, c_veltra_context_use, &
      c_veltra_set_warning_handler, c_veltra_warning_count, c_veltra_output_file, &
      c_veltra_version, c_metafl, c_getmfl, c_setfil, c_setpag, c_velini, c_velfin, c_getlev, &
      c_get_level, c_winini, c_erase, c_sendbf, c_winupd, c_reset, c_pagera, c_line, c_strtpt, &
      c_connpt, c_point, c_myline, c_lintyp, c_solid, c_dot, c_dash, c_chndsh, c_chndot, c_dashm, &
      c_dotl, c_dashl, c_shdpat, c_mypat, c_areaf, c_symbol, c_hsymbl, c_marker, c_setvlt, &
      c_setclr, c_color, c_height, c_angle, c_psfont, c_velalf, c_complx, c_smxalf, c_mixalf, &
      c_messag, c_number, c_nlnumb, c_nlmess, c_hwfont, c_winfnt, c_axspos, c_axslen, c_ax3len, &
      c_autres, c_axsscl, c_ticks, c_name, c_hname, c_setgrf, c_frame, c_center, c_nograf, &
      c_titlin, c_vkytit, c_title, c_graf, c_grid, c_zero_line_x, c_user_to_plot_x, &
      c_user_to_plot_y, c_end_axis_system, c_labels, c_labdig, c_digits, c_intax, c_labpos, &
      c_labtxt, c_basdat, c_incdat, c_trfdat, c_nwkday, c_curve, c_polcrv, c_incmrk, c_chncrv, &
      c_splmod, c_noclip, c_barwth, c_legini, c_leglin, c_legtit, c_legpos, c_legend, c_nxlegn, &
      c_nylegn, c_shield, c_shlrec, c_shlrct, c_shlcir, c_shlpie, c_shlpol, c_shlres, c_shlsur, &
      c_vector, c_tevupl, c_tvlsiz, c_tvlang, c_tvlpos, c_tvlcor, c_tvlclr, c_coltvl, c_nofill, &
      c_sortr2, c_bars, c_bargrp, c_patcyc, c_piegrf, c_chnpie, c_contur, c_conclr, c_conlab, &
      c_graf3, c_crvmat, c_zscale, c_conshd, c_shdmod, c_imgsiz, c_imgini, c_imgfin, c_wpixel, &
      c_wpixls, c_wpxrow, c_rpixel, c_rpixls, c_rpxrow, c_rimage, c_wimage, c_rpng, c_rppm, &
      c_rtiff, c_graf3d, c_axis3d, c_view3d, c_curv3d, c_grfini, c_grffin, c_surmat, c_surfcp, &
      c_surmsh, c_zbfini, c_zbffin, c_light, c_litmod, c_litpos, c_litopt, c_matopt, c_triang, &
      c_projct, c_mappol, c_grafmp, c_xaxmap, c_yaxmap, c_gridmp, c_curvmp, c_user_to_plot, &
      c_world, c_shdmap, c_shdeur, c_mapres, c_wgini, c_wgbas, c_wgfin, c_reawgt, c_wglab, &
      c_wgbut, c_wgpbut, c_wgcmd, c_wglis, c_wgdlis, c_wgbox, c_wgtxt, c_wgltxt, c_wgfil, &
      c_wgscl, c_wgok, c_wgquit, c_wgpop, c_wgapp, c_wgdraw, c_swgcb, c_swgcb_data, &
      c_set_callback_mode, c_accept_dialog, c_send_mouse_click, c_swgwth, c_swgspc, c_swgmrg, &
      c_swgjus, c_swgtyp, c_swgopt, c_swgpop, c_swgmix, c_swgmod, c_swgstp, c_swgdrw, c_plotwg, &
      c_swgfnt, c_set_dialog_title, c_set_dialog_help, c_set_window_position, c_set_window_size, &
      c_set_window_geometry, c_swgbut, c_swglis, c_swgbox, c_swgscl, c_swgtxt, c_swgfil, &
      c_swgfoc, c_swgatt, c_gwgxid, c_gwgbut, c_gwglis, c_gwgbox, c_gwgscl, c_gwgtxt, c_gwgfil, &
      c_gwgatt, c_itmstr, c_item_count, c_append_item, c_dwgmsg, c_dwgbut, c_dwglis, c_dwgfil, &
      c_dwgtxt, c_message_box
  public :: surfcp_zfun

  ! The procedures a callback argument takes: bind(c), arguments by value.
  abstract interface
    function surfcp_zfun(u, v, iopt) bind(c)
      import :: c_float, c_int
      real(c_float), value :: u
      real(c_float), value :: v
      integer(c_int), value :: iopt
      real(c_float) :: surfcp_zfun
    end function
  end interface

  interface
    function c_veltra_context_new() bind(c, name="veltra_context_new")
      import :: c_ptr
      type(c_ptr) :: c_veltra_context_new
    end function
    subroutine c_veltra_context_free(context) bind(c, name="veltra_context_free")
      import :: c_ptr
      type(c_ptr), value :: context
    end subroutine
    function c_veltra_context_use(context) bind(c, name="veltra_context_use")
      import :: c_ptr
      type(c_ptr) :: c_veltra_context_use
      type(c_ptr), value :: context
    end function
    subroutine c_veltra_set_warning_handler(handler, data) bind(c, &
        name="veltra_set_warning_handler")
      import :: c_funptr, c_ptr
      type(c_funptr), value :: handler
      type(c_ptr), value :: data
    end subroutine
    function c_veltra_warning_count() bind(c, name="veltra_warning_count")
      import :: c_int
      integer(c_int) :: c_veltra_warning_count
    end function
    function c_veltra_output_file() bind(c, name="veltra_output_file")
      import :: c_ptr
      type(c_ptr) :: c_veltra_output_file
    end function
    function c_veltra_version() bind(c, name="veltra_version")
      import :: c_ptr
      type(c_ptr) :: c_veltra_version
    end function
    subroutine c_metafl(keyword) bind(c, name="metafl")
      import :: c_char
      character(kind=c_char), dimension(*), intent(in) :: keyword
    end subroutine
    function c_getmfl() bind(c, name="getmfl")
      import :: c_ptr
      type(c_ptr) :: c_getmfl
    end function
    subroutine c_setfil(name) bind(c, name="setfil")
      import :: c_char
      character(kind=c_char), dimension(*), intent(in) :: name
    end subroutine
    subroutine c_setpag(keyword) bind(c, name="setpag")
      import :: c_char
      character(kind=c_char), dimension(*), intent(in) :: keyword
    end subroutine
    subroutine c_velini() bind(c, name="velini")
    end subroutine
    subroutine c_velfin() bind(c, name="velfin")
    end subroutine
    function c_getlev() bind(c, name="getlev")
      import :: c_int
      integer(c_int) :: c_getlev
    end function
    function c_get_level() bind(c, name="get_level")
      import :: c_int
      integer(c_int) :: c_get_level
    end function
    subroutine c_winini() bind(c, name="winini")
    end subroutine
    subroutine c_erase() bind(c, name="erase")
    end subroutine
    subroutine c_sendbf() bind(c, name="sendbf")
    end subroutine
    subroutine c_winupd() bind(c, name="winupd")
    end subroutine
    subroutine c_reset(keyword) bind(c, name="reset")
      import :: c_char
      character(kind=c_char), dimension(*), intent(in) :: keyword
    end subroutine
    subroutine c_pagera() bind(c, name="pagera")
    end subroutine
    subroutine c_line(x1, y1, x2, y2) bind(c, name="line")
      import :: c_int
      integer(c_int), value :: x1
      integer(c_int), value :: y1
      integer(c_int), value :: x2
      integer(c_int), value :: y2
    end subroutine
    subroutine c_strtpt(x, y) bind(c, name="strtpt")
      import :: c_float
      real(c_float), value :: x
      real(c_float), value :: y
    end subroutine
    subroutine c_connpt(x, y) bind(c, name="connpt")
      import :: c_float
      real(c_float), value :: x
      real(c_float), value :: y
    end subroutine
    subroutine c_point(nx, ny, nw, nh, ncol) bind(c, name="point")
      import :: c_int
      integer(c_int), value :: nx
      integer(c_int), value :: ny
      integer(c_int), value :: nw
      integer(c_int), value :: nh
      integer(c_int), value :: ncol
    end subroutine
    subroutine c_myline(lengths, count) bind(c, name="myline")
      import :: c_int
      integer(c_int), dimension(*), intent(in) :: lengths
      integer(c_int), value :: count
    end subroutine
    subroutine c_lintyp(type_) bind(c, name="lintyp")
      import :: c_int
      integer(c_int), value :: type_
    end subroutine
    subroutine c_solid() bind(c, name="solid")
    end subroutine
    subroutine c_dot() bind(c, name="dot")
    end subroutine
    subroutine c_dash() bind(c, name="dash")
    end subroutine
    subroutine c_chndsh() bind(c, name="chndsh")
    end subroutine
    subroutine c_chndot() bind(c, name="chndot")
    end subroutine
    subroutine c_dashm() bind(c, name="dashm")
    end subroutine
    subroutine c_dotl() bind(c, name="dotl")
    end subroutine
    subroutine c_dashl() bind(c, name="dashl")
    end subroutine
    subroutine c_shdpat(n) bind(c, name="shdpat")
      import :: c_int
      integer(c_int), value :: n
    end subroutine
    subroutine c_mypat(iang, itype, idens, icross) bind(c, name="mypat")
      import :: c_int
      integer(c_int), value :: iang
      integer(c_int), value :: itype
      integer(c_int), value :: idens
      integer(c_int), value :: icross
    end subroutine
    subroutine c_areaf(nx, ny, n) bind(c, name="areaf")
      import :: c_int
      integer(c_int), dimension(*), intent(in) :: nx
      integer(c_int), dimension(*), intent(in) :: ny
      integer(c_int), value :: n
    end subroutine
    subroutine c_symbol(n, nx, ny) bind(c, name="symbol")
      import :: c_int
      integer(c_int), value :: n
      integer(c_int), value :: nx
      integer(c_int), value :: ny
    end subroutine
    subroutine c_hsymbl(n) bind(c, name="hsymbl")
      import :: c_int
      integer(c_int), value :: n
    end subroutine
    subroutine c_marker(n) bind(c, name="marker")
      import :: c_int
      integer(c_int), value :: n
    end subroutine
    subroutine c_setvlt(name) bind(c, name="setvlt")
      import :: c_char
      character(kind=c_char), dimension(*), intent(in) :: name
    end subroutine
    subroutine c_setclr(index) bind(c, name="setclr")
      import :: c_int
      integer(c_int), value :: index
    end subroutine
    subroutine c_color(name) bind(c, name="color")
      import :: c_char
      character(kind=c_char), dimension(*), intent(in) :: name
    end subroutine
    subroutine c_height(nheight) bind(c, name="height")
      import :: c_int
      integer(c_int), value :: nheight
    end subroutine
    subroutine c_angle(nangle) bind(c, name="angle")
      import :: c_int
      integer(c_int), value :: nangle
    end subroutine
    subroutine c_psfont(name) bind(c, name="psfont")
      import :: c_char
      character(kind=c_char), dimension(*), intent(in) :: name
    end subroutine
    subroutine c_velalf() bind(c, name="velalf")
    end subroutine
    subroutine c_complx() bind(c, name="complx")
    end subroutine
    subroutine c_smxalf(alph, c1, c2, n) bind(c, name="smxalf")
      import :: c_char, c_int
      character(kind=c_char), dimension(*), intent(in) :: alph
      character(kind=c_char), dimension(*), intent(in) :: c1
      character(kind=c_char), dimension(*), intent(in) :: c2
      integer(c_int), value :: n
    end subroutine
    subroutine c_mixalf() bind(c, name="mixalf")
    end subroutine
    subroutine c_messag(text, nx, ny) bind(c, name="messag")
      import :: c_char, c_int
      character(kind=c_char), dimension(*), intent(in) :: text
      integer(c_int), value :: nx
      integer(c_int), value :: ny
    end subroutine
    subroutine c_number(x, ndig, nx, ny) bind(c, name="number")
      import :: c_float, c_int
      real(c_float), value :: x
      integer(c_int), value :: ndig
      integer(c_int), value :: nx
      integer(c_int), value :: ny
    end subroutine
    function c_nlnumb(x, ndig) bind(c, name="nlnumb")
      import :: c_float, c_int
      integer(c_int) :: c_nlnumb
      real(c_float), value :: x
      integer(c_int), value :: ndig
    end function
    function c_nlmess(text) bind(c, name="nlmess")
      import :: c_char, c_int
      integer(c_int) :: c_nlmess
      character(kind=c_char), dimension(*), intent(in) :: text
    end function
    subroutine c_hwfont() bind(c, name="hwfont")
    end subroutine
    subroutine c_winfnt(name) bind(c, name="winfnt")
      import :: c_char
      character(kind=c_char), dimension(*), intent(in) :: name
    end subroutine
    subroutine c_axspos(nxa, nya) bind(c, name="axspos")
      import :: c_int
      integer(c_int), value :: nxa
      integer(c_int), value :: nya
    end subroutine
    subroutine c_axslen(nxl, nyl) bind(c, name="axslen")
      import :: c_int
      integer(c_int), value :: nxl
      integer(c_int), value :: nyl
    end subroutine
    subroutine c_ax3len(nxl, nyl, nzl) bind(c, name="ax3len")
      import :: c_int
      integer(c_int), value :: nxl
      integer(c_int), value :: nyl
      integer(c_int), value :: nzl
    end subroutine
    subroutine c_autres(ixdim, iydim) bind(c, name="autres")
      import :: c_int
      integer(c_int), value :: ixdim
      integer(c_int), value :: iydim
    end subroutine
    subroutine c_axsscl(type_, axes) bind(c, name="axsscl")
      import :: c_char
      character(kind=c_char), dimension(*), intent(in) :: type_
      character(kind=c_char), dimension(*), intent(in) :: axes
    end subroutine
    subroutine c_ticks(n, axes) bind(c, name="ticks")
      import :: c_char, c_int
      integer(c_int), value :: n
      character(kind=c_char), dimension(*), intent(in) :: axes
    end subroutine
    subroutine c_name(text, axes) bind(c, name="name")
      import :: c_char
      character(kind=c_char), dimension(*), intent(in) :: text
      character(kind=c_char), dimension(*), intent(in) :: axes
    end subroutine
    subroutine c_hname(n) bind(c, name="hname")
      import :: c_int
      integer(c_int), value :: n
    end subroutine
    subroutine c_setgrf(lower, left, upper, right) bind(c, name="setgrf")
      import :: c_char
      character(kind=c_char), dimension(*), intent(in) :: lower
      character(kind=c_char), dimension(*), intent(in) :: left
      character(kind=c_char), dimension(*), intent(in) :: upper
      character(kind=c_char), dimension(*), intent(in) :: right
    end subroutine
    subroutine c_frame(n) bind(c, name="frame")
      import :: c_int
      integer(c_int), value :: n
    end subroutine
    subroutine c_center() bind(c, name="center")
    end subroutine
    subroutine c_nograf() bind(c, name="nograf")
    end subroutine
    subroutine c_titlin(text, n) bind(c, name="titlin")
      import :: c_char, c_int
      character(kind=c_char), dimension(*), intent(in) :: text
      integer(c_int), value :: n
    end subroutine
    subroutine c_vkytit(n) bind(c, name="vkytit")
      import :: c_int
      integer(c_int), value :: n
    end subroutine
    subroutine c_title() bind(c, name="title")
    end subroutine
    subroutine c_graf(xa, xe, xor_, xstep, ya, ye, yor, ystep) bind(c, name="graf")
      import :: c_float
      real(c_float), value :: xa
      real(c_float), value :: xe
      real(c_float), value :: xor_
      real(c_float), value :: xstep
      real(c_float), value :: ya
      real(c_float), value :: ye
      real(c_float), value :: yor
      real(c_float), value :: ystep
    end subroutine
    subroutine c_grid(ix, iy) bind(c, name="grid")
      import :: c_int
      integer(c_int), value :: ix
      integer(c_int), value :: iy
    end subroutine
    subroutine c_zero_line_x() bind(c, name="zero_line_x")
    end subroutine
    function c_user_to_plot_x(x) bind(c, name="user_to_plot_x")
      import :: c_float, c_int
      integer(c_int) :: c_user_to_plot_x
      real(c_float), value :: x
    end function
    function c_user_to_plot_y(y) bind(c, name="user_to_plot_y")
      import :: c_float, c_int
      integer(c_int) :: c_user_to_plot_y
      real(c_float), value :: y
    end function
    subroutine c_end_axis_system() bind(c, name="end_axis_system")
    end subroutine
    subroutine c_labels(format, target) bind(c, name="labels")
      import :: c_char
      character(kind=c_char), dimension(*), intent(in) :: format
      character(kind=c_char), dimension(*), intent(in) :: target
    end subroutine
    subroutine c_labdig(n, target) bind(c, name="labdig")
      import :: c_char, c_int
      integer(c_int), value :: n
      character(kind=c_char), dimension(*), intent(in) :: target
    end subroutine
    subroutine c_digits(n, target) bind(c, name="digits")
      import :: c_char, c_int
      integer(c_int), value :: n
      character(kind=c_char), dimension(*), intent(in) :: target
    end subroutine
    subroutine c_intax() bind(c, name="intax")
    end subroutine
    subroutine c_labpos(position, target) bind(c, name="labpos")
      import :: c_char
      character(kind=c_char), dimension(*), intent(in) :: position
      character(kind=c_char), dimension(*), intent(in) :: target
    end subroutine
    subroutine c_labtxt(text, k, axes) bind(c, name="labtxt")
      import :: c_char, c_int
      character(kind=c_char), dimension(*), intent(in) :: text
      integer(c_int), value :: k
      character(kind=c_char), dimension(*), intent(in) :: axes
    end subroutine
    subroutine c_basdat(day, month, year) bind(c, name="basdat")
      import :: c_int
      integer(c_int), value :: day
      integer(c_int), value :: month
      integer(c_int), value :: year
    end subroutine
    function c_incdat(day, month, year) bind(c, name="incdat")
      import :: c_int
      integer(c_int) :: c_incdat
      integer(c_int), value :: day
      integer(c_int), value :: month
      integer(c_int), value :: year
    end function
    subroutine c_trfdat(n, day, month, year) bind(c, name="trfdat")
      import :: c_int
      integer(c_int), value :: n
      integer(c_int), intent(out) :: day
      integer(c_int), intent(out) :: month
      integer(c_int), intent(out) :: year
    end subroutine
    function c_nwkday(day, month, year) bind(c, name="nwkday")
      import :: c_int
      integer(c_int) :: c_nwkday
      integer(c_int), value :: day
      integer(c_int), value :: month
      integer(c_int), value :: year
    end function
    subroutine c_curve(x, y, n) bind(c, name="curve")
      import :: c_float, c_int
      real(c_float), dimension(*), intent(in) :: x
      real(c_float), dimension(*), intent(in) :: y
      integer(c_int), value :: n
    end subroutine
    subroutine c_polcrv(mode) bind(c, name="polcrv")
      import :: c_char
      character(kind=c_char), dimension(*), intent(in) :: mode
    end subroutine
    subroutine c_incmrk(n) bind(c, name="incmrk")
      import :: c_int
      integer(c_int), value :: n
    end subroutine
    subroutine c_chncrv(mode) bind(c, name="chncrv")
      import :: c_char
      character(kind=c_char), dimension(*), intent(in) :: mode
    end subroutine
    subroutine c_splmod(k, m) bind(c, name="splmod")
      import :: c_int
      integer(c_int), value :: k
      integer(c_int), value :: m
    end subroutine
    subroutine c_noclip() bind(c, name="noclip")
    end subroutine
    subroutine c_barwth(w) bind(c, name="barwth")
      import :: c_float
      real(c_float), value :: w
    end subroutine
    subroutine c_legini(cbuf, nlin, nmax) bind(c, name="legini")
      import :: c_char, c_int
      character(kind=c_char), dimension(*), intent(inout) :: cbuf
      integer(c_int), value :: nlin
      integer(c_int), value :: nmax
    end subroutine
    subroutine c_leglin(cbuf, text, i) bind(c, name="leglin")
      import :: c_char, c_int
      character(kind=c_char), dimension(*), intent(inout) :: cbuf
      character(kind=c_char), dimension(*), intent(in) :: text
      integer(c_int), value :: i
    end subroutine
    subroutine c_legtit(text) bind(c, name="legtit")
      import :: c_char
      character(kind=c_char), dimension(*), intent(in) :: text
    end subroutine
    subroutine c_legpos(nx, ny) bind(c, name="legpos")
      import :: c_int
      integer(c_int), value :: nx
      integer(c_int), value :: ny
    end subroutine
    subroutine c_legend(cbuf, ncor) bind(c, name="legend")
      import :: c_char, c_int
      character(kind=c_char), dimension(*), intent(in) :: cbuf
      integer(c_int), value :: ncor
    end subroutine
    function c_nxlegn(cbuf) bind(c, name="nxlegn")
      import :: c_char, c_int
      integer(c_int) :: c_nxlegn
      character(kind=c_char), dimension(*), intent(in) :: cbuf
    end function
    function c_nylegn(cbuf) bind(c, name="nylegn")
      import :: c_char, c_int
      integer(c_int) :: c_nylegn
      character(kind=c_char), dimension(*), intent(in) :: cbuf
    end function
    subroutine c_shield(kind_, mode) bind(c, name="shield")
      import :: c_char
      character(kind=c_char), dimension(*), intent(in) :: kind_
      character(kind=c_char), dimension(*), intent(in) :: mode
    end subroutine
    subroutine c_shlrec(nx, ny, nw, nh) bind(c, name="shlrec")
      import :: c_int
      integer(c_int), value :: nx
      integer(c_int), value :: ny
      integer(c_int), value :: nw
      integer(c_int), value :: nh
    end subroutine
    subroutine c_shlrct(nx, ny, nw, nh, angle) bind(c, name="shlrct")
      import :: c_float, c_int
      integer(c_int), value :: nx
      integer(c_int), value :: ny
      integer(c_int), value :: nw
      integer(c_int), value :: nh
      real(c_float), value :: angle
    end subroutine
    subroutine c_shlcir(nx, ny, nr) bind(c, name="shlcir")
      import :: c_int
      integer(c_int), value :: nx
      integer(c_int), value :: ny
      integer(c_int), value :: nr
    end subroutine
    subroutine c_shlpie(nx, ny, nr, a1, a2) bind(c, name="shlpie")
      import :: c_float, c_int
      integer(c_int), value :: nx
      integer(c_int), value :: ny
      integer(c_int), value :: nr
      real(c_float), value :: a1
      real(c_float), value :: a2
    end subroutine
    subroutine c_shlpol(nx, ny, n) bind(c, name="shlpol")
      import :: c_int
      integer(c_int), dimension(*), intent(in) :: nx
      integer(c_int), dimension(*), intent(in) :: ny
      integer(c_int), value :: n
    end subroutine
    subroutine c_shlres(n) bind(c, name="shlres")
      import :: c_int
      integer(c_int), value :: n
    end subroutine
    subroutine c_shlsur() bind(c, name="shlsur")
    end subroutine
    subroutine c_vector(nx1, ny1, nx2, ny2, ivec) bind(c, name="vector")
      import :: c_int
      integer(c_int), value :: nx1
      integer(c_int), value :: ny1
      integer(c_int), value :: nx2
      integer(c_int), value :: ny2
      integer(c_int), value :: ivec
    end subroutine
    subroutine c_tevupl(ncor) bind(c, name="tevupl")
      import :: c_int
      integer(c_int), value :: ncor
    end subroutine
    subroutine c_tvlsiz(n) bind(c, name="tvlsiz")
      import :: c_int
      integer(c_int), value :: n
    end subroutine
    subroutine c_tvlang(a) bind(c, name="tvlang")
      import :: c_float
      real(c_float), value :: a
    end subroutine
    subroutine c_tvlpos(nx, ny) bind(c, name="tvlpos")
      import :: c_int
      integer(c_int), value :: nx
      integer(c_int), value :: ny
    end subroutine
    subroutine c_tvlcor(nx, ny) bind(c, name="tvlcor")
      import :: c_int
      integer(c_int), value :: nx
      integer(c_int), value :: ny
    end subroutine
    subroutine c_tvlclr(nbg, nfg) bind(c, name="tvlclr")
      import :: c_int
      integer(c_int), value :: nbg
      integer(c_int), value :: nfg
    end subroutine
    subroutine c_coltvl(nbg, nfg) bind(c, name="coltvl")
      import :: c_int
      integer(c_int), value :: nbg
      integer(c_int), value :: nfg
    end subroutine
    subroutine c_nofill() bind(c, name="nofill")
    end subroutine
    subroutine c_sortr2(x, y, n, order) bind(c, name="sortr2")
      import :: c_char, c_float, c_int
      real(c_float), dimension(*), intent(inout) :: x
      real(c_float), dimension(*), intent(inout) :: y
      integer(c_int), value :: n
      character(kind=c_char), dimension(*), intent(in) :: order
    end subroutine
    subroutine c_bars(x, y1, y2, n) bind(c, name="bars")
      import :: c_float, c_int
      real(c_float), dimension(*), intent(in) :: x
      real(c_float), dimension(*), intent(in) :: y1
      real(c_float), dimension(*), intent(in) :: y2
      integer(c_int), value :: n
    end subroutine
    subroutine c_bargrp(nb, gap) bind(c, name="bargrp")
      import :: c_float, c_int
      integer(c_int), value :: nb
      real(c_float), value :: gap
    end subroutine
    subroutine c_patcyc(k, pattern) bind(c, name="patcyc")
      import :: c_int
      integer(c_int), value :: k
      integer(c_int), value :: pattern
    end subroutine
    subroutine c_piegrf(cbuf, nlin, xray, n) bind(c, name="piegrf")
      import :: c_char, c_float, c_int
      character(kind=c_char), dimension(*), intent(in) :: cbuf
      integer(c_int), value :: nlin
      real(c_float), dimension(*), intent(in) :: xray
      integer(c_int), value :: n
    end subroutine
    subroutine c_chnpie(mode) bind(c, name="chnpie")
      import :: c_char
      character(kind=c_char), dimension(*), intent(in) :: mode
    end subroutine
    subroutine c_contur(xray, nx, yray, ny, zmat, zlev) bind(c, name="contur")
      import :: c_float, c_int
      real(c_float), dimension(*), intent(in) :: xray
      integer(c_int), value :: nx
      real(c_float), dimension(*), intent(in) :: yray
      integer(c_int), value :: ny
      real(c_float), dimension(*), intent(in) :: zmat
      real(c_float), value :: zlev
    end subroutine
    subroutine c_conclr(nclr, n) bind(c, name="conclr")
      import :: c_int
      integer(c_int), dimension(*), intent(in) :: nclr
      integer(c_int), value :: n
    end subroutine
    subroutine c_conlab(cstr) bind(c, name="conlab")
      import :: c_char
      character(kind=c_char), dimension(*), intent(in) :: cstr
    end subroutine
    subroutine c_graf3(xa, xe, xor_, xstep, ya, ye, yor, ystep, za, ze, zor, zstep) bind(c, &
        name="graf3")
      import :: c_float
      real(c_float), value :: xa
      real(c_float), value :: xe
      real(c_float), value :: xor_
      real(c_float), value :: xstep
      real(c_float), value :: ya
      real(c_float), value :: ye
      real(c_float), value :: yor
      real(c_float), value :: ystep
      real(c_float), value :: za
      real(c_float), value :: ze
      real(c_float), value :: zor
      real(c_float), value :: zstep
    end subroutine
    subroutine c_crvmat(zmat, ixdim, iydim, ixpts, iypts) bind(c, name="crvmat")
      import :: c_float, c_int
      real(c_float), dimension(*), intent(in) :: zmat
      integer(c_int), value :: ixdim
      integer(c_int), value :: iydim
      integer(c_int), value :: ixpts
      integer(c_int), value :: iypts
    end subroutine
    subroutine c_zscale(zmin, zmax) bind(c, name="zscale")
      import :: c_float
      real(c_float), value :: zmin
      real(c_float), value :: zmax
    end subroutine
    subroutine c_conshd(xray, nx, yray, ny, zmat, zlev, nlev) bind(c, name="conshd")
      import :: c_float, c_int
      real(c_float), dimension(*), intent(in) :: xray
      integer(c_int), value :: nx
      real(c_float), dimension(*), intent(in) :: yray
      integer(c_int), value :: ny
      real(c_float), dimension(*), intent(in) :: zmat
      real(c_float), dimension(*), intent(in) :: zlev
      integer(c_int), value :: nlev
    end subroutine
    subroutine c_shdmod(copt, ctype) bind(c, name="shdmod")
      import :: c_char
      character(kind=c_char), dimension(*), intent(in) :: copt
      character(kind=c_char), dimension(*), intent(in) :: ctype
    end subroutine
    subroutine c_imgsiz(nw, nh) bind(c, name="imgsiz")
      import :: c_int
      integer(c_int), value :: nw
      integer(c_int), value :: nh
    end subroutine
    subroutine c_imgini() bind(c, name="imgini")
    end subroutine
    subroutine c_imgfin() bind(c, name="imgfin")
    end subroutine
    subroutine c_wpixel(ix, iy, iclr) bind(c, name="wpixel")
      import :: c_int
      integer(c_int), value :: ix
      integer(c_int), value :: iy
      integer(c_int), value :: iclr
    end subroutine
    subroutine c_wpixls(iray, ix, iy, nw, nh) bind(c, name="wpixls")
      import :: c_int, c_signed_char
      integer(c_signed_char), dimension(*), intent(in) :: iray
      integer(c_int), value :: ix
      integer(c_int), value :: iy
      integer(c_int), value :: nw
      integer(c_int), value :: nh
    end subroutine
    subroutine c_wpxrow(iray, ix, iy, n) bind(c, name="wpxrow")
      import :: c_int, c_signed_char
      integer(c_signed_char), dimension(*), intent(in) :: iray
      integer(c_int), value :: ix
      integer(c_int), value :: iy
      integer(c_int), value :: n
    end subroutine
    subroutine c_rpixel(ix, iy, iclr) bind(c, name="rpixel")
      import :: c_int
      integer(c_int), value :: ix
      integer(c_int), value :: iy
      integer(c_int), intent(out) :: iclr
    end subroutine
    subroutine c_rpixls(iray, ix, iy, nw, nh) bind(c, name="rpixls")
      import :: c_int, c_signed_char
      integer(c_signed_char), dimension(*), intent(out) :: iray
      integer(c_int), value :: ix
      integer(c_int), value :: iy
      integer(c_int), value :: nw
      integer(c_int), value :: nh
    end subroutine
    subroutine c_rpxrow(iray, ix, iy, n) bind(c, name="rpxrow")
      import :: c_int, c_signed_char
      integer(c_signed_char), dimension(*), intent(out) :: iray
      integer(c_int), value :: ix
      integer(c_int), value :: iy
      integer(c_int), value :: n
    end subroutine
    subroutine c_rimage(name) bind(c, name="rimage")
      import :: c_char
      character(kind=c_char), dimension(*), intent(in) :: name
    end subroutine
    subroutine c_wimage(name) bind(c, name="wimage")
      import :: c_char
      character(kind=c_char), dimension(*), intent(in) :: name
    end subroutine
    subroutine c_rpng(name) bind(c, name="rpng")
      import :: c_char
      character(kind=c_char), dimension(*), intent(in) :: name
    end subroutine
    subroutine c_rppm(name) bind(c, name="rppm")
      import :: c_char
      character(kind=c_char), dimension(*), intent(in) :: name
    end subroutine
    subroutine c_rtiff(name) bind(c, name="rtiff")
      import :: c_char
      character(kind=c_char), dimension(*), intent(in) :: name
    end subroutine
    subroutine c_graf3d(xa, xe, xor_, xstp, ya, ye, yor, ystp, za, ze, zor, zstp) bind(c, &
        name="graf3d")
      import :: c_float
      real(c_float), value :: xa
      real(c_float), value :: xe
      real(c_float), value :: xor_
      real(c_float), value :: xstp
      real(c_float), value :: ya
      real(c_float), value :: ye
      real(c_float), value :: yor
      real(c_float), value :: ystp
      real(c_float), value :: za
      real(c_float), value :: ze
      real(c_float), value :: zor
      real(c_float), value :: zstp
    end subroutine
    subroutine c_axis3d(x3axis, y3axis, z3axis) bind(c, name="axis3d")
      import :: c_float
      real(c_float), value :: x3axis
      real(c_float), value :: y3axis
      real(c_float), value :: z3axis
    end subroutine
    subroutine c_view3d(xvu, yvu, zvu, copt) bind(c, name="view3d")
      import :: c_char, c_float
      real(c_float), value :: xvu
      real(c_float), value :: yvu
      real(c_float), value :: zvu
      character(kind=c_char), dimension(*), intent(in) :: copt
    end subroutine
    subroutine c_curv3d(xray, yray, zray, n) bind(c, name="curv3d")
      import :: c_float, c_int
      real(c_float), dimension(*), intent(in) :: xray
      real(c_float), dimension(*), intent(in) :: yray
      real(c_float), dimension(*), intent(in) :: zray
      integer(c_int), value :: n
    end subroutine
    subroutine c_grfini(x1, y1, z1, x2, y2, z2, x3, y3, z3) bind(c, name="grfini")
      import :: c_float
      real(c_float), value :: x1
      real(c_float), value :: y1
      real(c_float), value :: z1
      real(c_float), value :: x2
      real(c_float), value :: y2
      real(c_float), value :: z2
      real(c_float), value :: x3
      real(c_float), value :: y3
      real(c_float), value :: z3
    end subroutine
    subroutine c_grffin() bind(c, name="grffin")
    end subroutine
    subroutine c_surmat(zmat, ixdim, iydim, ixpts, iypts) bind(c, name="surmat")
      import :: c_float, c_int
      real(c_float), dimension(*), intent(in) :: zmat
      integer(c_int), value :: ixdim
      integer(c_int), value :: iydim
      integer(c_int), value :: ixpts
      integer(c_int), value :: iypts
    end subroutine
    subroutine c_surfcp(zfun, umin, umax, ustp, vmin, vmax, vstp) bind(c, name="surfcp")
      import :: c_float, c_funptr
      type(c_funptr), value :: zfun
      real(c_float), value :: umin
      real(c_float), value :: umax
      real(c_float), value :: ustp
      real(c_float), value :: vmin
      real(c_float), value :: vmax
      real(c_float), value :: vstp
    end subroutine
    subroutine c_surmsh(copt) bind(c, name="surmsh")
      import :: c_char
      character(kind=c_char), dimension(*), intent(in) :: copt
    end subroutine
    function c_zbfini() bind(c, name="zbfini")
      import :: c_int
      integer(c_int) :: c_zbfini
    end function
    subroutine c_zbffin() bind(c, name="zbffin")
    end subroutine
    subroutine c_light(copt) bind(c, name="light")
      import :: c_char
      character(kind=c_char), dimension(*), intent(in) :: copt
    end subroutine
    subroutine c_litmod(id, copt) bind(c, name="litmod")
      import :: c_char, c_int
      integer(c_int), value :: id
      character(kind=c_char), dimension(*), intent(in) :: copt
    end subroutine
    subroutine c_litpos(id, xp, yp, zp, copt) bind(c, name="litpos")
      import :: c_char, c_float, c_int
      integer(c_int), value :: id
      real(c_float), value :: xp
      real(c_float), value :: yp
      real(c_float), value :: zp
      character(kind=c_char), dimension(*), intent(in) :: copt
    end subroutine
    subroutine c_litopt(id, xval, copt) bind(c, name="litopt")
      import :: c_char, c_float, c_int
      integer(c_int), value :: id
      real(c_float), value :: xval
      character(kind=c_char), dimension(*), intent(in) :: copt
    end subroutine
    subroutine c_matopt(xval, copt) bind(c, name="matopt")
      import :: c_char, c_float
      real(c_float), value :: xval
      character(kind=c_char), dimension(*), intent(in) :: copt
    end subroutine
    function c_triang(xray, yray, n, i1ray, i2ray, i3ray, nmax) bind(c, name="triang")
      import :: c_float, c_int
      integer(c_int) :: c_triang
      real(c_float), dimension(*), intent(in) :: xray
      real(c_float), dimension(*), intent(in) :: yray
      integer(c_int), value :: n
      integer(c_int), dimension(*), intent(out) :: i1ray
      integer(c_int), dimension(*), intent(out) :: i2ray
      integer(c_int), dimension(*), intent(out) :: i3ray
      integer(c_int), value :: nmax
    end function
    subroutine c_projct(cproj) bind(c, name="projct")
      import :: c_char
      character(kind=c_char), dimension(*), intent(in) :: cproj
    end subroutine
    subroutine c_mappol(xpol, ypol) bind(c, name="mappol")
      import :: c_float
      real(c_float), value :: xpol
      real(c_float), value :: ypol
    end subroutine
    subroutine c_grafmp(xa, xe, xor_, xstp, ya, ye, yor, ystp) bind(c, name="grafmp")
      import :: c_float
      real(c_float), value :: xa
      real(c_float), value :: xe
      real(c_float), value :: xor_
      real(c_float), value :: xstp
      real(c_float), value :: ya
      real(c_float), value :: ye
      real(c_float), value :: yor
      real(c_float), value :: ystp
    end subroutine
    subroutine c_xaxmap(a, b, or_, step, cname, iside, ny) bind(c, name="xaxmap")
      import :: c_char, c_float, c_int
      real(c_float), value :: a
      real(c_float), value :: b
      real(c_float), value :: or_
      real(c_float), value :: step
      character(kind=c_char), dimension(*), intent(in) :: cname
      integer(c_int), value :: iside
      integer(c_int), value :: ny
    end subroutine
    subroutine c_yaxmap(a, b, or_, step, cname, iside, nx) bind(c, name="yaxmap")
      import :: c_char, c_float, c_int
      real(c_float), value :: a
      real(c_float), value :: b
      real(c_float), value :: or_
      real(c_float), value :: step
      character(kind=c_char), dimension(*), intent(in) :: cname
      integer(c_int), value :: iside
      integer(c_int), value :: nx
    end subroutine
    subroutine c_gridmp(ix, iy) bind(c, name="gridmp")
      import :: c_int
      integer(c_int), value :: ix
      integer(c_int), value :: iy
    end subroutine
    subroutine c_curvmp(xray, yray, n) bind(c, name="curvmp")
      import :: c_float, c_int
      real(c_float), dimension(*), intent(in) :: xray
      real(c_float), dimension(*), intent(in) :: yray
      integer(c_int), value :: n
    end subroutine
    subroutine c_user_to_plot(xlon, ylat, xp, yp) bind(c, name="user_to_plot")
      import :: c_float
      real(c_float), value :: xlon
      real(c_float), value :: ylat
      real(c_float), dimension(*), intent(inout) :: xp
      real(c_float), dimension(*), intent(inout) :: yp
    end subroutine
    subroutine c_world() bind(c, name="world")
    end subroutine
    subroutine c_shdmap(cmap) bind(c, name="shdmap")
      import :: c_char
      character(kind=c_char), dimension(*), intent(in) :: cmap
    end subroutine
    subroutine c_shdeur(inray, ipat, iclr, n) bind(c, name="shdeur")
      import :: c_int
      integer(c_int), dimension(*), intent(in) :: inray
      integer(c_int), dimension(*), intent(in) :: ipat
      integer(c_int), dimension(*), intent(in) :: iclr
      integer(c_int), value :: n
    end subroutine
    subroutine c_mapres(nres) bind(c, name="mapres")
      import :: c_int
      integer(c_int), value :: nres
    end subroutine
    function c_wgini(layout) bind(c, name="wgini")
      import :: c_char, c_int
      integer(c_int) :: c_wgini
      character(kind=c_char), dimension(*), intent(in) :: layout
    end function
    function c_wgbas(ip, layout) bind(c, name="wgbas")
      import :: c_char, c_int
      integer(c_int) :: c_wgbas
      integer(c_int), value :: ip
      character(kind=c_char), dimension(*), intent(in) :: layout
    end function
    subroutine c_wgfin() bind(c, name="wgfin")
    end subroutine
    subroutine c_reawgt() bind(c, name="reawgt")
    end subroutine
    function c_wglab(ip, text) bind(c, name="wglab")
      import :: c_char, c_int
      integer(c_int) :: c_wglab
      integer(c_int), value :: ip
      character(kind=c_char), dimension(*), intent(in) :: text
    end function
    function c_wgbut(ip, text, ival) bind(c, name="wgbut")
      import :: c_char, c_int
      integer(c_int) :: c_wgbut
      integer(c_int), value :: ip
      character(kind=c_char), dimension(*), intent(in) :: text
      integer(c_int), value :: ival
    end function
    function c_wgpbut(ip, text) bind(c, name="wgpbut")
      import :: c_char, c_int
      integer(c_int) :: c_wgpbut
      integer(c_int), value :: ip
      character(kind=c_char), dimension(*), intent(in) :: text
    end function
    function c_wgcmd(ip, text, command) bind(c, name="wgcmd")
      import :: c_char, c_int
      integer(c_int) :: c_wgcmd
      integer(c_int), value :: ip
      character(kind=c_char), dimension(*), intent(in) :: text
      character(kind=c_char), dimension(*), intent(in) :: command
    end function
    function c_wglis(ip, items, isel) bind(c, name="wglis")
      import :: c_char, c_int
      integer(c_int) :: c_wglis
      integer(c_int), value :: ip
      character(kind=c_char), dimension(*), intent(in) :: items
      integer(c_int), value :: isel
    end function
    function c_wgdlis(ip, items, isel) bind(c, name="wgdlis")
      import :: c_char, c_int
      integer(c_int) :: c_wgdlis
      integer(c_int), value :: ip
      character(kind=c_char), dimension(*), intent(in) :: items
      integer(c_int), value :: isel
    end function
    function c_wgbox(ip, items, isel) bind(c, name="wgbox")
      import :: c_char, c_int
      integer(c_int) :: c_wgbox
      integer(c_int), value :: ip
      character(kind=c_char), dimension(*), intent(in) :: items
      integer(c_int), value :: isel
    end function
    function c_wgtxt(ip, text) bind(c, name="wgtxt")
      import :: c_char, c_int
      integer(c_int) :: c_wgtxt
      integer(c_int), value :: ip
      character(kind=c_char), dimension(*), intent(in) :: text
    end function
    function c_wgltxt(ip, label, text, nwth) bind(c, name="wgltxt")
      import :: c_char, c_int
      integer(c_int) :: c_wgltxt
      integer(c_int), value :: ip
      character(kind=c_char), dimension(*), intent(in) :: label
      character(kind=c_char), dimension(*), intent(in) :: text
      integer(c_int), value :: nwth
    end function
    function c_wgfil(ip, label, file, mask) bind(c, name="wgfil")
      import :: c_char, c_int
      integer(c_int) :: c_wgfil
      integer(c_int), value :: ip
      character(kind=c_char), dimension(*), intent(in) :: label
      character(kind=c_char), dimension(*), intent(in) :: file
      character(kind=c_char), dimension(*), intent(in) :: mask
    end function
    function c_wgscl(ip, label, xmin, xmax, xval, ndig) bind(c, name="wgscl")
      import :: c_char, c_float, c_int
      integer(c_int) :: c_wgscl
      integer(c_int), value :: ip
      character(kind=c_char), dimension(*), intent(in) :: label
      real(c_float), value :: xmin
      real(c_float), value :: xmax
      real(c_float), value :: xval
      integer(c_int), value :: ndig
    end function
    function c_wgok(ip) bind(c, name="wgok")
      import :: c_int
      integer(c_int) :: c_wgok
      integer(c_int), value :: ip
    end function
    function c_wgquit(ip) bind(c, name="wgquit")
      import :: c_int
      integer(c_int) :: c_wgquit
      integer(c_int), value :: ip
    end function
    function c_wgpop(ip, label) bind(c, name="wgpop")
      import :: c_char, c_int
      integer(c_int) :: c_wgpop
      integer(c_int), value :: ip
      character(kind=c_char), dimension(*), intent(in) :: label
    end function
    function c_wgapp(ip, label) bind(c, name="wgapp")
      import :: c_char, c_int
      integer(c_int) :: c_wgapp
      integer(c_int), value :: ip
      character(kind=c_char), dimension(*), intent(in) :: label
    end function
    function c_wgdraw(ip) bind(c, name="wgdraw")
      import :: c_int
      integer(c_int) :: c_wgdraw
      integer(c_int), value :: ip
    end function
    subroutine c_swgcb(id, routine) bind(c, name="swgcb")
      import :: c_funptr, c_int
      integer(c_int), value :: id
      type(c_funptr), value :: routine
    end subroutine
    subroutine c_swgcb_data(id, routine, data) bind(c, name="swgcb_data")
      import :: c_funptr, c_int, c_ptr
      integer(c_int), value :: id
      type(c_funptr), value :: routine
      type(c_ptr), value :: data
    end subroutine
    subroutine c_set_callback_mode(mode) bind(c, name="set_callback_mode")
      import :: c_int
      integer(c_int), value :: mode
    end subroutine
    subroutine c_accept_dialog() bind(c, name="accept_dialog")
    end subroutine
    subroutine c_send_mouse_click() bind(c, name="send_mouse_click")
    end subroutine
    subroutine c_swgwth(nwth) bind(c, name="swgwth")
      import :: c_int
      integer(c_int), value :: nwth
    end subroutine
    subroutine c_swgspc(xspc, yspc) bind(c, name="swgspc")
      import :: c_float
      real(c_float), value :: xspc
      real(c_float), value :: yspc
    end subroutine
    subroutine c_swgmrg(ival, side) bind(c, name="swgmrg")
      import :: c_char, c_int
      integer(c_int), value :: ival
      character(kind=c_char), dimension(*), intent(in) :: side
    end subroutine
    subroutine c_swgjus(just, which) bind(c, name="swgjus")
      import :: c_char
      character(kind=c_char), dimension(*), intent(in) :: just
      character(kind=c_char), dimension(*), intent(in) :: which
    end subroutine
    subroutine c_swgtyp(type_, which) bind(c, name="swgtyp")
      import :: c_char
      character(kind=c_char), dimension(*), intent(in) :: type_
      character(kind=c_char), dimension(*), intent(in) :: which
    end subroutine
    subroutine c_swgopt(opt, which) bind(c, name="swgopt")
      import :: c_char
      character(kind=c_char), dimension(*), intent(in) :: opt
      character(kind=c_char), dimension(*), intent(in) :: which
    end subroutine
    subroutine c_swgpop(opt) bind(c, name="swgpop")
      import :: c_char
      character(kind=c_char), dimension(*), intent(in) :: opt
    end subroutine
    subroutine c_swgmix(c, which) bind(c, name="swgmix")
      import :: c_char
      character(kind=c_char), dimension(*), intent(in) :: c
      character(kind=c_char), dimension(*), intent(in) :: which
    end subroutine
    subroutine c_swgmod(mode) bind(c, name="swgmod")
      import :: c_char
      character(kind=c_char), dimension(*), intent(in) :: mode
    end subroutine
    subroutine c_swgstp(step) bind(c, name="swgstp")
      import :: c_float
      real(c_float), value :: step
    end subroutine
    subroutine c_swgdrw(factor) bind(c, name="swgdrw")
      import :: c_float
      real(c_float), value :: factor
    end subroutine
    subroutine c_plotwg(id) bind(c, name="plotwg")
      import :: c_int
      integer(c_int), value :: id
    end subroutine
    subroutine c_swgfnt(font, nheight) bind(c, name="swgfnt")
      import :: c_char, c_int
      character(kind=c_char), dimension(*), intent(in) :: font
      integer(c_int), value :: nheight
    end subroutine
    subroutine c_set_dialog_title(title) bind(c, name="set_dialog_title")
      import :: c_char
      character(kind=c_char), dimension(*), intent(in) :: title
    end subroutine
    subroutine c_set_dialog_help(text) bind(c, name="set_dialog_help")
      import :: c_char
      character(kind=c_char), dimension(*), intent(in) :: text
    end subroutine
    subroutine c_set_window_position(nx, ny) bind(c, name="set_window_position")
      import :: c_int
      integer(c_int), value :: nx
      integer(c_int), value :: ny
    end subroutine
    subroutine c_set_window_size(nw, nh) bind(c, name="set_window_size")
      import :: c_int
      integer(c_int), value :: nw
      integer(c_int), value :: nh
    end subroutine
    subroutine c_set_window_geometry(nx, ny, nw, nh) bind(c, name="set_window_geometry")
      import :: c_int
      integer(c_int), value :: nx
      integer(c_int), value :: ny
      integer(c_int), value :: nw
      integer(c_int), value :: nh
    end subroutine
    subroutine c_swgbut(id, ival) bind(c, name="swgbut")
      import :: c_int
      integer(c_int), value :: id
      integer(c_int), value :: ival
    end subroutine
    subroutine c_swglis(id, isel) bind(c, name="swglis")
      import :: c_int
      integer(c_int), value :: id
      integer(c_int), value :: isel
    end subroutine
    subroutine c_swgbox(id, isel) bind(c, name="swgbox")
      import :: c_int
      integer(c_int), value :: id
      integer(c_int), value :: isel
    end subroutine
    subroutine c_swgscl(id, xval) bind(c, name="swgscl")
      import :: c_float, c_int
      integer(c_int), value :: id
      real(c_float), value :: xval
    end subroutine
    subroutine c_swgtxt(id, text) bind(c, name="swgtxt")
      import :: c_char, c_int
      integer(c_int), value :: id
      character(kind=c_char), dimension(*), intent(in) :: text
    end subroutine
    subroutine c_swgfil(id, file) bind(c, name="swgfil")
      import :: c_char, c_int
      integer(c_int), value :: id
      character(kind=c_char), dimension(*), intent(in) :: file
    end subroutine
    subroutine c_swgfoc(id) bind(c, name="swgfoc")
      import :: c_int
      integer(c_int), value :: id
    end subroutine
    subroutine c_swgatt(id, value, opt) bind(c, name="swgatt")
      import :: c_char, c_int
      integer(c_int), value :: id
      character(kind=c_char), dimension(*), intent(in) :: value
      character(kind=c_char), dimension(*), intent(in) :: opt
    end subroutine
    function c_gwgxid(id) bind(c, name="gwgxid")
      import :: c_int
      integer(c_int) :: c_gwgxid
      integer(c_int), value :: id
    end function
    function c_gwgbut(id) bind(c, name="gwgbut")
      import :: c_int
      integer(c_int) :: c_gwgbut
      integer(c_int), value :: id
    end function
    function c_gwglis(id) bind(c, name="gwglis")
      import :: c_int
      integer(c_int) :: c_gwglis
      integer(c_int), value :: id
    end function
    function c_gwgbox(id) bind(c, name="gwgbox")
      import :: c_int
      integer(c_int) :: c_gwgbox
      integer(c_int), value :: id
    end function
    function c_gwgscl(id) bind(c, name="gwgscl")
      import :: c_float, c_int
      real(c_float) :: c_gwgscl
      integer(c_int), value :: id
    end function
    subroutine c_gwgtxt(id, text) bind(c, name="gwgtxt")
      import :: c_char, c_int
      integer(c_int), value :: id
      character(kind=c_char), dimension(*), intent(out) :: text
    end subroutine
    subroutine c_gwgfil(id, file) bind(c, name="gwgfil")
      import :: c_char, c_int
      integer(c_int), value :: id
      character(kind=c_char), dimension(*), intent(out) :: file
    end subroutine
    function c_gwgatt(id, opt) bind(c, name="gwgatt")
      import :: c_char, c_int
      integer(c_int) :: c_gwgatt
      integer(c_int), value :: id
      character(kind=c_char), dimension(*), intent(in) :: opt
    end function
    function c_itmstr(list, n) bind(c, name="itmstr")
      import :: c_char, c_int, c_ptr
      type(c_ptr) :: c_itmstr
      character(kind=c_char), dimension(*), intent(in) :: list
      integer(c_int), value :: n
    end function
    function c_item_count(list) bind(c, name="item_count")
      import :: c_char, c_int
      integer(c_int) :: c_item_count
      character(kind=c_char), dimension(*), intent(in) :: list
    end function
    function c_append_item(list, size, item) bind(c, name="append_item")
      import :: c_char, c_int
      integer(c_int) :: c_append_item
      character(kind=c_char), dimension(*), intent(inout) :: list
      integer(c_int), value :: size
      character(kind=c_char), dimension(*), intent(in) :: item
    end function
    subroutine c_dwgmsg(text) bind(c, name="dwgmsg")
      import :: c_char
      character(kind=c_char), dimension(*), intent(in) :: text
    end subroutine
    function c_dwgbut(text, ival) bind(c, name="dwgbut")
      import :: c_char, c_int
      integer(c_int) :: c_dwgbut
      character(kind=c_char), dimension(*), intent(in) :: text
      integer(c_int), value :: ival
    end function
    function c_dwglis(text, items, isel) bind(c, name="dwglis")
      import :: c_char, c_int
      integer(c_int) :: c_dwglis
      character(kind=c_char), dimension(*), intent(in) :: text
      character(kind=c_char), dimension(*), intent(in) :: items
      integer(c_int), value :: isel
    end function
    function c_dwgfil(title, file, mask) bind(c, name="dwgfil")
      import :: c_char, c_ptr
      type(c_ptr) :: c_dwgfil
      character(kind=c_char), dimension(*), intent(in) :: title
      character(kind=c_char), dimension(*), intent(in) :: file
      character(kind=c_char), dimension(*), intent(in) :: mask
    end function
    function c_dwgtxt(text, cdef) bind(c, name="dwgtxt")
      import :: c_char, c_ptr
      type(c_ptr) :: c_dwgtxt
      character(kind=c_char), dimension(*), intent(in) :: text
      character(kind=c_char), dimension(*), intent(in) :: cdef
    end function
    subroutine c_message_box(text) bind(c, name="message_box")
      import :: c_char
      character(kind=c_char), dimension(*), intent(in) :: text
    end subroutine
    function c_strlen(s) bind(c, name="strlen")
      import :: c_ptr, c_size_t
      type(c_ptr), value :: s
      integer(c_size_t) :: c_strlen
    end function
  end interface

contains

  ! A text the library returns, copied into a Fortran character value;
  ! empty for a null pointer.
  function c_string(p) result(res)
    type(c_ptr), intent(in) :: p
    character(len=:), allocatable :: res
    character(kind=c_char), dimension(:), pointer :: chars
    integer :: i, n
    if (.not. c_associated(p)) then
      res = ''
      return
    end if
    n = int(c_strlen(p))
    call c_f_pointer(p, chars, [n])
    allocate(character(len=n) :: res)
    do i = 1, n
      res(i:i) = chars(i)
    end do
  end function c_string

  ! a new context with every default
  function veltra_context_new() result(res)
    type(c_ptr) :: res
    res = c_veltra_context_new()
  end function veltra_context_new

  ! ends its open run as velfin does, then frees it
  subroutine veltra_context_free(context)
    type(c_ptr), intent(in) :: context
    call c_veltra_context_free(context)
  end subroutine veltra_context_free

  ! makes it current in this thread, NULL the default; returns the previous (NULL: the default)
  function veltra_context_use(context) result(res)
    type(c_ptr), intent(in) :: context
    type(c_ptr) :: res
    res = c_veltra_context_use(context)
  end function veltra_context_use

  ! warnings of the current context go to handler instead of being printed; NULL prints them again
  subroutine veltra_set_warning_handler(handler, data)
    type(c_funptr), intent(in) :: handler
    type(c_ptr), intent(in) :: data
    call c_veltra_set_warning_handler(handler, data)
  end subroutine veltra_set_warning_handler

  ! the number of warnings of the current or last plot run
  function veltra_warning_count() result(res)
    integer(c_int) :: res
    res = c_veltra_warning_count()
  end function veltra_warning_count

  ! the file the last finished run of the context wrote, "" when none
  function veltra_output_file() result(res)
    character(len=:), allocatable :: res
    res = c_string(c_veltra_output_file())
  end function veltra_output_file

  ! the library's version, VELTRA_VERSION
  function veltra_version() result(res)
    character(len=:), allocatable :: res
    res = c_string(c_veltra_version())
  end function veltra_version

  ! chooses the output device (level 0)
  subroutine metafl(keyword)
    character(len=*), intent(in) :: keyword
    call c_metafl(trim(keyword) // c_null_char)
  end subroutine metafl

  ! the device keyword given to metafl
  function getmfl() result(res)
    character(len=:), allocatable :: res
    res = c_string(c_getmfl())
  end function getmfl

  ! output file name of later runs; "" restores veltra.<ext> (level 0)
  subroutine setfil(name)
    character(len=*), intent(in) :: name
    call c_setfil(trim(name) // c_null_char)
  end subroutine setfil

  ! page format, e.g. "da4l", "da4p" (level 0)
  subroutine setpag(keyword)
    character(len=*), intent(in) :: keyword
    call c_setpag(trim(keyword) // c_null_char)
  end subroutine setpag

  ! starts a plot run
  subroutine velini()
    call c_velini()
  end subroutine velini

  ! ends the plot run, writes the file and the protocol
  subroutine velfin()
    call c_velfin()
  end subroutine velfin

  ! the current level: 0 outside a plot run
  function getlev() result(res)
    integer(c_int) :: res
    res = c_getlev()
  end function getlev

  ! the current level without a check, as getlev: 0 outside a plot run
  function get_level() result(res)
    integer(c_int) :: res
    res = c_get_level()
  end function get_level

  ! shows the end-of-run protocol in a message box (level 0)
  subroutine winini()
    call c_winini()
  end subroutine winini

  ! clears the page on screen, raster and applet devices
  subroutine erase()
    call c_erase()
  end subroutine erase

  ! flushes pending lines and updates the screen window
  subroutine sendbf()
    call c_sendbf()
  end subroutine sendbf

  ! copies the screen's backing bitmap to its window
  subroutine winupd()
    call c_winupd()
  end subroutine winupd

  ! restores the defaults of one parameter group, "all" for all
  subroutine reset(keyword)
    character(len=*), intent(in) :: keyword
    call c_reset(trim(keyword) // c_null_char)
  end subroutine reset

  ! draws the page border
  subroutine pagera()
    call c_pagera()
  end subroutine pagera

  ! a line in plot coordinates
  subroutine line(x1, y1, x2, y2)
    integer(c_int), intent(in) :: x1
    integer(c_int), intent(in) :: y1
    integer(c_int), intent(in) :: x2
    integer(c_int), intent(in) :: y2
    call c_line(x1, y1, x2, y2)
  end subroutine line

  ! moves the pen to a plot point without drawing
  subroutine strtpt(x, y)
    real(c_float), intent(in) :: x
    real(c_float), intent(in) :: y
    call c_strtpt(x, y)
  end subroutine strtpt

  ! draws from the pen position to a plot point
  subroutine connpt(x, y)
    real(c_float), intent(in) :: x
    real(c_float), intent(in) :: y
    call c_connpt(x, y)
  end subroutine connpt

  ! filled nw x nh rectangle centred at (nx, ny)
  subroutine point(nx, ny, nw, nh, ncol)
    integer(c_int), intent(in) :: nx
    integer(c_int), intent(in) :: ny
    integer(c_int), intent(in) :: nw
    integer(c_int), intent(in) :: nh
    integer(c_int), intent(in) :: ncol
    call c_point(nx, ny, nw, nh, ncol)
  end subroutine point

  ! own dash pattern: drawn, skipped, ... lengths
  subroutine myline(lengths, count)
    integer(c_int), dimension(*), intent(in) :: lengths
    integer(c_int), intent(in) :: count
    call c_myline(lengths, count)
  end subroutine myline

  ! line type 0..7: solid, dot, dash, chndsh, chndot, dashm, dotl, dashl
  subroutine lintyp(type_)
    integer(c_int), intent(in) :: type_
    call c_lintyp(type_)
  end subroutine lintyp

  ! solid lines
  subroutine solid()
    call c_solid()
  end subroutine solid

  ! dotted lines
  subroutine dot()
    call c_dot()
  end subroutine dot

  ! dashed lines
  subroutine dash()
    call c_dash()
  end subroutine dash

  ! chain-dashed lines
  subroutine chndsh()
    call c_chndsh()
  end subroutine chndsh

  ! chain-dotted lines
  subroutine chndot()
    call c_chndot()
  end subroutine chndot

  ! medium dashes
  subroutine dashm()
    call c_dashm()
  end subroutine dashm

  ! sparse dots
  subroutine dotl()
    call c_dotl()
  end subroutine dotl

  ! long dashes
  subroutine dashl()
    call c_dashl()
  end subroutine dashl

  ! shading pattern 0..17 (16 solid), or a code 1000a + 100t + 10d + cross
  subroutine shdpat(n)
    integer(c_int), intent(in) :: n
    call c_shdpat(n)
  end subroutine shdpat

  ! own pattern: angle, type, density, cross
  subroutine mypat(iang, itype, idens, icross)
    integer(c_int), intent(in) :: iang
    integer(c_int), intent(in) :: itype
    integer(c_int), intent(in) :: idens
    integer(c_int), intent(in) :: icross
    call c_mypat(iang, itype, idens, icross)
  end subroutine mypat

  ! fills and outlines a polygon
  subroutine areaf(nx, ny, n)
    integer(c_int), dimension(*), intent(in) :: nx
    integer(c_int), dimension(*), intent(in) :: ny
    integer(c_int), intent(in) :: n
    call c_areaf(nx, ny, n)
  end subroutine areaf

  ! draws symbol 0..21 centred at (nx, ny)
  subroutine symbol(n, nx, ny)
    integer(c_int), intent(in) :: n
    integer(c_int), intent(in) :: nx
    integer(c_int), intent(in) :: ny
    call c_symbol(n, nx, ny)
  end subroutine symbol

  ! symbol size in plot units
  subroutine hsymbl(n)
    integer(c_int), intent(in) :: n
    call c_hsymbl(n)
  end subroutine hsymbl

  ! symbol drawn at the points of curves
  subroutine marker(n)
    integer(c_int), intent(in) :: n
    call c_marker(n)
  end subroutine marker

  ! selects a colour table: "rain", "grey", "smal", ...
  subroutine setvlt(name)
    character(len=*), intent(in) :: name
    call c_setvlt(trim(name) // c_null_char)
  end subroutine setvlt

  ! the current colour index 0..255
  subroutine setclr(index)
    integer(c_int), intent(in) :: index
    call c_setclr(index)
  end subroutine setclr

  ! a named colour: "red", ..., "fore", "back"
  subroutine color(name)
    character(len=*), intent(in) :: name
    call c_color(trim(name) // c_null_char)
  end subroutine color

  ! character height in plot units
  subroutine height(nheight)
    integer(c_int), intent(in) :: nheight
    call c_height(nheight)
  end subroutine height

  ! text angle in degrees
  subroutine angle(nangle)
    integer(c_int), intent(in) :: nangle
    call c_angle(nangle)
  end subroutine angle

  ! a standard PostScript font for text on PostScript and PDF
  subroutine psfont(name)
    character(len=*), intent(in) :: name
    call c_psfont(trim(name) // c_null_char)
  end subroutine psfont

  ! the default stroke font
  subroutine velalf()
    call c_velalf()
  end subroutine velalf

  ! the complex stroke font
  subroutine complx()
    call c_complx()
  end subroutine complx

  ! shift slot n (1..6): c1 switches to "stan", "gree", "math", "ital", "scri", "russ" or "inst", c2
  ! back
  subroutine smxalf(alph, c1, c2, n)
    character(len=*), intent(in) :: alph
    character(len=*), intent(in) :: c1
    character(len=*), intent(in) :: c2
    integer(c_int), intent(in) :: n
    call c_smxalf(trim(alph) // c_null_char, trim(c1) // c_null_char, trim(c2) // c_null_char, n)
  end subroutine smxalf

  ! evaluates the exponent, index and base characters "[", "]", "$" in texts
  subroutine mixalf()
    call c_mixalf()
  end subroutine mixalf

  ! draws a text, upper left corner at (nx, ny); 999, 999 continues
  subroutine messag(text, nx, ny)
    character(len=*), intent(in) :: text
    integer(c_int), intent(in) :: nx
    integer(c_int), intent(in) :: ny
    call c_messag(text // c_null_char, nx, ny)
  end subroutine messag

  ! draws a number with ndig decimals (-1: integer)
  subroutine number(x, ndig, nx, ny)
    real(c_float), intent(in) :: x
    integer(c_int), intent(in) :: ndig
    integer(c_int), intent(in) :: nx
    integer(c_int), intent(in) :: ny
    call c_number(x, ndig, nx, ny)
  end subroutine number

  ! length of a number text in plot units
  function nlnumb(x, ndig) result(res)
    real(c_float), intent(in) :: x
    integer(c_int), intent(in) :: ndig
    integer(c_int) :: res
    res = c_nlnumb(x, ndig)
  end function nlnumb

  ! length of a text in plot units at the current height and font
  function nlmess(text) result(res)
    character(len=*), intent(in) :: text
    integer(c_int) :: res
    res = c_nlmess(text // c_null_char)
  end function nlmess

  ! a hardware font suited to the current device
  subroutine hwfont()
    call c_hwfont()
  end subroutine hwfont

  ! a window font on the screen and Windows metafile devices
  subroutine winfnt(name)
    character(len=*), intent(in) :: name
    call c_winfnt(trim(name) // c_null_char)
  end subroutine winfnt

  ! lower left corner of the axis system
  subroutine axspos(nxa, nya)
    integer(c_int), intent(in) :: nxa
    integer(c_int), intent(in) :: nya
    call c_axspos(nxa, nya)
  end subroutine axspos

  ! axis lengths in plot units
  subroutine axslen(nxl, nyl)
    integer(c_int), intent(in) :: nxl
    integer(c_int), intent(in) :: nyl
    call c_axslen(nxl, nyl)
  end subroutine axslen

  ! axis lengths including the z axis
  subroutine ax3len(nxl, nyl, nzl)
    integer(c_int), intent(in) :: nxl
    integer(c_int), intent(in) :: nyl
    integer(c_int), intent(in) :: nzl
    call c_ax3len(nxl, nyl, nzl)
  end subroutine ax3len

  ! automatic rectangle size of colour plots
  subroutine autres(ixdim, iydim)
    integer(c_int), intent(in) :: ixdim
    integer(c_int), intent(in) :: iydim
    call c_autres(ixdim, iydim)
  end subroutine autres

  ! "lin" or "log" scaling of the axes "x", "xy", ...
  subroutine axsscl(type_, axes)
    character(len=*), intent(in) :: type_
    character(len=*), intent(in) :: axes
    call c_axsscl(trim(type_) // c_null_char, trim(axes) // c_null_char)
  end subroutine axsscl

  ! tick intervals between labels
  subroutine ticks(n, axes)
    integer(c_int), intent(in) :: n
    character(len=*), intent(in) :: axes
    call c_ticks(n, trim(axes) // c_null_char)
  end subroutine ticks

  ! axis name
  subroutine name(text, axes)
    character(len=*), intent(in) :: text
    character(len=*), intent(in) :: axes
    call c_name(text // c_null_char, trim(axes) // c_null_char)
  end subroutine name

  ! height of axis names
  subroutine hname(n)
    integer(c_int), intent(in) :: n
    call c_hname(n)
  end subroutine hname

  ! parts of each side: none, line, tick, labe, name
  subroutine setgrf(lower, left, upper, right)
    character(len=*), intent(in) :: lower
    character(len=*), intent(in) :: left
    character(len=*), intent(in) :: upper
    character(len=*), intent(in) :: right
    call c_setgrf(trim(lower) // c_null_char, trim(left) // c_null_char, &
        trim(upper) // c_null_char, trim(right) // c_null_char)
  end subroutine setgrf

  ! frame thickness; 0 none, negative inwards
  subroutine frame(n)
    integer(c_int), intent(in) :: n
    call c_frame(n)
  end subroutine frame

  ! centres the next axis system on the page
  subroutine center()
    call c_center()
  end subroutine center

  ! defines following axis systems without drawing them
  subroutine nograf()
    call c_nograf()
  end subroutine nograf

  ! title line 1..4; negative n underlines it
  subroutine titlin(text, n)
    character(len=*), intent(in) :: text
    integer(c_int), intent(in) :: n
    call c_titlin(text // c_null_char, n)
  end subroutine titlin

  ! moves the title block up by n
  subroutine vkytit(n)
    integer(c_int), intent(in) :: n
    call c_vkytit(n)
  end subroutine vkytit

  ! draws the title lines above the axis system
  subroutine title()
    call c_title()
  end subroutine title

  ! defines and draws a 2-D axis system
  subroutine graf(xa, xe, xor_, xstep, ya, ye, yor, ystep)
    real(c_float), intent(in) :: xa
    real(c_float), intent(in) :: xe
    real(c_float), intent(in) :: xor_
    real(c_float), intent(in) :: xstep
    real(c_float), intent(in) :: ya
    real(c_float), intent(in) :: ye
    real(c_float), intent(in) :: yor
    real(c_float), intent(in) :: ystep
    call c_graf(xa, xe, xor_, xstep, ya, ye, yor, ystep)
  end subroutine graf

  ! grid lines at every ix-th / iy-th tick
  subroutine grid(ix, iy)
    integer(c_int), intent(in) :: ix
    integer(c_int), intent(in) :: iy
    call c_grid(ix, iy)
  end subroutine grid

  ! the line y = 0 across the axis system
  subroutine zero_line_x()
    call c_zero_line_x()
  end subroutine zero_line_x

  ! plot x of a user x
  function user_to_plot_x(x) result(res)
    real(c_float), intent(in) :: x
    integer(c_int) :: res
    res = c_user_to_plot_x(x)
  end function user_to_plot_x

  ! plot y of a user y
  function user_to_plot_y(y) result(res)
    real(c_float), intent(in) :: y
    integer(c_int) :: res
    res = c_user_to_plot_y(y)
  end function user_to_plot_y

  ! ends the axis system
  subroutine end_axis_system()
    call c_end_axis_system()
  end subroutine end_axis_system

  ! label format of axes, "bar", "pie" or "con"
  subroutine labels(format, target)
    character(len=*), intent(in) :: format
    character(len=*), intent(in) :: target
    call c_labels(trim(format) // c_null_char, trim(target) // c_null_char)
  end subroutine labels

  ! label decimals; -1 integers
  subroutine labdig(n, target)
    integer(c_int), intent(in) :: n
    character(len=*), intent(in) :: target
    call c_labdig(n, trim(target) // c_null_char)
  end subroutine labdig

  ! the same as labdig
  subroutine digits(n, target)
    integer(c_int), intent(in) :: n
    character(len=*), intent(in) :: target
    call c_digits(n, trim(target) // c_null_char)
  end subroutine digits

  ! integer labels on all axes
  subroutine intax()
    call c_intax()
  end subroutine intax

  ! label position: tick, cent, shif, ...
  subroutine labpos(position, target)
    character(len=*), intent(in) :: position
    character(len=*), intent(in) :: target
    call c_labpos(trim(position) // c_null_char, trim(target) // c_null_char)
  end subroutine labpos

  ! text of label k (1..20) of "myla" axes
  subroutine labtxt(text, k, axes)
    character(len=*), intent(in) :: text
    integer(c_int), intent(in) :: k
    character(len=*), intent(in) :: axes
    call c_labtxt(text // c_null_char, k, trim(axes) // c_null_char)
  end subroutine labtxt

  ! base date of date labels and the calendar
  subroutine basdat(day, month, year)
    integer(c_int), intent(in) :: day
    integer(c_int), intent(in) :: month
    integer(c_int), intent(in) :: year
    call c_basdat(day, month, year)
  end subroutine basdat

  ! days from the base date to a date
  function incdat(day, month, year) result(res)
    integer(c_int), intent(in) :: day
    integer(c_int), intent(in) :: month
    integer(c_int), intent(in) :: year
    integer(c_int) :: res
    res = c_incdat(day, month, year)
  end function incdat

  ! the date n days after the base date
  subroutine trfdat(n, day, month, year)
    integer(c_int), intent(in) :: n
    integer(c_int), intent(out) :: day
    integer(c_int), intent(out) :: month
    integer(c_int), intent(out) :: year
    call c_trfdat(n, day, month, year)
  end subroutine trfdat

  ! day of the week, 1 Monday .. 7 Sunday
  function nwkday(day, month, year) result(res)
    integer(c_int), intent(in) :: day
    integer(c_int), intent(in) :: month
    integer(c_int), intent(in) :: year
    integer(c_int) :: res
    res = c_nwkday(day, month, year)
  end function nwkday

  ! plots n points in the axis system
  subroutine curve(x, y, n)
    real(c_float), dimension(*), intent(in) :: x
    real(c_float), dimension(*), intent(in) :: y
    integer(c_int), intent(in) :: n
    call c_curve(x, y, n)
  end subroutine curve

  ! interpolation: line, step, bars, spli, pspl, stem, stai
  subroutine polcrv(mode)
    character(len=*), intent(in) :: mode
    call c_polcrv(trim(mode) // c_null_char)
  end subroutine polcrv

  ! symbols: 0 none, n > 0 lines and every n-th point, n < 0 symbols only
  subroutine incmrk(n)
    integer(c_int), intent(in) :: n
    call c_incmrk(n)
  end subroutine incmrk

  ! colour and line style change per curve: none, colo, line, both
  subroutine chncrv(mode)
    character(len=*), intent(in) :: mode
    call c_chncrv(trim(mode) // c_null_char)
  end subroutine chncrv

  ! spline order k + 1 (k 2..10) and m output points (5..30000)
  subroutine splmod(k, m)
    integer(c_int), intent(in) :: k
    integer(c_int), intent(in) :: m
    call c_splmod(k, m)
  end subroutine splmod

  ! curves are no longer clipped to the axis window
  subroutine noclip()
    call c_noclip()
  end subroutine noclip

  ! bar width: > 0 fraction of the point distance, < 0 plot units
  subroutine barwth(w)
    real(c_float), intent(in) :: w
    call c_barwth(w)
  end subroutine barwth

  ! legend of nlin lines of nmax characters in the caller's cbuf[nlin * nmax]
  subroutine legini(cbuf, nlin, nmax)
    character(len=*), intent(inout) :: cbuf
    integer(c_int), intent(in) :: nlin
    integer(c_int), intent(in) :: nmax
    call c_legini(cbuf, nlin, nmax)
  end subroutine legini

  ! text of legend line i, blank-padded into cbuf
  subroutine leglin(cbuf, text, i)
    character(len=*), intent(inout) :: cbuf
    character(len=*), intent(in) :: text
    integer(c_int), intent(in) :: i
    call c_leglin(cbuf, text // c_null_char, i)
  end subroutine leglin

  ! legend title, at most 20 characters; blank for none
  subroutine legtit(text)
    character(len=*), intent(in) :: text
    call c_legtit(text // c_null_char)
  end subroutine legtit

  ! upper left corner of the legend box in plot coordinates
  subroutine legpos(nx, ny)
    integer(c_int), intent(in) :: nx
    integer(c_int), intent(in) :: ny
    call c_legpos(nx, ny)
  end subroutine legpos

  ! draws the legend; ncor 1..8 page or axis corner unless legpos
  subroutine legend(cbuf, ncor)
    character(len=*), intent(in) :: cbuf
    integer(c_int), intent(in) :: ncor
    call c_legend(cbuf, ncor)
  end subroutine legend

  ! width of the legend box in plot units
  function nxlegn(cbuf) result(res)
    character(len=*), intent(in) :: cbuf
    integer(c_int) :: res
    res = c_nxlegn(cbuf)
  end function nxlegn

  ! height of the legend box in plot units
  function nylegn(cbuf) result(res)
    character(len=*), intent(in) :: cbuf
    integer(c_int) :: res
    res = c_nylegn(cbuf)
  end function nylegn

  ! automatic shielding of "mess", "symb", "bars", "pie", "lege": on, off, vis, novi, dele, rese
  subroutine shield(kind_, mode)
    character(len=*), intent(in) :: kind_
    character(len=*), intent(in) :: mode
    call c_shield(trim(kind_) // c_null_char, trim(mode) // c_null_char)
  end subroutine shield

  ! shields a rectangle: upper left corner, width, height
  subroutine shlrec(nx, ny, nw, nh)
    integer(c_int), intent(in) :: nx
    integer(c_int), intent(in) :: ny
    integer(c_int), intent(in) :: nw
    integer(c_int), intent(in) :: nh
    call c_shlrec(nx, ny, nw, nh)
  end subroutine shlrec

  ! shields a rectangle turned by angle degrees about its corner
  subroutine shlrct(nx, ny, nw, nh, angle)
    integer(c_int), intent(in) :: nx
    integer(c_int), intent(in) :: ny
    integer(c_int), intent(in) :: nw
    integer(c_int), intent(in) :: nh
    real(c_float), intent(in) :: angle
    call c_shlrct(nx, ny, nw, nh, angle)
  end subroutine shlrct

  ! shields a circle
  subroutine shlcir(nx, ny, nr)
    integer(c_int), intent(in) :: nx
    integer(c_int), intent(in) :: ny
    integer(c_int), intent(in) :: nr
    call c_shlcir(nx, ny, nr)
  end subroutine shlcir

  ! shields a pie sector from a1 to a2 degrees
  subroutine shlpie(nx, ny, nr, a1, a2)
    integer(c_int), intent(in) :: nx
    integer(c_int), intent(in) :: ny
    integer(c_int), intent(in) :: nr
    real(c_float), intent(in) :: a1
    real(c_float), intent(in) :: a2
    call c_shlpie(nx, ny, nr, a1, a2)
  end subroutine shlpie

  ! shields a polygon of 3..2000 points
  subroutine shlpol(nx, ny, n)
    integer(c_int), dimension(*), intent(in) :: nx
    integer(c_int), dimension(*), intent(in) :: ny
    integer(c_int), intent(in) :: n
    call c_shlpol(nx, ny, n)
  end subroutine shlpol

  ! removes the last n regions shielded by the caller
  subroutine shlres(n)
    integer(c_int), intent(in) :: n
    call c_shlres(n)
  end subroutine shlres

  ! surfaces keep hidden-line mode on afterwards
  subroutine shlsur()
    call c_shlsur()
  end subroutine shlsur

  ! arrow; ivec = width, length, form, heads as four digits
  subroutine vector(nx1, ny1, nx2, ny2, ivec)
    integer(c_int), intent(in) :: nx1
    integer(c_int), intent(in) :: ny1
    integer(c_int), intent(in) :: nx2
    integer(c_int), intent(in) :: ny2
    integer(c_int), intent(in) :: ivec
    call c_vector(nx1, ny1, nx2, ny2, ivec)
  end subroutine vector

  ! draws the emblem in corner 1..4 (lower left, lower right, upper right, upper left)
  subroutine tevupl(ncor)
    integer(c_int), intent(in) :: ncor
    call c_tevupl(ncor)
  end subroutine tevupl

  ! emblem size in plot units
  subroutine tvlsiz(n)
    integer(c_int), intent(in) :: n
    call c_tvlsiz(n)
  end subroutine tvlsiz

  ! emblem rotation in degrees
  subroutine tvlang(a)
    real(c_float), intent(in) :: a
    call c_tvlang(a)
  end subroutine tvlang

  ! fixed upper left corner of the emblem
  subroutine tvlpos(nx, ny)
    integer(c_int), intent(in) :: nx
    integer(c_int), intent(in) :: ny
    call c_tvlpos(nx, ny)
  end subroutine tvlpos

  ! the same as tvlpos
  subroutine tvlcor(nx, ny)
    integer(c_int), intent(in) :: nx
    integer(c_int), intent(in) :: ny
    call c_tvlcor(nx, ny)
  end subroutine tvlcor

  ! emblem background and foreground colours
  subroutine tvlclr(nbg, nfg)
    integer(c_int), intent(in) :: nbg
    integer(c_int), intent(in) :: nfg
    call c_tvlclr(nbg, nfg)
  end subroutine tvlclr

  ! the same as tvlclr
  subroutine coltvl(nbg, nfg)
    integer(c_int), intent(in) :: nbg
    integer(c_int), intent(in) :: nfg
    call c_coltvl(nbg, nfg)
  end subroutine coltvl

  ! the emblem figure is outlined, not filled
  subroutine nofill()
    call c_nofill()
  end subroutine nofill

  ! sorts x "a"scending or "d"escending, y moves along
  subroutine sortr2(x, y, n, order)
    real(c_float), dimension(*), intent(inout) :: x
    real(c_float), dimension(*), intent(inout) :: y
    integer(c_int), intent(in) :: n
    character(len=*), intent(in) :: order
    call c_sortr2(x, y, n, trim(order) // c_null_char)
  end subroutine sortr2

  ! n bars at x from y1 to y2 in the axis system
  subroutine bars(x, y1, y2, n)
    real(c_float), dimension(*), intent(in) :: x
    real(c_float), dimension(*), intent(in) :: y1
    real(c_float), dimension(*), intent(in) :: y2
    integer(c_int), intent(in) :: n
    call c_bars(x, y1, y2, n)
  end subroutine bars

  ! nb bars per group side by side; gap > 0 in bar widths, <= 0 in plot units
  subroutine bargrp(nb, gap)
    integer(c_int), intent(in) :: nb
    real(c_float), intent(in) :: gap
    call c_bargrp(nb, gap)
  end subroutine bargrp

  ! shading pattern of entry k (1..30) of the cycle of bars and pie sectors
  subroutine patcyc(k, pattern)
    integer(c_int), intent(in) :: k
    integer(c_int), intent(in) :: pattern
    call c_patcyc(k, pattern)
  end subroutine patcyc

  ! pie chart of n values; nlin lines of the legend buffer cbuf label each sector
  subroutine piegrf(cbuf, nlin, xray, n)
    character(len=*), intent(in) :: cbuf
    integer(c_int), intent(in) :: nlin
    real(c_float), dimension(*), intent(in) :: xray
    integer(c_int), intent(in) :: n
    call c_piegrf(cbuf, nlin, xray, n)
  end subroutine piegrf

  ! sector attributes from the cycles: none, colo, patt, both
  subroutine chnpie(mode)
    character(len=*), intent(in) :: mode
    call c_chnpie(trim(mode) // c_null_char)
  end subroutine chnpie

  ! contour lines of level zlev of zmat[i*ny+j] at (xray[i], yray[j]) in the axis system
  subroutine contur(xray, nx, yray, ny, zmat, zlev)
    real(c_float), dimension(*), intent(in) :: xray
    integer(c_int), intent(in) :: nx
    real(c_float), dimension(*), intent(in) :: yray
    integer(c_int), intent(in) :: ny
    real(c_float), dimension(*), intent(in) :: zmat
    real(c_float), intent(in) :: zlev
    call c_contur(xray, nx, yray, ny, zmat, zlev)
  end subroutine contur

  ! n (0..256) colour indices of the shaded-contour levels
  subroutine conclr(nclr, n)
    integer(c_int), dimension(*), intent(in) :: nclr
    integer(c_int), intent(in) :: n
    call c_conclr(nclr, n)
  end subroutine conclr

  ! the user label of contour lines (labels "conlab"), up to 20 characters
  subroutine conlab(cstr)
    character(len=*), intent(in) :: cstr
    call c_conlab(trim(cstr) // c_null_char)
  end subroutine conlab

  ! 2-D axis system with a colour bar for z; enters level 3
  subroutine graf3(xa, xe, xor_, xstep, ya, ye, yor, ystep, za, ze, zor, zstep)
    real(c_float), intent(in) :: xa
    real(c_float), intent(in) :: xe
    real(c_float), intent(in) :: xor_
    real(c_float), intent(in) :: xstep
    real(c_float), intent(in) :: ya
    real(c_float), intent(in) :: ye
    real(c_float), intent(in) :: yor
    real(c_float), intent(in) :: ystep
    real(c_float), intent(in) :: za
    real(c_float), intent(in) :: ze
    real(c_float), intent(in) :: zor
    real(c_float), intent(in) :: zstep
    call c_graf3(xa, xe, xor_, xstep, ya, ye, yor, ystep, za, ze, zor, zstep)
  end subroutine graf3

  ! paints zmat[i * iydim + k] as coloured rectangles, ixpts x iypts steps per cell
  subroutine crvmat(zmat, ixdim, iydim, ixpts, iypts)
    real(c_float), dimension(*), intent(in) :: zmat
    integer(c_int), intent(in) :: ixdim
    integer(c_int), intent(in) :: iydim
    integer(c_int), intent(in) :: ixpts
    integer(c_int), intent(in) :: iypts
    call c_crvmat(zmat, ixdim, iydim, ixpts, iypts)
  end subroutine crvmat

  ! fixed z range of the colours of shaded contours and surfaces
  subroutine zscale(zmin, zmax)
    real(c_float), intent(in) :: zmin
    real(c_float), intent(in) :: zmax
    call c_zscale(zmin, zmax)
  end subroutine zscale

  ! fills the areas above each of the nlev levels zlev up to the next in its colour
  subroutine conshd(xray, nx, yray, ny, zmat, zlev, nlev)
    real(c_float), dimension(*), intent(in) :: xray
    integer(c_int), intent(in) :: nx
    real(c_float), dimension(*), intent(in) :: yray
    integer(c_int), intent(in) :: ny
    real(c_float), dimension(*), intent(in) :: zmat
    real(c_float), dimension(*), intent(in) :: zlev
    integer(c_int), intent(in) :: nlev
    call c_conshd(xray, nx, yray, ny, zmat, zlev, nlev)
  end subroutine conshd

  ! "cont": "cell" or "poly" method of conshd; "surf": "flat" or "smooth" shading
  subroutine shdmod(copt, ctype)
    character(len=*), intent(in) :: copt
    character(len=*), intent(in) :: ctype
    call c_shdmod(trim(copt) // c_null_char, trim(ctype) // c_null_char)
  end subroutine shdmod

  ! raster size in pixels of later raster runs; 0, 0: 853 x 603 or 603 x 853 by page (level 0)
  subroutine imgsiz(nw, nh)
    integer(c_int), intent(in) :: nw
    integer(c_int), intent(in) :: nh
    call c_imgsiz(nw, nh)
  end subroutine imgsiz

  ! starts direct pixel access to the raster image
  subroutine imgini()
    call c_imgini()
  end subroutine imgini

  ! ends direct pixel access
  subroutine imgfin()
    call c_imgfin()
  end subroutine imgfin

  ! sets one pixel to a colour index
  subroutine wpixel(ix, iy, iclr)
    integer(c_int), intent(in) :: ix
    integer(c_int), intent(in) :: iy
    integer(c_int), intent(in) :: iclr
    call c_wpixel(ix, iy, iclr)
  end subroutine wpixel

  ! writes an nw x nh block, upper left at (ix, iy), clipped
  subroutine wpixls(iray, ix, iy, nw, nh)
    integer(c_signed_char), dimension(*), intent(in) :: iray
    integer(c_int), intent(in) :: ix
    integer(c_int), intent(in) :: iy
    integer(c_int), intent(in) :: nw
    integer(c_int), intent(in) :: nh
    call c_wpixls(iray, ix, iy, nw, nh)
  end subroutine wpixls

  ! writes n pixels of a row, clipped
  subroutine wpxrow(iray, ix, iy, n)
    integer(c_signed_char), dimension(*), intent(in) :: iray
    integer(c_int), intent(in) :: ix
    integer(c_int), intent(in) :: iy
    integer(c_int), intent(in) :: n
    call c_wpxrow(iray, ix, iy, n)
  end subroutine wpxrow

  ! reads one pixel's colour index
  subroutine rpixel(ix, iy, iclr)
    integer(c_int), intent(in) :: ix
    integer(c_int), intent(in) :: iy
    integer(c_int), intent(out) :: iclr
    call c_rpixel(ix, iy, iclr)
  end subroutine rpixel

  ! reads an nw x nh block lying inside the image
  subroutine rpixls(iray, ix, iy, nw, nh)
    integer(c_signed_char), dimension(*), intent(out) :: iray
    integer(c_int), intent(in) :: ix
    integer(c_int), intent(in) :: iy
    integer(c_int), intent(in) :: nw
    integer(c_int), intent(in) :: nh
    call c_rpixls(iray, ix, iy, nw, nh)
  end subroutine rpixls

  ! reads n pixels of a row lying inside the image
  subroutine rpxrow(iray, ix, iy, n)
    integer(c_signed_char), dimension(*), intent(out) :: iray
    integer(c_int), intent(in) :: ix
    integer(c_int), intent(in) :: iy
    integer(c_int), intent(in) :: n
    call c_rpxrow(iray, ix, iy, n)
  end subroutine rpxrow

  ! writes the image in the library's own format (versioned name)
  subroutine rimage(name)
    character(len=*), intent(in) :: name
    call c_rimage(trim(name) // c_null_char)
  end subroutine rimage

  ! reads an image of the library's own format into the image
  subroutine wimage(name)
    character(len=*), intent(in) :: name
    call c_wimage(trim(name) // c_null_char)
  end subroutine wimage

  ! writes the image as a PNG file
  subroutine rpng(name)
    character(len=*), intent(in) :: name
    call c_rpng(trim(name) // c_null_char)
  end subroutine rpng

  ! writes the image as a PPM file
  subroutine rppm(name)
    character(len=*), intent(in) :: name
    call c_rppm(trim(name) // c_null_char)
  end subroutine rppm

  ! writes the image as a TIFF file
  subroutine rtiff(name)
    character(len=*), intent(in) :: name
    call c_rtiff(trim(name) // c_null_char)
  end subroutine rtiff

  ! 3-D axis system: a box seen from the viewpoint, its axes on the edges facing the viewer; enters
  ! level 3
  subroutine graf3d(xa, xe, xor_, xstp, ya, ye, yor, ystp, za, ze, zor, zstp)
    real(c_float), intent(in) :: xa
    real(c_float), intent(in) :: xe
    real(c_float), intent(in) :: xor_
    real(c_float), intent(in) :: xstp
    real(c_float), intent(in) :: ya
    real(c_float), intent(in) :: ye
    real(c_float), intent(in) :: yor
    real(c_float), intent(in) :: ystp
    real(c_float), intent(in) :: za
    real(c_float), intent(in) :: ze
    real(c_float), intent(in) :: zor
    real(c_float), intent(in) :: zstp
    call c_graf3d(xa, xe, xor_, xstp, ya, ye, yor, ystp, za, ze, zor, zstp)
  end subroutine graf3d

  ! box lengths along X, Y, Z in box units (default 2, 2, 2)
  subroutine axis3d(x3axis, y3axis, z3axis)
    real(c_float), intent(in) :: x3axis
    real(c_float), intent(in) :: y3axis
    real(c_float), intent(in) :: z3axis
    call c_axis3d(x3axis, y3axis, z3axis)
  end subroutine axis3d

  ! viewpoint: "abs" box coordinates, "user" coordinates, "angl" theta, phi (degrees), radius
  subroutine view3d(xvu, yvu, zvu, copt)
    real(c_float), intent(in) :: xvu
    real(c_float), intent(in) :: yvu
    real(c_float), intent(in) :: zvu
    character(len=*), intent(in) :: copt
    call c_view3d(xvu, yvu, zvu, trim(copt) // c_null_char)
  end subroutine view3d

  ! 3-D curve through n points, clipped at the box
  subroutine curv3d(xray, yray, zray, n)
    real(c_float), dimension(*), intent(in) :: xray
    real(c_float), dimension(*), intent(in) :: yray
    real(c_float), dimension(*), intent(in) :: zray
    integer(c_int), intent(in) :: n
    call c_curv3d(xray, yray, zray, n)
  end subroutine curv3d

  ! maps 2-D drawing onto the box plane through three corners (box coordinates); enters level 1
  subroutine grfini(x1, y1, z1, x2, y2, z2, x3, y3, z3)
    real(c_float), intent(in) :: x1
    real(c_float), intent(in) :: y1
    real(c_float), intent(in) :: z1
    real(c_float), intent(in) :: x2
    real(c_float), intent(in) :: y2
    real(c_float), intent(in) :: z2
    real(c_float), intent(in) :: x3
    real(c_float), intent(in) :: y3
    real(c_float), intent(in) :: z3
    call c_grfini(x1, y1, z1, x2, y2, z2, x3, y3, z3)
  end subroutine grfini

  ! ends the plane of grfini; back to level 3
  subroutine grffin()
    call c_grffin()
  end subroutine grffin

  ! mesh of zmat[i * iydim + k] with hidden lines; ixpts, iypts lines per cell, < 0 every |n|-th
  ! line
  subroutine surmat(zmat, ixdim, iydim, ixpts, iypts)
    real(c_float), dimension(*), intent(in) :: zmat
    integer(c_int), intent(in) :: ixdim
    integer(c_int), intent(in) :: iydim
    integer(c_int), intent(in) :: ixpts
    integer(c_int), intent(in) :: iypts
    call c_surmat(zmat, ixdim, iydim, ixpts, iypts)
  end subroutine surmat

  ! coloured parametric surface; zfun(u, v, iopt) gives x, y or z (iopt 1, 2, 3) of the point (u, v)
  subroutine surfcp(zfun, umin, umax, ustp, vmin, vmax, vstp)
    procedure(surfcp_zfun) :: zfun
    real(c_float), intent(in) :: umin
    real(c_float), intent(in) :: umax
    real(c_float), intent(in) :: ustp
    real(c_float), intent(in) :: vmin
    real(c_float), intent(in) :: vmax
    real(c_float), intent(in) :: vstp
    call c_surfcp(c_funloc(zfun), umin, umax, ustp, vmin, vmax, vstp)
  end subroutine surfcp

  ! mesh lines of coloured surfaces: "off", "on", "only" (patches in the background colour)
  subroutine surmsh(copt)
    character(len=*), intent(in) :: copt
    call c_surmsh(trim(copt) // c_null_char)
  end subroutine surmsh

  ! starts the z-buffer of raster output; 0 done, 1 refused
  function zbfini() result(res)
    integer(c_int) :: res
    res = c_zbfini()
  end function zbfini

  ! releases the z-buffer
  subroutine zbffin()
    call c_zbffin()
  end subroutine zbffin

  ! lighting of coloured surfaces "on" or "off"
  subroutine light(copt)
    character(len=*), intent(in) :: copt
    call c_light(trim(copt) // c_null_char)
  end subroutine light

  ! light id (1..8) "on" or "off"; light 1 is on by default
  subroutine litmod(id, copt)
    integer(c_int), intent(in) :: id
    character(len=*), intent(in) :: copt
    call c_litmod(id, trim(copt) // c_null_char)
  end subroutine litmod

  ! position of light id: "abs", "user" or "angl" as view3d
  subroutine litpos(id, xp, yp, zp, copt)
    integer(c_int), intent(in) :: id
    real(c_float), intent(in) :: xp
    real(c_float), intent(in) :: yp
    real(c_float), intent(in) :: zp
    character(len=*), intent(in) :: copt
    call c_litpos(id, xp, yp, zp, trim(copt) // c_null_char)
  end subroutine litpos

  ! light coefficient: "ambi", "diff", "spec", attenuation "cons", "line", "quad"
  subroutine litopt(id, xval, copt)
    integer(c_int), intent(in) :: id
    real(c_float), intent(in) :: xval
    character(len=*), intent(in) :: copt
    call c_litopt(id, xval, trim(copt) // c_null_char)
  end subroutine litopt

  ! material coefficient: "ambi", "diff", "spec", specular exponent "expo"
  subroutine matopt(xval, copt)
    real(c_float), intent(in) :: xval
    character(len=*), intent(in) :: copt
    call c_matopt(xval, trim(copt) // c_null_char)
  end subroutine matopt

  ! Delaunay triangles of n points into i1ray..i3ray (1-based, nmax >= 2n + 1); returns their number
  function triang(xray, yray, n, i1ray, i2ray, i3ray, nmax) result(res)
    real(c_float), dimension(*), intent(in) :: xray
    real(c_float), dimension(*), intent(in) :: yray
    integer(c_int), intent(in) :: n
    integer(c_int), dimension(*), intent(out) :: i1ray
    integer(c_int), dimension(*), intent(out) :: i2ray
    integer(c_int), dimension(*), intent(out) :: i3ray
    integer(c_int), intent(in) :: nmax
    integer(c_int) :: res
    res = c_triang(xray, yray, n, i1ray, i2ray, i3ray, nmax)
  end function triang

  ! map projection: "cyli", "merc", "hamm", "lamb", "conf", ... (22 keywords)
  subroutine projct(cproj)
    character(len=*), intent(in) :: cproj
    call c_projct(trim(cproj) // c_null_char)
  end subroutine projct

  ! centre of azimuthal hemisphere maps, degrees (level 1)
  subroutine mappol(xpol, ypol)
    real(c_float), intent(in) :: xpol
    real(c_float), intent(in) :: ypol
    call c_mappol(xpol, ypol)
  end subroutine mappol

  ! map axis system of longitudes xa..xe and latitudes ya..ye; enters level 2
  subroutine grafmp(xa, xe, xor_, xstp, ya, ye, yor, ystp)
    real(c_float), intent(in) :: xa
    real(c_float), intent(in) :: xe
    real(c_float), intent(in) :: xor_
    real(c_float), intent(in) :: xstp
    real(c_float), intent(in) :: ya
    real(c_float), intent(in) :: ye
    real(c_float), intent(in) :: yor
    real(c_float), intent(in) :: ystp
    call c_grafmp(xa, xe, xor_, xstp, ya, ye, yor, ystp)
  end subroutine grafmp

  ! a longitude axis along the plot line y = ny, labels below (iside 0) or above (1)
  subroutine xaxmap(a, b, or_, step, cname, iside, ny)
    real(c_float), intent(in) :: a
    real(c_float), intent(in) :: b
    real(c_float), intent(in) :: or_
    real(c_float), intent(in) :: step
    character(len=*), intent(in) :: cname
    integer(c_int), intent(in) :: iside
    integer(c_int), intent(in) :: ny
    call c_xaxmap(a, b, or_, step, trim(cname) // c_null_char, iside, ny)
  end subroutine xaxmap

  ! a latitude axis along the plot line x = nx, labels right (iside 0) or left (1)
  subroutine yaxmap(a, b, or_, step, cname, iside, nx)
    real(c_float), intent(in) :: a
    real(c_float), intent(in) :: b
    real(c_float), intent(in) :: or_
    real(c_float), intent(in) :: step
    character(len=*), intent(in) :: cname
    integer(c_int), intent(in) :: iside
    integer(c_int), intent(in) :: nx
    call c_yaxmap(a, b, or_, step, trim(cname) // c_null_char, iside, nx)
  end subroutine yaxmap

  ! ix meridians and iy parallels per label step, curved as projected
  subroutine gridmp(ix, iy)
    integer(c_int), intent(in) :: ix
    integer(c_int), intent(in) :: iy
    call c_gridmp(ix, iy)
  end subroutine gridmp

  ! a curve through n geographic points
  subroutine curvmp(xray, yray, n)
    real(c_float), dimension(*), intent(in) :: xray
    real(c_float), dimension(*), intent(in) :: yray
    integer(c_int), intent(in) :: n
    call c_curvmp(xray, yray, n)
  end subroutine curvmp

  ! plot point of a geographic point
  subroutine user_to_plot(xlon, ylat, xp, yp)
    real(c_float), intent(in) :: xlon
    real(c_float), intent(in) :: ylat
    real(c_float), dimension(*), intent(inout) :: xp
    real(c_float), dimension(*), intent(inout) :: yp
    call c_user_to_plot(xlon, ylat, xp, yp)
  end subroutine user_to_plot

  ! coastlines and lakes of the world in the map axis system
  subroutine world()
    call c_world()
  end subroutine world

  ! fills continents: "all", "anta", "afri", "eura", "aust", "euro", "nort", "sout", "lake"
  subroutine shdmap(cmap)
    character(len=*), intent(in) :: cmap
    call c_shdmap(trim(cmap) // c_null_char)
  end subroutine shdmap

  ! fills the European countries inray[k] (1..32) with pattern ipat[k] and colour iclr[k]
  subroutine shdeur(inray, ipat, iclr, n)
    integer(c_int), dimension(*), intent(in) :: inray
    integer(c_int), dimension(*), intent(in) :: ipat
    integer(c_int), dimension(*), intent(in) :: iclr
    integer(c_int), intent(in) :: n
    call c_shdeur(inray, ipat, iclr, n)
  end subroutine shdeur

  ! coastlines of world: 0 bdta1.dat, 1..4 GSHHS low, intermediate, high, full resolution, 5 crude;
  ! any level, kept across runs
  subroutine mapres(nres)
    integer(c_int), intent(in) :: nres
    call c_mapres(nres)
  end subroutine mapres

  ! starts a dialog: "vert", "hori" or "form"; returns the main widget's id or -1
  function wgini(layout) result(res)
    character(len=*), intent(in) :: layout
    integer(c_int) :: res
    res = c_wgini(trim(layout) // c_null_char)
  end function wgini

  ! a parent widget of layout "vert", "hori" or "form" in widget ip; id or -1
  function wgbas(ip, layout) result(res)
    integer(c_int), intent(in) :: ip
    character(len=*), intent(in) :: layout
    integer(c_int) :: res
    res = c_wgbas(ip, trim(layout) // c_null_char)
  end function wgbas

  ! lays out, shows and runs the dialog until its window closes
  subroutine wgfin()
    call c_wgfin()
  end subroutine wgfin

  ! lays out and shows the dialog without running it
  subroutine reawgt()
    call c_reawgt()
  end subroutine reawgt

  ! a label
  function wglab(ip, text) result(res)
    integer(c_int), intent(in) :: ip
    character(len=*), intent(in) :: text
    integer(c_int) :: res
    res = c_wglab(ip, text // c_null_char)
  end function wglab

  ! a check box, checked when ival = 1
  function wgbut(ip, text, ival) result(res)
    integer(c_int), intent(in) :: ip
    character(len=*), intent(in) :: text
    integer(c_int), intent(in) :: ival
    integer(c_int) :: res
    res = c_wgbut(ip, text // c_null_char, ival)
  end function wgbut

  ! a push button
  function wgpbut(ip, text) result(res)
    integer(c_int), intent(in) :: ip
    character(len=*), intent(in) :: text
    integer(c_int) :: res
    res = c_wgpbut(ip, text // c_null_char)
  end function wgpbut

  ! a push button that runs a command (split at blanks, no shell; "..." groups words)
  function wgcmd(ip, text, command) result(res)
    integer(c_int), intent(in) :: ip
    character(len=*), intent(in) :: text
    character(len=*), intent(in) :: command
    integer(c_int) :: res
    res = c_wgcmd(ip, text // c_null_char, trim(command) // c_null_char)
  end function wgcmd

  ! a list box of items joined by "|"; isel 1-based
  function wglis(ip, items, isel) result(res)
    integer(c_int), intent(in) :: ip
    character(len=*), intent(in) :: items
    integer(c_int), intent(in) :: isel
    integer(c_int) :: res
    res = c_wglis(ip, trim(items) // c_null_char, isel)
  end function wglis

  ! a drop-down list of items joined by "|"
  function wgdlis(ip, items, isel) result(res)
    integer(c_int), intent(in) :: ip
    character(len=*), intent(in) :: items
    integer(c_int), intent(in) :: isel
    integer(c_int) :: res
    res = c_wgdlis(ip, trim(items) // c_null_char, isel)
  end function wgdlis

  ! radio buttons, one per item; returns the box id
  function wgbox(ip, items, isel) result(res)
    integer(c_int), intent(in) :: ip
    character(len=*), intent(in) :: items
    integer(c_int), intent(in) :: isel
    integer(c_int) :: res
    res = c_wgbox(ip, trim(items) // c_null_char, isel)
  end function wgbox

  ! a text field of at most 132 characters
  function wgtxt(ip, text) result(res)
    integer(c_int), intent(in) :: ip
    character(len=*), intent(in) :: text
    integer(c_int) :: res
    res = c_wgtxt(ip, text // c_null_char)
  end function wgtxt

  ! a label and a text field over the right nwth percent of the width; returns the field's id
  function wgltxt(ip, label, text, nwth) result(res)
    integer(c_int), intent(in) :: ip
    character(len=*), intent(in) :: label
    character(len=*), intent(in) :: text
    integer(c_int), intent(in) :: nwth
    integer(c_int) :: res
    res = c_wgltxt(ip, trim(label) // c_null_char, text // c_null_char, nwth)
  end function wgltxt

  ! a file-name field with an entry in the "File" menu that opens a file chooser for mask
  function wgfil(ip, label, file, mask) result(res)
    integer(c_int), intent(in) :: ip
    character(len=*), intent(in) :: label
    character(len=*), intent(in) :: file
    character(len=*), intent(in) :: mask
    integer(c_int) :: res
    res = c_wgfil(ip, trim(label) // c_null_char, trim(file) // c_null_char, &
        trim(mask) // c_null_char)
  end function wgfil

  ! a scale from xmin to xmax at xval, its value shown with ndig decimals
  function wgscl(ip, label, xmin, xmax, xval, ndig) result(res)
    integer(c_int), intent(in) :: ip
    character(len=*), intent(in) :: label
    real(c_float), intent(in) :: xmin
    real(c_float), intent(in) :: xmax
    real(c_float), intent(in) :: xval
    integer(c_int), intent(in) :: ndig
    integer(c_int) :: res
    res = c_wgscl(ip, trim(label) // c_null_char, xmin, xmax, xval, ndig)
  end function wgscl

  ! an "OK" button: keeps the texts and closes the dialog
  function wgok(ip) result(res)
    integer(c_int), intent(in) :: ip
    integer(c_int) :: res
    res = c_wgok(ip)
  end function wgok

  ! a "Quit" button: closes every open dialog
  function wgquit(ip) result(res)
    integer(c_int), intent(in) :: ip
    integer(c_int) :: res
    res = c_wgquit(ip)
  end function wgquit

  ! a popup menu in the main widget's menu bar
  function wgpop(ip, label) result(res)
    integer(c_int), intent(in) :: ip
    character(len=*), intent(in) :: label
    integer(c_int) :: res
    res = c_wgpop(ip, trim(label) // c_null_char)
  end function wgpop

  ! an entry of popup menu ip
  function wgapp(ip, label) result(res)
    integer(c_int), intent(in) :: ip
    character(len=*), intent(in) :: label
    integer(c_int) :: res
    res = c_wgapp(ip, trim(label) // c_null_char)
  end function wgapp

  ! a draw widget: the screen plots go into it after plotwg
  function wgdraw(ip) result(res)
    integer(c_int), intent(in) :: ip
    integer(c_int) :: res
    res = c_wgdraw(ip)
  end function wgdraw

  ! the routine called when the user acts on widget id
  subroutine swgcb(id, routine)
    integer(c_int), intent(in) :: id
    type(c_funptr), intent(in) :: routine
    call c_swgcb(id, routine)
  end subroutine swgcb

  ! a callback with user data
  subroutine swgcb_data(id, routine, data)
    integer(c_int), intent(in) :: id
    type(c_funptr), intent(in) :: routine
    type(c_ptr), intent(in) :: data
    call c_swgcb_data(id, routine, data)
  end subroutine swgcb_data

  ! 1: callbacks receive the id by value, 0: its address
  subroutine set_callback_mode(mode)
    integer(c_int), intent(in) :: mode
    call c_set_callback_mode(mode)
  end subroutine set_callback_mode

  ! keeps the texts of all text fields and closes the dialog
  subroutine accept_dialog()
    call c_accept_dialog()
  end subroutine accept_dialog

  ! ends the screen device's wait for a click
  subroutine send_mouse_click()
    call c_send_mouse_click()
  end subroutine send_mouse_click

  ! widget width: > 0 character widths, -100..-1 percent of the screen
  subroutine swgwth(nwth)
    integer(c_int), intent(in) :: nwth
    call c_swgwth(nwth)
  end subroutine swgwth

  ! spacing in character widths and heights; < 0 percent of the screen
  subroutine swgspc(xspc, yspc)
    real(c_float), intent(in) :: xspc
    real(c_float), intent(in) :: yspc
    call c_swgspc(xspc, yspc)
  end subroutine swgspc

  ! margin in pixels: "left", "top", "right" or "bottom"
  subroutine swgmrg(ival, side)
    integer(c_int), intent(in) :: ival
    character(len=*), intent(in) :: side
    call c_swgmrg(ival, trim(side) // c_null_char)
  end subroutine swgmrg

  ! "left", "center", "right" for "label" or "button"
  subroutine swgjus(just, which)
    character(len=*), intent(in) :: just
    character(len=*), intent(in) :: which
    call c_swgjus(trim(just) // c_null_char, trim(which) // c_null_char)
  end subroutine swgjus

  ! "list": "auto", "scroll", "noscroll"; "box" and "scale": "vert" or "hori"
  subroutine swgtyp(type_, which)
    character(len=*), intent(in) :: type_
    character(len=*), intent(in) :: which
    call c_swgtyp(trim(type_) // c_null_char, trim(which) // c_null_char)
  end subroutine swgtyp

  ! "posi": "center" or "standard" main widgets
  subroutine swgopt(opt, which)
    character(len=*), intent(in) :: opt
    character(len=*), intent(in) :: which
    call c_swgopt(trim(opt) // c_null_char, trim(which) // c_null_char)
  end subroutine swgopt

  ! menu entries: "nook", "noquit", "nohelp", "ok", "quit", "help"
  subroutine swgpop(opt)
    character(len=*), intent(in) :: opt
    call c_swgpop(trim(opt) // c_null_char)
  end subroutine swgpop

  ! "sep": the separator character of item lists
  subroutine swgmix(c, which)
    character(len=*), intent(in) :: c
    character(len=*), intent(in) :: which
    call c_swgmix(trim(c) // c_null_char, trim(which) // c_null_char)
  end subroutine swgmix

  ! "auto", "xwin" or "ascii" (kept only)
  subroutine swgmod(mode)
    character(len=*), intent(in) :: mode
    call c_swgmod(trim(mode) // c_null_char)
  end subroutine swgmod

  ! step of the following scales
  subroutine swgstp(step)
    real(c_float), intent(in) :: step
    call c_swgstp(step)
  end subroutine swgstp

  ! draw-widget height as a factor of the parent's width
  subroutine swgdrw(factor)
    real(c_float), intent(in) :: factor
    call c_swgdrw(factor)
  end subroutine swgdrw

  ! screen plots started from now on go into draw widget id of an open dialog; 0: their own windows
  subroutine plotwg(id)
    integer(c_int), intent(in) :: id
    call c_plotwg(id)
  end subroutine plotwg

  ! dialog font, e.g. "Arial Bold", or "standard"
  subroutine swgfnt(font, nheight)
    character(len=*), intent(in) :: font
    integer(c_int), intent(in) :: nheight
    call c_swgfnt(trim(font) // c_null_char, nheight)
  end subroutine swgfnt

  ! title of the following dialogs and message boxes
  subroutine set_dialog_title(title)
    character(len=*), intent(in) :: title
    call c_set_dialog_title(trim(title) // c_null_char)
  end subroutine set_dialog_title

  ! text of the Help menu entry; "|" breaks lines
  subroutine set_dialog_help(text)
    character(len=*), intent(in) :: text
    call c_set_dialog_help(text // c_null_char)
  end subroutine set_dialog_help

  ! position of the next main widget or form child
  subroutine set_window_position(nx, ny)
    integer(c_int), intent(in) :: nx
    integer(c_int), intent(in) :: ny
    call c_set_window_position(nx, ny)
  end subroutine set_window_position

  ! size of the next main widget or form child
  subroutine set_window_size(nw, nh)
    integer(c_int), intent(in) :: nw
    integer(c_int), intent(in) :: nh
    call c_set_window_size(nw, nh)
  end subroutine set_window_size

  ! position and size of both
  subroutine set_window_geometry(nx, ny, nw, nh)
    integer(c_int), intent(in) :: nx
    integer(c_int), intent(in) :: ny
    integer(c_int), intent(in) :: nw
    integer(c_int), intent(in) :: nh
    call c_set_window_geometry(nx, ny, nw, nh)
  end subroutine set_window_geometry

  ! checks a check box, or presses a push button with ival = 1
  subroutine swgbut(id, ival)
    integer(c_int), intent(in) :: id
    integer(c_int), intent(in) :: ival
    call c_swgbut(id, ival)
  end subroutine swgbut

  ! selects item isel of a list
  subroutine swglis(id, isel)
    integer(c_int), intent(in) :: id
    integer(c_int), intent(in) :: isel
    call c_swglis(id, isel)
  end subroutine swglis

  ! selects radio button isel of a box
  subroutine swgbox(id, isel)
    integer(c_int), intent(in) :: id
    integer(c_int), intent(in) :: isel
    call c_swgbox(id, isel)
  end subroutine swgbox

  ! sets a scale's value
  subroutine swgscl(id, xval)
    integer(c_int), intent(in) :: id
    real(c_float), intent(in) :: xval
    call c_swgscl(id, xval)
  end subroutine swgscl

  ! sets a text field's text
  subroutine swgtxt(id, text)
    integer(c_int), intent(in) :: id
    character(len=*), intent(in) :: text
    call c_swgtxt(id, text // c_null_char)
  end subroutine swgtxt

  ! sets a file field's name
  subroutine swgfil(id, file)
    integer(c_int), intent(in) :: id
    character(len=*), intent(in) :: file
    call c_swgfil(id, trim(file) // c_null_char)
  end subroutine swgfil

  ! gives the keyboard focus to a widget
  subroutine swgfoc(id)
    integer(c_int), intent(in) :: id
    call c_swgfoc(id)
  end subroutine swgfoc

  ! "stat": "active", "inactive" or "invisible"; "list": new items of a list
  subroutine swgatt(id, value, opt)
    integer(c_int), intent(in) :: id
    character(len=*), intent(in) :: value
    character(len=*), intent(in) :: opt
    call c_swgatt(id, trim(value) // c_null_char, trim(opt) // c_null_char)
  end subroutine swgatt

  ! a handle of the widget's window, -1 for a bad id
  function gwgxid(id) result(res)
    integer(c_int), intent(in) :: id
    integer(c_int) :: res
    res = c_gwgxid(id)
  end function gwgxid

  ! check state 0 or 1
  function gwgbut(id) result(res)
    integer(c_int), intent(in) :: id
    integer(c_int) :: res
    res = c_gwgbut(id)
  end function gwgbut

  ! selected item of a list, 1-based
  function gwglis(id) result(res)
    integer(c_int), intent(in) :: id
    integer(c_int) :: res
    res = c_gwglis(id)
  end function gwglis

  ! selected radio button of a box, 1-based
  function gwgbox(id) result(res)
    integer(c_int), intent(in) :: id
    integer(c_int) :: res
    res = c_gwgbox(id)
  end function gwgbox

  ! value of a scale
  function gwgscl(id) result(res)
    integer(c_int), intent(in) :: id
    real(c_float) :: res
    res = c_gwgscl(id)
  end function gwgscl

  ! copies a text field's text, at most 132 characters and a zero
  subroutine gwgtxt(id, text)
    integer(c_int), intent(in) :: id
    character(len=*), intent(out) :: text
    character(kind=c_char) :: buf_text(133)
    integer :: i_
    buf_text = c_null_char
    call c_gwgtxt(id, buf_text)
    text = ''
    do i_ = 1, min(len(text), ubound(buf_text, 1))
      if (buf_text(i_) == c_null_char) exit
      text(i_:i_) = buf_text(i_)
    end do
  end subroutine gwgtxt

  ! copies a file field's name, at most 132 characters and a zero
  subroutine gwgfil(id, file)
    integer(c_int), intent(in) :: id
    character(len=*), intent(out) :: file
    character(kind=c_char) :: buf_file(133)
    integer :: i_
    buf_file = c_null_char
    call c_gwgfil(id, buf_file)
    file = ''
    do i_ = 1, min(len(file), ubound(buf_file, 1))
      if (buf_file(i_) == c_null_char) exit
      file(i_:i_) = buf_file(i_)
    end do
  end subroutine gwgfil

  ! "stat": 0 active, 1 inactive, 2 invisible
  function gwgatt(id, opt) result(res)
    integer(c_int), intent(in) :: id
    character(len=*), intent(in) :: opt
    integer(c_int) :: res
    res = c_gwgatt(id, trim(opt) // c_null_char)
  end function gwgatt

  ! item n of a list (1-based), at most 100 characters
  function itmstr(list, n) result(res)
    character(len=*), intent(in) :: list
    integer(c_int), intent(in) :: n
    character(len=:), allocatable :: res
    res = c_string(c_itmstr(trim(list) // c_null_char, n))
  end function itmstr

  ! number of items of a list
  function item_count(list) result(res)
    character(len=*), intent(in) :: list
    integer(c_int) :: res
    res = c_item_count(trim(list) // c_null_char)
  end function item_count

  ! appends an item to the list in a buffer of size bytes; returns its length, -1 if it does not fit
  function append_item(list, size, item) result(res)
    character(len=*), intent(inout) :: list
    integer(c_int), intent(in) :: size
    character(len=*), intent(in) :: item
    integer(c_int) :: res
    character(kind=c_char) :: buf_list(len(list) + 1)
    integer :: i_
    do i_ = 1, len_trim(list)
      buf_list(i_) = list(i_:i_)
    end do
    buf_list(len_trim(list) + 1) = c_null_char
    res = c_append_item(buf_list, min(size, len(list) + 1), trim(item) // c_null_char)
    list = ''
    do i_ = 1, min(len(list), ubound(buf_list, 1))
      if (buf_list(i_) == c_null_char) exit
      list(i_:i_) = buf_list(i_)
    end do
  end function append_item

  ! a message box with an OK button
  subroutine dwgmsg(text)
    character(len=*), intent(in) :: text
    call c_dwgmsg(text // c_null_char)
  end subroutine dwgmsg

  ! a Yes/No question: 1 Yes, 0 No (Yes is the default when ival != 0)
  function dwgbut(text, ival) result(res)
    character(len=*), intent(in) :: text
    integer(c_int), intent(in) :: ival
    integer(c_int) :: res
    res = c_dwgbut(text // c_null_char, ival)
  end function dwgbut

  ! a choice from a list: the item, 1-based
  function dwglis(text, items, isel) result(res)
    character(len=*), intent(in) :: text
    character(len=*), intent(in) :: items
    integer(c_int), intent(in) :: isel
    integer(c_int) :: res
    res = c_dwglis(text // c_null_char, trim(items) // c_null_char, isel)
  end function dwglis

  ! a file chooser: the name
  function dwgfil(title, file, mask) result(res)
    character(len=*), intent(in) :: title
    character(len=*), intent(in) :: file
    character(len=*), intent(in) :: mask
    character(len=:), allocatable :: res
    res = c_string(c_dwgfil(trim(title) // c_null_char, trim(file) // c_null_char, &
        trim(mask) // c_null_char))
  end function dwgfil

  ! a text input: the text entered
  function dwgtxt(text, cdef) result(res)
    character(len=*), intent(in) :: text
    character(len=*), intent(in) :: cdef
    character(len=:), allocatable :: res
    res = c_string(c_dwgtxt(text // c_null_char, trim(cdef) // c_null_char))
  end function dwgtxt

  ! a message box, allowed at any time
  subroutine message_box(text)
    character(len=*), intent(in) :: text
    call c_message_box(text // c_null_char)
  end subroutine message_box

end module veltra
