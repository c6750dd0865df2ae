/*
 * Reads and writes the model as a Wavefront OBJ mesh. SaveObj writes the first pole point once,
 * then each inner ring without its last column, then the last pole point, followed by triangle
 * fans at the poles and two triangles per cell between rings. LoadObj runs the file through
 * ScanFile, which drops a UTF-8 BOM or switches to a UTF-16 decoder on a UTF-16 BOM, and feeds
 * every character to TObjScanner. The scanner counts the vertex lines, and that count picks the
 * aspect ratio. The kept points then fill CP in the same order that SaveObj writes them.
 */
#include "uObjFile.h"

#include <QFile>
#include <QStringDecoder>
#include <array>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <vector>

#include "uFileCheck.h"
#include "uSaveFile.h"

namespace tarven {

namespace {

// The largest entry of kObjVertexCounts, so the scanner keeps every point of any known count.
constexpr int kMaxObjVertices = 1022;

// Vertex counts of the aspect ratios 0..6.
constexpr std::array<int, 7> kObjVertexCounts = {994, 962, 898, 770, 1010, 1018, 1022};

// Clamps finite doubles outside float's range to the largest float so the cast cannot overflow;
// for example, 1e300 or an infinity read from the text becomes about 3.4e38.
float ToSingle(double v) {
  constexpr double kMax = std::numeric_limits<float>::max();
  if (v > kMax) return std::numeric_limits<float>::max();
  if (v < -kMax) return -std::numeric_limits<float>::max();
  return static_cast<float>(v);
}

// When good is false, p stays at the origin and LoadObj skips the vertex.
struct TObjVertex {
  bool good = false;  // exactly four fields
  TVector3f p{0.0f, 0.0f, 0.0f};
};

// Reads the text one character at a time and keeps the first kMaxObjVertices
// vertex lines already split and converted; counts all of them.
class TObjScanner {
 public:
  // A CR ends the line and sets pendingLf_, so an LF right after it is swallowed; CR LF, LF and CR
  // files therefore all count lines the same way, which keeps BadLine's number right.
  void Put(char16_t ch) {
    if (pendingLf_) {
      pendingLf_ = false;
      if (ch == u'\n') return;
    }
    if (ch == u'\r' || ch == u'\n') {
      EndLine();
      pendingLf_ = ch == u'\r';
      return;
    }
    if (column_ < 3) ++column_;  // only the first two columns matter
    // A vertex line needs its 'v' in the very first column, so a line with leading blanks is not
    // one.
    if (column_ == 1) {
      vertexLine_ = ch == u'v';
      inField_ = true;
      fields_ = 1;
      return;
    }
    // The second character must be a plain space, which rules out "vn", "vt" and a 'v' followed by
    // a tab.
    if (column_ == 2 && ch != u' ') vertexLine_ = false;
    if (!vertexLine_) return;
    // A decimal comma is read as the '.' that TryTextToFloat expects.
    if (ch == u',') ch = u'.';
    // Any control character or blank, tab included, closes the current field.
    if (ch <= u' ') {
      inField_ = false;
      return;
    }
    if (!inField_) {
      inField_ = true;
      if (fields_ < 5) ++fields_;  // 5 stands for "more than four"
    }
    // Field 1 is the "v"; fields 2..4 are kept. A field longer than any
    // number could sensibly be gets a mark that makes it no number.
    if (fields_ >= 2 && fields_ <= 4) {
      QString& f = field_[fields_ - 2];
      if (f.size() < kMaxField)
        f += QChar(ch);
      else if (f.size() == kMaxField)
        f += u'?';
    }
  }

  // A last line with no line end is still counted; column_ > 0 means characters have come since
  // the last end.
  void Finish() {
    if (column_ > 0) EndLine();
  }

  int Count() const { return count_; }
  const std::vector<TObjVertex>& Vertices() const { return vertices_; }
  // The number (from 1) of the first kept vertex line without exactly three
  // coordinates; 0 when there is none.
  int64_t BadLine() const { return badLine_; }

 private:
  static constexpr qsizetype kMaxField = 4096;

