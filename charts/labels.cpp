// Axis label texts, label options of bars, pies and contours, and the
// calendar behind date labels.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "charts/axes.h"
#include "charts/text_services.h"
#include "kernel/kernel.h"
#include "kernel/state.h"
#include "veltra.h"

namespace veltra {

namespace {

// Turns option keywords into the codes kept in label_options() and in the settings of the three
// axes, and later turns axis values into label text according to those codes. The setters check
// the plot level first and leave a setting unchanged when its keyword is not recognised.
// format_axis_label reads the stored codes and hands times, geographic values and dates to their
// own formatters. Date labels, incdat and trfdat share one base date, so basdat has to come before
// them. nwkday puts in a base date of its own while it runs.
enum LabelFormat { NONE, FLOA, EXP, LOG, CLOG, ELOG, MAP, DMAP, LMAP, TIME, HOUR, SECO, MYLA, FEXP, DATE };

// The order is that of LabelFormat, because labels() stores the keyword index minus one as the
// format: TIME is tenth and becomes 9. A new format needs the same place in both lists, and the
// count 15 in labels() has to grow with them.
const char kAxisFormats[] = "NONE+FLOA+EXP +LOG +CLOG+ELOG+MAP +DMAP+LMAP+TIME+HOUR+SECO+MYLA+FEXP+DATE";
const char* const kMonths[12] = {"January", "February", "March",     "April",   "May",      "June",
                                 "July",    "August",   "September", "October", "November", "December"};
constexpr char kExponent = '[', kBase = '$';
constexpr int kUserLabelLength = 16;

bool leap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }
int year_length(int year) { return leap(year) ? 366 : 365; }
// The month indexes the table unchecked and must be 1 to 12.
int month_length(int month, int year) {
  static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && leap(year) ? 29 : kDays[month - 1];
}
// Counts from 1 on 1 January: 5 July 1999 is 181 days for January to June plus 5, so 186.
int day_of_year(int day, int month, int year) {
  int n = day;
  for (int m = 1; m < month; ++m) n += month_length(m, year);
  return n;
}

// A refused date gives warning 2 with the offending value.
bool valid_date(int day, int month, int year) {
  if (day < 1 || day > 31) return warning_int(2, day), false;
  if (month < 1 || month > 12) return warning_int(2, month), false;
  if (year < 1000) return warning_int(2, year), false;
  // The month's length can be looked up only after the month has passed its range check. 30
  // February gets through the first test and is refused here.
  if (day > month_length(month, year)) return warning_int(2, day), false;
  return true;
}

bool base_date_defined() {
  if (label_options().base_date_defined) return true;
  set_message("no base date is defined with basdat");
  warning(101);
  return false;
}

// Days from the base date to the date (negative before it).
int days_from_base(int day, int month, int year) {
  const LabelOptions& b = label_options();
  const int doy = day_of_year(day, month, year);
  const bool later = year > b.base_year || (year == b.base_year && doy >= b.base_day_of_year);
  // The two dates are put in order, so that one upward loop over the years serves both directions
  // and the sign is added at the end.
  const int ey = later ? b.base_year : year, ly = later ? year : b.base_year;
  const int edoy = later ? b.base_day_of_year : doy, ldoy = later ? doy : b.base_day_of_year;
  // Adding the years from the earlier one up to, but not including, the later one corrects this
  // difference. From 31 December 1999 to 1 January 2000 it is 1 - 365 = -364, and the 365 days of
  // 1999 bring it to 1.
  int n = ldoy - edoy;
  for (int y = ey; y < ly; ++y) n += year_length(y);
  return later ? n : -n;
}

// Reverses days_from_base by carrying whole years, then whole months, until a day of the month is
// left. Callers check first that a base date is defined.
void date_of(int n, int* day, int* month, int* year) {
  // Days of the year start at 1, so 0 already belongs to the year before. With base 1 January 2000
  // and n = -1, a is 0, the 365 days of 1999 are added and 31 December 1999 results.
  int a = n + label_options().base_day_of_year;
  int y = label_options().base_year;
  while (a <= 0) a += year_length(--y);
  while (a > year_length(y)) a -= year_length(y++);
  int m = 1;
  while (a > month_length(m, y)) a -= month_length(m++, y);
  *day = a, *month = m, *year = y;
}

// Appends text to buffer of size bytes, never beyond it.
void append(char* buffer, int size, const char* text) {
  const size_t used = std::strlen(buffer);
  if (used + 1 >= size_t(size)) return;
  std::snprintf(buffer + used, size_t(size) - used, "%s", text);
}

// Takes t in seconds and writes digits without separators: the hour for HOUR, hours and minutes
// for TIME, seconds as well for SECO.
void format_time(const AxisSettings& a, float t, char* buffer, int size) {
  long long s = std::llround(double(t));
  // Negative times move up by whole days, because % would keep the minus sign. One day added to
  // -3600 gives 82800, which is 23 hours.
  if (s < 0) s += 86400LL * ((-s + 86399) / 86400);
  if (a.label_format == HOUR) {
    // Rounding comes before the remainder, so 23:40 rounds to 24 and shows as 0.
    const int hour = int(std::lround(double(s) / 3600.0) % 24);
    std::snprintf(buffer, size_t(size), hour > 9 ? "%2d" : "%1d", hour);
    return;
  }
  long long hours = s / 3600;
  const int r = int(s % 3600);
  // SECO cuts to whole minutes because the seconds follow, the other format rounds. 3599 seconds
  // round to 60 minutes, which the carry below turns into 0100.
  int minutes = a.label_format == SECO ? r / 60 : nint(float(r) / 60.0f);
  const int seconds = r - 60 * minutes;
  if (minutes == 60) minutes = 0, ++hours;
  hours %= 24;
  if (a.label_format == SECO)
    std::snprintf(buffer, size_t(size), "%02d%02d%02d", int(hours), minutes, seconds);
  else
    std::snprintf(buffer, size_t(size), "%02d%02d", int(hours), minutes);
}

// MAP and LMAP drop the sign and show it as a direction letter; DMAP keeps the sign and picks
// blanks from the table.
void format_geographic(const AxisSettings& a, float t, int axis, char* buffer, int size) {
  const float shown = a.label_format == DMAP ? t : std::fabs(t);
  format_number(shown, a.decimals, buffer, size);
  const char degree[] = {kExponent, 'o', kBase, '\0'};
  append(buffer, size, degree);
  static const char kLetters[] = "    ENen    WSws";
  const int m = a.label_format == DMAP ? 1 : a.label_format == MAP ? 2 : 3;
  // The format picks a pair of letters, the axis one of the pair, and negative values lie 8
  // further on. For -30 with MAP on the first axis the index is 4 + 8 = 12, a W.
  const int index = 2 * m + (axis == 0 ? 0 : 1);
  if (t > 0.001f || t < -0.001f) {
    const char letter[] = {' ', kLetters[index + (t < 0 ? 8 : 0)], '\0'};
    append(buffer, size, letter);
  }
}

// The buffer stays empty when no base date is defined.
void format_date(float v, char* buffer, int size) {
  buffer[0] = '\0';
  if (!base_date_defined()) return;
  int day, month, year;
  date_of(int(v + 0.5f), &day, &month, &year);
  std::snprintf(buffer, size_t(size), day < 10 ? "%1d-%.3s-%4d" : "%02d-%.3s-%4d", day,
                kMonths[month - 1], year);
}

// The settings of a label format keyword (index - 1).
void set_label_format(AxisSettings& a, int format) {
  a.label_format = format;
  a.power_style = format == LOG || format == CLOG ? 1 : format == ELOG ? 3 : 2;
  a.exponent_flag = format == EXP || format == CLOG;
  // The range tests rely on TIME to SECO and MAP to LMAP being neighbours in LabelFormat.
  a.label_class = format >= TIME && format <= SECO ? 1 : format >= MAP && format <= LMAP ? 2
                  : format == DATE ? 3 : 0;
}

std::string target_of(const char* target) { return upcased_key(target ? target : "", 3); }

// The value is passed separately because apply is a plain function pointer, so the lambdas given
// to it cannot capture anything.
void for_axes(const char* axes, void (*apply)(AxisSettings&, int), int value) {
  bool ax[3];
  axes_named(axes, &ax[0], &ax[1], &ax[2]);
  for (int i = 0; i < 3; ++i)
    if (ax[i]) apply(axes_state().axis[i], value);
}

}  // namespace

