// Locale-free number text of the text files.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "uObjFile.h"

namespace tarven {

// Holds '.' as its separator even before InitPrimFormatSettings runs.
TFormatSettings PrimFormatSettings;

void InitPrimFormatSettings() {
  TFormatSettings fs;
  fs.Locale = QLocale::system();
  // Keeps the first character of the locale's group separator, or a null character when it has
  // none.
  fs.ThousandSeparator = fs.Locale.groupSeparator().isEmpty() ? QChar() : fs.Locale.groupSeparator().at(0);
  fs.DecimalSeparator = u'.';
  PrimFormatSettings = fs;
}

namespace {

// Adds one unit of the last place to a string of digits and '.', with carry.
std::string IncrementDecimal(std::string s) {
  // Skips '.', turns each '9' into '0' and carries on; if every digit was 9, a leading 1 is added,
  // so "9.99" becomes "10.00".
  int i = static_cast<int>(s.size()) - 1;
  for (; i >= 0; --i) {
    if (s[i] == '.') continue;
    if (s[i] == '9') {
      s[i] = '0';
    } else {
      ++s[i];
      return s;
    }
  }
  return "1" + s;
}

}  // namespace

QString FormatFixed(double v, int decimals, const TFormatSettings& fs) {
  if (std::isnan(v)) return QStringLiteral("NAN");
  if (std::isinf(v)) return v < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
  if (decimals < 0) decimals = 0;
  if (decimals > 30) decimals = 30;
  const double a = std::fabs(v);

  // to_chars rounds ties to even; a tie exists only when a * 10^(d+1) is a
  // whole number ending in 5, which needs a * 2^(d+1) to be whole.
  char buf[400];
  std::string text;
  // For example, with v = 0.125 and 2 decimals, scaled = 1 is whole. Three decimals give the exact
  // "0.125", and its trailing 5 makes "0.12" rise to "0.13", where to_chars alone would give
  // "0.12".
  const double scaled = std::ldexp(a, decimals + 1);
  bool tie = false;
  if (scaled == std::floor(scaled)) {
    const auto r = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::fixed, decimals + 1);
    std::string exact(buf, r.ptr);
    if (exact.back() == '5') {
      tie = true;
      exact.pop_back();
      // With 0 decimals, 2.5 gives "2.5", then "2.", then "2", and the increment makes it "3".
      if (!exact.empty() && exact.back() == '.') exact.pop_back();
      text = IncrementDecimal(exact);
    }
  }
  if (!tie) {
    const auto r = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::fixed, decimals);
    text.assign(buf, r.ptr);
  }

  QString out;
  out.reserve(static_cast<qsizetype>(text.size()) + 1);
  // signbit puts the "-" on -0.0 and on negatives that round to zero.
  if (std::signbit(v)) out += u'-';
  for (char ch : text) out += (ch == '.') ? fs.DecimalSeparator : QChar(ch);
  return out;
}

QString FormatGeneral(double v, int digits, const TFormatSettings& fs) {
  if (std::isnan(v)) return QStringLiteral("NAN");
  if (std::isinf(v)) return v < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
  if (v == 0.0) return QStringLiteral("0");
  digits = std::clamp(digits, 1, 17);

  // The exact decimal digits of |v| (a double has at most 767 significant
  // ones), cut to `digits` with halves going away from zero.
  char buf[1024];
  // 800 digits after the point print any double exactly, so exact[digits] is a true digit and the
  // cut rounds on the real value.
  const auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific, 800);
  const std::string sci(buf, r.ptr);
  const size_t e = sci.find('e');
  int exp10 = std::stoi(sci.substr(e + 1));
  std::string exact;
  for (size_t i = 0; i < e; ++i)
    if (sci[i] != '.') exact += sci[i];
  std::string mantissa = exact.substr(0, static_cast<size_t>(digits));
  if (exact[static_cast<size_t>(digits)] >= '5') {
    mantissa = IncrementDecimal(mantissa);
    // For example, 9.99 with 2 digits: "99" becomes "100", which is cut back to "10" with exp10 1;
    // after stripping zeros it prints as "10".
    if (mantissa.size() > static_cast<size_t>(digits)) {  // 9.99... became 10.0...
      mantissa.pop_back();
      ++exp10;
    }
  }
  while (mantissa.size() > 1 && mantissa.back() == '0') mantissa.pop_back();

  QString out;
  if (v < 0) out += u'-';
  const int n = static_cast<int>(mantissa.size());
  // Scientific form: 1.5e-7 has exp10 -7 and prints "1.5E-7".
  if (exp10 < -5 || exp10 >= digits) {
    out += QChar(mantissa[0]);
    if (n > 1) {
      out += fs.DecimalSeparator;
      out += QLatin1String(mantissa.data() + 1, n - 1);
    }
    out += u'E';
    out += QString::number(exp10);
  } else if (exp10 < 0) {
    out += u'0';
    out += fs.DecimalSeparator;
    out += QString(-exp10 - 1, u'0');
    out += QLatin1String(mantissa.data(), n);
  } else {
    // Whole digits missing from the mantissa are padded with zeros: 1200 gives mantissa "12",
    // which prints as "1200".
    const int whole = exp10 + 1;
    for (int i = 0; i < whole; ++i) out += i < n ? QChar(mantissa[i]) : QChar(u'0');
    if (n > whole) {
      out += fs.DecimalSeparator;
      out += QLatin1String(mantissa.data() + whole, n - whole);
    }
  }
  return out;
}