  // line_ counts every line, including non-vertex ones, so BadLine is a line number in the file;
  // lines beyond kMaxObjVertices are counted but not kept, so an oversized file matches no known
  // count.
  void EndLine() {
    ++line_;
    if (column_ >= 1 && vertexLine_) {
      // "v" alone is no vertex line: it lacks the blank after the v.
      if (column_ >= 2) {
        if (count_ < kMaxObjVertices) {
          vertices_.push_back(Convert());
          if (!vertices_.back().good && badLine_ == 0) badLine_ = line_;
        }
        if (count_ < std::numeric_limits<int>::max()) ++count_;
      }
    }
    column_ = 0;
    vertexLine_ = false;
    inField_ = false;
    fields_ = 0;
    for (QString& f : field_) f.clear();
  }

  // A field that TryTextToFloat rejects (such as one marked with '?') becomes 0 and does not make
  // the line bad; only a wrong number of fields does.
  TObjVertex Convert() const {
    TObjVertex v;
    // The "v" is the first field, since the line begins with it.
    v.good = fields_ == 4;
    if (!v.good) return v;
    float xyz[3];
    for (int k = 0; k < 3; ++k) {
      double d = 0.0;
      xyz[k] = TryTextToFloat(field_[k], d) ? ToSingle(d) : 0.0f;
    }
    v.p = {xyz[0], xyz[1], xyz[2]};
    return v;
  }

  int column_ = 0;
  bool vertexLine_ = false;
  bool inField_ = false;
  bool pendingLf_ = false;
  int fields_ = 0;
  QString field_[3];
  int count_ = 0;
  int64_t line_ = 0;
  int64_t badLine_ = 0;
  std::vector<TObjVertex> vertices_;
};

// The file is read in 64 KiB blocks, and the BOM is only checked at the start of the first block.
// A file with no BOM goes byte by byte, so UTF-8 without a BOM reads as well.
void ScanFile(QFile& file, TObjScanner& scanner) {
  enum class Kind { Bytes, Utf16LE, Utf16BE };
  Kind kind = Kind::Bytes;
  QStringDecoder decoder;
  bool first = true;
  std::vector<char> buf(1 << 16);
  for (;;) {
    const qint64 got = file.read(buf.data(), static_cast<qint64>(buf.size()));
    if (got < 0) ThrowFileError("Cannot read file", file.fileName(), file.errorString());
    if (got == 0) break;
    const char* p = buf.data();
    qint64 len = got;
    if (first) {
      first = false;
      const auto b = [&](int i) { return len > i ? static_cast<unsigned char>(p[i]) : 0u; };
      if (b(0) == 0xEF && b(1) == 0xBB && b(2) == 0xBF) {
        p += 3;
        len -= 3;
      } else if (b(0) == 0xFF && b(1) == 0xFE) {
        kind = Kind::Utf16LE;
        decoder = QStringDecoder(QStringConverter::Utf16LE);
      } else if (b(0) == 0xFE && b(1) == 0xFF) {
        kind = Kind::Utf16BE;
        decoder = QStringDecoder(QStringConverter::Utf16BE);
      }
    }
    if (kind == Kind::Bytes) {
      // ANSI text: characters from 0x80 up never separate fields or form
      // numbers, so their exact code page does not matter.
      for (qint64 i = 0; i < len; ++i) scanner.Put(static_cast<unsigned char>(p[i]));
    } else {
      const QString text = decoder.decode(QByteArrayView(p, len));
      for (QChar ch : text) scanner.Put(ch.unicode());
    }
  }
  scanner.Finish();
}

}  // namespace

QString ObjVertexLine(const TVector3f& p) {
  return QStringLiteral("v %1 %2 %3")
      .arg(FormatFixed(p.x, 8), FormatFixed(p.y, 8), FormatFixed(p.z, 8));
}

// The empty slots after the slashes give faces with vertex indices only.
QString ObjFaceLine(int a, int b, int c) { return QStringLiteral("f %1// %2// %3//").arg(a).arg(b).arg(c); }

// a is the number of distinct columns per ring, since column Cols-1 repeats column 0. n is the
// number of inner rings, and top is the vertex count and the 1-based index of the last pole. V
// gives ring r, column i as 2+(r-1)a+i. With Cols = Rows = 33: a = 32, n = 31, and top = 32*31+2 =
// 994.
void SaveObj(const TSPCtrlState& state, const QString& fileName) {
  const int a = Cols - 1;
  const int n = Rows - 2;
  const int top = a * n + 2;
  const auto V = [a](int r, int i) { return 2 + (r - 1) * a + i; };

  QByteArray out;
  out.reserve(64 * (top + 2 * a * n + 4));
  const auto line = [&out](const QString& s) {
    out += s.toLatin1();
    out += "\r\n";
  };
  line(QStringLiteral("# Exported from TARVEN PRO"));
  line(QStringLiteral("o SOLTU_VEXAM"));
  line(QStringLiteral("# %1 vertices, %2 faces").arg(top).arg(2 * a * n));
  line(QStringLiteral("g SOLTU_default"));

  // Each pole is written once; LoadObj copies it back to every column of its row.
  line(ObjVertexLine(state.CP[0][0]));
  for (int r = 1; r <= Rows - 2; ++r)
    for (int i = 0; i <= Cols - 2; ++i) line(ObjVertexLine(state.CP[i][r]));
  line(ObjVertexLine(state.CP[Cols - 1][Rows - 1]));

  // The fan around the first pole; (j+1)%a joins the last cell back to column 0.
  for (int j = 0; j < a; ++j) line(ObjFaceLine(1, V(1, (j + 1) % a), V(1, j)));
  // Each cell between ring r and r+1 is split along the diagonal from V(r,j) to V(r+1,jp).
  for (int r = 1; r <= Rows - 3; ++r)
    for (int j = 0; j < a; ++j) {
      const int jp = (j + 1) % a;
      line(ObjFaceLine(V(r, j), V(r, jp), V(r + 1, jp)));
      line(ObjFaceLine(V(r, j), V(r + 1, jp), V(r + 1, j)));
    }
  for (int j = 0; j < a; ++j) line(ObjFaceLine(V(Rows - 2, j), top, V(Rows - 2, (j + a - 1) % a)));

  // The whole text is built in memory before anything is written.
  SaveFileBytes(fileName, out);
}

TLoadResult LoadObj(TSPCtrlState& state, const QString& fileName) {
  CheckRegularFile(fileName);
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) ThrowFileError("Cannot open file", fileName, file.errorString());
  TObjScanner scanner;
  ScanFile(file, scanner);
  file.close();