// On a logarithmic axis value is the power of ten. For 3, LOG writes 10 with the exponent 3, FLOA
// the number 1000 and ELOG just 3. k counts from 0 and matters only for MYLA.
void format_axis_label(float value, int k, int log, int axis, char* buffer, int size) {
  const AxisSettings& a = axes_state().axis[axis];
  buffer[0] = '\0';
  const float v = log ? std::pow(10.0f, value) : value;
  switch (a.label_format) {
    case NONE: return;
    case MYLA:
      if (k < std::abs(a.user_label_count)) copy_bounded(buffer, a.user_labels[k].c_str(), size - 1);
      return;
    case DATE: format_date(value, buffer, size); return;
    case EXP: format_number_exp(v, a.decimals, buffer, size, '*'); return;
    case FEXP: format_number_exp(v, a.decimals, buffer, size, 'E'); return;
    default: break;
  }
  if (log && a.power_style == 1) {
    const char head[] = {'1', '0', kExponent, '\0'};
    std::snprintf(buffer, size_t(size), "%s", head);
    char exponent[160];
    format_number(value, a.decimals, exponent, int(sizeof exponent));
    append(buffer, size, exponent);
    const char base[] = {kBase, '\0'};
    append(buffer, size, base);
    return;
  }
  switch (a.label_class) {
    case 1: format_time(a, v, buffer, size); return;
    case 2: format_geographic(a, v, axis, buffer, size); return;
    default: break;
  }
  format_number(log && a.power_style == 2 ? v : value, a.decimals, buffer, size);
}