bool TryTextToFloat(QStringView text, double& value, const TFormatSettings& fs) {
  qsizetype i = 0;
  // Only spaces are trimmed; a tab makes the text invalid.
  qsizetype n = text.size();
  while (i < n && text[i] == u' ') ++i;
  while (n > i && text[n - 1] == u' ') --n;
  if (i == n) return false;

  bool negative = false;
  if (text[i] == u'+' || text[i] == u'-') {
    negative = text[i] == u'-';
    ++i;
  }
  // Significant digits without leading zeros, and the decimal exponent of the point.
  std::string digits;
  long long pointExp = 0;  // value = 0.digits * 10^pointExp before the written exponent
  bool anyDigit = false;
  bool afterPoint = false;
  for (; i < n; ++i) {
    const QChar ch = text[i];
    if (ch >= u'0' && ch <= u'9') {
      anyDigit = true;
      // Leading zeros only move the exponent: "0.005" keeps digits "5" with pointExp -2, which is
      // 0.5e-2.
      if (digits.empty() && ch == u'0') {
        if (afterPoint) --pointExp;
        continue;
      }
      if (!afterPoint) ++pointExp;
      // Digits past the 800th are dropped, but pointExp still counts them, so the magnitude is
      // kept.
      if (digits.size() < 800) digits += static_cast<char>(ch.unicode());
    } else if (ch == fs.DecimalSeparator && !afterPoint) {
      afterPoint = true;
    } else {
      break;
    }
  }
  if (!anyDigit) return false;

  long long exp10 = 0;
  if (i < n && (text[i] == u'e' || text[i] == u'E')) {
    ++i;
    bool expNegative = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
      expNegative = text[i] == u'-';
      ++i;
    }
    bool expDigit = false;
    for (; i < n && text[i] >= u'0' && text[i] <= u'9'; ++i) {
      expDigit = true;
      // The exponent stops growing near 10^7, which prevents overflow and is still far past ±400.
      if (exp10 < 1000000) exp10 = exp10 * 10 + (text[i].unicode() - u'0');
    }
    if (!expDigit) return false;
    if (expNegative) exp10 = -exp10;
  }
  if (i != n) return false;

  double result = 0.0;
  if (!digits.empty()) {
    const long long e = pointExp + exp10;
    // Beyond ±400 the result is surely infinite or zero; the zero case keeps result at 0.
    if (e > 400) {
      result = std::numeric_limits<double>::infinity();
    } else if (e >= -400) {
      // The digits are put into normalised form for from_chars, so "123.4" is read as "0.1234e3".
      const std::string s = "0." + digits + "e" + std::to_string(e);
      const auto r = std::from_chars(s.data(), s.data() + s.size(), result, std::chars_format::general);
      if (r.ec == std::errc::result_out_of_range)
        result = e > 0 ? std::numeric_limits<double>::infinity() : 0.0;
      else if (r.ec != std::errc())
        return false;
    }
  }
  // All-zero digits give 0, and a "-" sign makes it -0.0.
  value = negative ? -result : result;
  return true;
}

}  // namespace tarven
