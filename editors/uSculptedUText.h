// Reading and writing of the profile text files' lines, shared by the three
// formats and the template loader.
#pragma once

#include <QByteArray>
#include <QLatin1StringView>
#include <QString>
#include <cstdint>
#include <functional>
#include <limits>

namespace tarven {

// One line of a text file as the loaders see it: where it stands, whether it
// equals a literal, and its first fields. A field is a run of characters
// above the blank, or a double-quoted text ("" inside stands for one quote).
class TTextLine {
 public:
  static constexpr int kKeptFields = 4;

  int32_t Index() const { return index_; }
  bool Is(QLatin1StringView literal, Qt::CaseSensitivity cs = Qt::CaseSensitive) const;
  // Number of fields, counting no further than kKeptFields + 1.
  int FieldCount() const { return count_; }
  // Field k (0-based) as a decimal number with PrimFormatSettings; 127 when
  // the field is missing or no number.
  double Number(int k) const;

 private:
  friend class TTextLineSplitter;
  int32_t index_ = 0;
  QString head_;       // the line's first characters
  bool long_ = false;  // more than head_ holds
  QString fields_[kKeptFields];
  int count_ = 0;
};

// Reads the file line by line (CR LF, LF or CR end a line; a UTF-8 or UTF-16
// byte-order mark selects the encoding, otherwise one byte is one character)
// and hands each line to visit until it returns false or the file ends.
// Throws std::runtime_error naming the file when it cannot be opened or read,
// or is no regular file (CheckRegularFile).
void ReadTextLines(const QString& fileName, const std::function<bool(const TTextLine&)>& visit);

// Builds a text file of CR LF lines.
class TTextWriter {
 public:
  void Line(QLatin1StringView text);
  // The numbers printed with 15 significant digits, joined by TAB.
  void Numbers(std::initializer_list<float> values);
  // Writes the lines to the file, replacing it whole or not at all.
  void Save(const QString& fileName) const;

 private:
  QByteArray text_;
};

// A double stored as float32, held within [-limit, limit] (at most the
// float32 range; NaN stays NaN).
float ToSingleHeld(double v, double limit = std::numeric_limits<float>::max());

}  // namespace tarven