void label_defaults() {
  const bool defined = label_options().base_date_defined;
  const LabelOptions base = label_options();
  // This also clears the base date, hence the copies taken before and put back after.
  label_options() = LabelOptions{};
  // The base date is a level-0 setting that outlives plot runs.
  label_options().base_date_defined = defined;
  label_options().base_day = base.base_day, label_options().base_month = base.base_month;
  label_options().base_year = base.base_year, label_options().base_day_of_year = base.base_day_of_year;
}

}  // namespace veltra

using namespace veltra;

extern "C" {

void labels(const char* format, const char* target) {
  if (check_level(1, 3, "labels")) return;
  if (!format) format = "";
  const std::string t = target_of(target);
  LabelOptions& o = label_options();
  if (t == "BAR") {
    const int i = keyword_index("NONE+SECO+FIRS+MAXI+MINI+DELT+POSI", 7, format);
    if (i) o.bar_mode = i - 1;
  } else if (t == "PIE") {
    const int i = keyword_index("NONE+PERC+DATA+BOTH", 4, format);
    if (i) o.pie_mode = i - 1;
  } else if (t == "CON") {
    const int i = keyword_index("NONE+FLOA+CONL", 3, format);
    // NONE clears both fields, FLOA sets the mode alone, CONL sets mode and kind.
    if (i) o.contour_label_mode = i > 1, o.contour_label_kind = i == 3;
  } else {
    const int i = keyword_index(kAxisFormats, 15, format);
    if (i) for_axes(target, [](AxisSettings& a, int f) { set_label_format(a, f); }, i - 1);
  }
}

}  // extern "C"

namespace {

void set_decimals(int n, const char* target) {
  // -1 has to pass, since intax uses it for the three axes.
  if (check_range(n, -1, 100)) return;
  const std::string t = target_of(target);
  LabelOptions& o = label_options();
  if (t == "BAR")
    o.bar_decimals = n;
  else if (t == "CON")
    o.contour_decimals = n;
  else if (t == "PIE")
    o.pie_data_decimals = o.pie_percent_decimals = n;
  else if (t == "DAT")
    o.pie_data_decimals = n;
  else if (t == "PER")
    o.pie_percent_decimals = n;
  else
    for_axes(target, [](AxisSettings& a, int d) { a.decimals = d; }, n);
}

}  // namespace

