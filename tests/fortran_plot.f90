! A plot drawn through the Fortran module: an axis system, a curve from
! Fortran arrays, a legend kept in a Fortran character buffer and a title,
! a small coloured surface of a Fortran function passed as a callback,
! written as PostScript (plot.psc) and as PDF (plot.pdf). fortran_plot.c
! draws the same plot through the C API; the PostScript files must be equal.
program fortran_plot
  use veltra
  implicit none
  integer, parameter :: n = 101
  real :: x(n), y(n)
  character(len=8) :: device
  character(len=40) :: heading
  character(len=2 * 16) :: cbuf
  integer :: i, day, month, year, run

  do i = 1, n
    x(i) = 0.1 * real(i - 1)
    y(i) = sin(x(i)) * exp(-0.2 * x(i))
  end do

  ! The date routines return their values through arguments.
  call basdat(1, 1, 2000)
  call trfdat(31 + 28, day, month, year)
  if (day /= 29 .or. month /= 2 .or. year /= 2000) stop 3
  if (incdat(1, 3, 2000) /= 60) stop 4

  do run = 1, 2
    ! Keywords and file names in blank-padded Fortran variables.
    if (run == 1) then
      device = 'post'
      call metafl(device)
      call setfil('plot.psc')
    else
      device = 'pdf'
      call metafl(device)
      call setfil('plot.pdf     ')
    end if
    call setpag('da4l')
    call velini()
    ! The keyword given, upper case, without the variable's blanks.
    if (run == 1 .and. (getmfl() /= 'POST' .or. len(getmfl()) /= 4)) stop 5
    if (run == 2 .and. (getmfl() /= 'PDF' .or. len(getmfl()) /= 3)) stop 5
    call pagera()
    call complx()
    call axspos(450, 1800)
    call axslen(2200, 1200)
    call name('x', 'x')
    call name('damped sine', 'y')
    call labdig(1, 'x')
    call ticks(5, 'xy')
    heading = 'A curve from Fortran arrays'
    call titlin(heading, 1)
    call titlin('second line', -3)
    call graf(0., 10., 0., 2., -0.5, 1., -0.5, 0.5)
    call title()
    call color('red')
    call curve(x, y, n)
    call color('blue')
    call incmrk(-5)
    call marker(3)
    call curve(x, 0.5 * y, n)
    call color('fore')
    call legini(cbuf, 2, 16)
    call leglin(cbuf, 'exp(-x/5) sin x', 1)
    call leglin(cbuf, 'half of it', 2)
    call legtit('Curves')
    call legend(cbuf, 7)
    call messag('width', 450, 1900)
    call number(real(nlmess('width')), -1, 999, 999)
    call end_axis_system()
    ! A bind(c) Fortran function as the surface's callback.
    call axspos(2350, 700)
    call axslen(500, 500)
    call nograf()
    call graf3d(-1., 1., -1., 1., -1., 1., -1., 1., -1., 1., -1., 1.)
    call surfcp(saddle, -1., 1., 0.25, -1., 1., 0.25)
    call end_axis_system()
    call velfin()
  end do

contains

  function saddle(u, v, iopt) bind(c)
    use, intrinsic :: iso_c_binding, only: c_float, c_int
    real(c_float), value :: u, v
    integer(c_int), value :: iopt
    real(c_float) :: saddle
    if (iopt == 1) then
      saddle = u
    else if (iopt == 2) then
      saddle = v
    else
      saddle = u * v
    end if
  end function saddle
end program fortran_plot
