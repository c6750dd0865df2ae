#include "uSculptedUText.h"

#include <QFile>
#include <QStringDecoder>
#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <vector>

#include "uFileCheck.h"
#include "uObjFile.h"
#include "uSaveFile.h"

namespace tarven {

namespace {

// Characters of a line kept for comparing it with a literal; every literal
// of the formats is shorter.
constexpr qsizetype kHeadLength = 64;
// Characters of a field kept; a longer field reads as no number.
constexpr qsizetype kMaxField = 4096;

}  // namespace

// Splits the characters of one line into a TTextLine as they come, so that a
// line of any length takes bounded memory.
class TTextLineSplitter {
 public:
  void Put(char16_t ch) {
    started_ = true;
    if (line_.head_.size() < kHeadLength)
      line_.head_ += QChar(ch);
    else
      line_.long_ = true;

    switch (state_) {
      case State::Quoted:
        if (ch == u'"')
          state_ = State::QuoteSeen;
        else
          Append(ch);
        return;
      case State::QuoteSeen:
        if (ch == u'"') {  // "" inside quotes
          Append(ch);
          state_ = State::Quoted;
          return;
        }
        state_ = State::Between;
        break;
      case State::Plain:
        if (ch <= u' ') {
          state_ = State::Between;
        } else {
          Append(ch);
        }
        return;
      case State::Between:
        break;
    }
    if (ch <= u' ') return;
    if (line_.count_ <= TTextLine::kKeptFields) ++line_.count_;
    if (ch == u'"') {
      state_ = State::Quoted;
    } else {
      state_ = State::Plain;
      Append(ch);
    }
  }

  bool Started() const { return started_; }

  // The finished line; the splitter then starts the next one.
  const TTextLine& End() {
    done_ = line_;
    if (done_.index_ < std::numeric_limits<int32_t>::max()) line_.index_ = done_.index_ + 1;
    line_.head_.clear();
    line_.long_ = false;
    for (QString& f : line_.fields_) f.clear();
    line_.count_ = 0;
    state_ = State::Between;
    started_ = false;
    return done_;
  }

 private:
  enum class State { Between, Plain, Quoted, QuoteSeen };

  void Append(char16_t ch) {
    if (line_.count_ > TTextLine::kKeptFields) return;
    QString& f = line_.fields_[line_.count_ - 1];
    if (f.size() < kMaxField)
      f += QChar(ch);
    else if (f.size() == kMaxField)
      f += u'?';  // too long to be read as a number
  }

  TTextLine line_;
  TTextLine done_;
  State state_ = State::Between;
  bool started_ = false;
};

bool TTextLine::Is(QLatin1StringView literal, Qt::CaseSensitivity cs) const {
  return !long_ && QString::compare(head_, literal, cs) == 0;
}

double TTextLine::Number(int k) const {
  double v = 127.0;
  if (k < 0 || k >= std::min(count_, kKeptFields)) return v;
  if (!TryTextToFloat(fields_[k], v)) v = 127.0;
  return v;
}

void ReadTextLines(const QString& fileName, const std::function<bool(const TTextLine&)>& visit) {
  CheckRegularFile(fileName);  // a FIFO or a device could block or never end
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) ThrowFileError("Cannot open file", fileName, file.errorString());

  TTextLineSplitter splitter;
  bool pendingLf = false;  // a CR was the last character: an LF after it belongs to it
  bool stop = false;
  const auto put = [&](char16_t ch) {
    if (pendingLf) {
      pendingLf = false;
      if (ch == u'\n') return;
    }
    if (ch == u'\r' || ch == u'\n') {
      stop = !visit(splitter.End());
      pendingLf = ch == u'\r';
      return;
    }
    splitter.Put(ch);
  };

  enum class Kind { Bytes, Utf8, Utf16LE, Utf16BE };
  Kind kind = Kind::Bytes;
  QStringDecoder decoder;
  // The mark is cut off below; a second one is a character of the first line.
  constexpr auto keepBom = QStringConverter::Flag::ConvertInitialBom;
  bool first = true;
  std::vector<char> buf(1 << 16);
  while (!stop) {
    const qint64 got = file.read(buf.data(), static_cast<qint64>(buf.size()));
    if (got < 0) ThrowFileError("Cannot read file", fileName, file.errorString());
    if (got == 0) break;
    QByteArrayView bytes(buf.data(), got);
    if (first) {
      first = false;
      if (bytes.startsWith("\xEF\xBB\xBF")) {
        kind = Kind::Utf8;
        decoder = QStringDecoder(QStringConverter::Utf8, keepBom);
      } else if (bytes.startsWith("\xFF\xFE")) {
        kind = Kind::Utf16LE;
        decoder = QStringDecoder(QStringConverter::Utf16LE, keepBom);
      } else if (bytes.startsWith("\xFE\xFF")) {
        kind = Kind::Utf16BE;
        decoder = QStringDecoder(QStringConverter::Utf16BE, keepBom);
      }
      if (kind != Kind::Bytes) bytes = bytes.sliced(kind == Kind::Utf8 ? 3 : 2);
    }
    if (kind == Kind::Bytes) {
      for (qsizetype i = 0; i < bytes.size() && !stop; ++i) put(static_cast<unsigned char>(bytes[i]));
    } else {
      const QString text = decoder.decode(bytes);
      for (qsizetype i = 0; i < text.size() && !stop; ++i) put(text[i].unicode());
    }
  }
  if (!stop && splitter.Started()) visit(splitter.End());
}

void TTextWriter::Line(QLatin1StringView text) {
  text_ += QByteArrayView(text.data(), text.size());
  text_ += "\r\n";
}

void TTextWriter::Numbers(std::initializer_list<float> values) {
  bool firstValue = true;
  for (float v : values) {
    if (!firstValue) text_ += '\t';
    firstValue = false;
    text_ += FormatGeneral(v).toLatin1();
  }
  text_ += "\r\n";
}

void TTextWriter::Save(const QString& fileName) const { SaveFileBytes(fileName, text_); }

float ToSingleHeld(double v, double limit) {
  if (std::isnan(v)) return std::numeric_limits<float>::quiet_NaN();
  limit = std::min(limit, double{std::numeric_limits<float>::max()});
  return static_cast<float>(std::clamp(v, -limit, limit));
}

}  // namespace tarven