extern "C" {

void labdig(int n, const char* target) {
  if (check_level(1, 3, "labdig")) return;
  set_decimals(n, target);
}

void digits(int n, const char* target) {
  if (check_level(1, 3, "digits")) return;
  set_decimals(n, target);
}

void intax(void) {
  if (check_level(1, 3, "intax")) return;
  set_decimals(-1, "xyz");
}

void labpos(const char* position, const char* target) {
  if (check_level(1, 3, "labpos")) return;
  if (!position) position = "";
  const std::string t = target_of(target);
  if (t == "PIE") {
    const int i = keyword_index("INTE+EXTE+ALIG", 3, position);
    if (i) label_options().pie_position = i - 1;
  } else if (t == "BAR") {
    // The codes follow the keyword order. LEFT and ABOV share one, as do RIGH and BELO.
    static const int kCodes[8] = {0, 22, 12, 21, 21, 23, 23, 32};
    const int i = keyword_index("AUTO+INSI+OUTS+LEFT+ABOV+RIGH+BELO+CENT", 8, position);
    if (i) label_options().bar_position = kCodes[i - 1];
  } else {
    const int i = keyword_index("TICK+CENT+SHIF", 3, position);
    if (i) for_axes(target, [](AxisSettings& a, int p) { a.label_position = p; }, i - 1);
  }
}

void labtxt(const char* text, int k, const char* axes) {
  if (check_level(1, 3, "labtxt")) return;
  if (check_range(k, 1, AxisSettings::kMaxUserLabels)) return;
  char buffer[kUserLabelLength + 1];
  copy_bounded(buffer, text ? text : "", kUserLabelLength);
  bool ax[3];
  axes_named(axes, &ax[0], &ax[1], &ax[2]);
  for (int i = 0; i < 3; ++i) {
    if (!ax[i]) continue;
    AxisSettings& a = axes_state().axis[i];
    a.user_labels[k - 1] = buffer;
    // The count is the highest label number given, not the number of calls: label 5 alone makes it
    // 5.
    if (k > a.user_label_count) a.user_label_count = k;
  }
}

// A refused date leaves the earlier base date in force.
void basdat(int day, int month, int year) {
  if (check_level(0, 3, "basdat")) return;
  if (!valid_date(day, month, year)) return;
  LabelOptions& o = label_options();
  o.base_date_defined = true;
  o.base_day = day, o.base_month = month, o.base_year = year;
  o.base_day_of_year = day_of_year(day, month, year);
}

// A refused call also returns 0, the same as the base date itself.
int incdat(int day, int month, int year) {
  if (check_level(0, 3, "incdat")) return 0;
  if (!base_date_defined() || !valid_date(day, month, year)) return 0;
  return days_from_base(day, month, year);
}

// The outputs stay untouched when the call is refused.
void trfdat(int n, int* day, int* month, int* year) {
  if (check_level(0, 3, "trfdat")) return;
  if (!base_date_defined()) return;
  date_of(n, day, month, year);
}

// Returns 1 for Monday up to 7 for Sunday, and 0 for a refused call.
int nwkday(int day, int month, int year) {
  if (check_level(0, 3, "nwkday")) return 0;
  if (!valid_date(day, month, year)) return 0;
  // Counted from Monday, 5 July 1999, with the base date left as it was.
  const LabelOptions saved = label_options();
  // days_from_base reads the base from the shared options, so the fixed Monday goes there for one
  // call. A return before the options are restored would lose the user's base date.
  label_options().base_date_defined = true;
  label_options().base_day = 5, label_options().base_month = 7, label_options().base_year = 1999;
  label_options().base_day_of_year = day_of_year(5, 7, 1999);
  const int n = days_from_base(day, month, year);
  label_options() = saved;
  if (n >= 0) return n % 7 + 1;
  // Before that Monday the remainder counts backwards: 4 July 1999 has n = -1 and gives 8 - 1 = 7,
  // a Sunday. Whole weeks are caught first, as the formula would give 8.
  return (-n) % 7 == 0 ? 1 : 8 - (-n) % 7;
}

}  // extern "C"