  int ar = -1;
  for (int k = 0; k < static_cast<int>(kObjVertexCounts.size()); ++k)
    if (kObjVertexCounts[k] == scanner.Count()) {
      ar = k;
      break;
    }
  // An unknown count resets the model to ratio 0 with its default shape.
  if (ar < 0) {
    state.AR = 0;
    ApplyAspectRatio(0);
    MakeDefaultShape(state.CP);
    NormalizePoints(state.CP);
    return LoadFailure(fileName,
                       QStringLiteral("it holds no vertices of a sculpted prim (%1 vertex lines, where a "
                                      "sculpted prim has 770, 898, 962, 994, 1010, 1018 or 1022)")
                           .arg(scanner.Count()));
  }

  state.AR = ar;
  ApplyAspectRatio(ar);
  int row = 0;
  int col = 0;
  bool bad = false;
  for (const TObjVertex& v : scanner.Vertices()) {
    if (!v.good) {
      bad = true;
      continue;
    }
    // The first good point fills all of pole row 0. When row reaches Rows-1 after the last ring,
    // the final point fills that row.
    if (row == 0 || row == Rows - 1) {
      for (int c = 0; c < Cols; ++c) state.CP[c][row] = v.p;
      row = 1;
    } else {
      state.CP[col][row] = v.p;
      // Column 0 is copied into the seam column Cols-1, which the file does not hold.
      if (col == 0) state.CP[Cols - 1][row] = v.p;
      // Each ring holds Cols-1 points, columns 0 to Cols-2.
      if (col == Cols - 2) {
        col = 0;
        ++row;
      } else {
        ++col;
      }
    }
  }
  // Skipped bad points shift the later ones, so the partly filled grid is replaced by the default
  // shape of the chosen ratio.
  if (bad) MakeDefaultShape(state.CP);
  NormalizePoints(state.CP);
  if (bad)
    return LoadFailure(
        fileName,
        QStringLiteral("line %1 is a vertex line without exactly three coordinates").arg(scanner.BadLine()));
  return {};
}

}  // namespace tarven
