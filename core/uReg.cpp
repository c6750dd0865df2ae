#include "uReg.h"

#include <QByteArray>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QString>
#include <QVariant>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include "uFileCheck.h"

namespace tarven {

int32_t ViewLevel = 1;
int32_t Zoom = 2;
int32_t PointerSize = 3;
int32_t SnapGrid = 0;
bool MaximizedWindow = false;
int32_t RotateDegree = 30;
int32_t TwistDegree = 60;
double PreViewZoom = 1.02;
int32_t TgaSize = 512;
bool SculptTransparent = false;
int32_t Symmetry = 0;
bool ShowBackground[3] = {false, false, false};
bool BackgroundLoaded[3] = {false, false, false};
int32_t BitmapCellSize = 28;

namespace {

// The ini store keeps integers as decimal text; anything else keeps the current value.
int32_t ReadInteger(const QSettings& s, const char* name, int32_t current) {
  const QVariant v = s.value(QString::fromLatin1(name));
  if (!v.isValid()) return current;
  if (v.typeId() != QMetaType::QString && v.typeId() != QMetaType::Int &&
      v.typeId() != QMetaType::LongLong && v.typeId() != QMetaType::UInt)
    return current;
  bool ok = false;
  const int value = v.toString().trimmed().toInt(&ok, 10);
  return ok ? value : current;
}

bool ReadBool(const QSettings& s, const char* name, bool current) {
  return ReadInteger(s, name, current ? 1 : 0) != 0;
}

// An IEEE double stored as its 8 bytes, little-endian, that is a finite
// number above 0; anything else keeps the current value.
double ReadPositiveDouble(const QSettings& s, const char* name, double current) {
  const QVariant v = s.value(QString::fromLatin1(name));
  if (!v.isValid() || v.typeId() != QMetaType::QByteArray) return current;
  const QByteArray bytes = v.toByteArray();
  if (bytes.size() != 8) return current;
  uint64_t bits = 0;
  for (int i = 7; i >= 0; --i) bits = (bits << 8) | static_cast<uint8_t>(bytes[i]);
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return std::isfinite(value) && value > 0.0 ? value : current;
}

QByteArray DoubleBytes(double value) {
  uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  QByteArray bytes(8, '\0');
  for (int i = 0; i < 8; ++i) bytes[i] = static_cast<char>((bits >> (8 * i)) & 0xFF);
  return bytes;
}

int32_t ClampTo(int32_t v, int32_t low, int32_t high) {
  if (v < low) return low;
  if (v > high) return high;
  return v;
}

// Why the store file cannot be taken, or an empty text when it can (a missing
// file can). Opening a FIFO would wait for a writer, and the store decodes
// every value of a file it opens, pictures included.
QString SettingsFileFault(const QString& file) {
  if (!IsRegularFileOrMissing(file)) return QStringLiteral("not a regular file");
  const QFileInfo info(file);
  if (info.exists() && info.size() > kMaxSettingsFileBytes)
    return QStringLiteral("the file is larger than %1 KB (%2 bytes)")
        .arg(kMaxSettingsFileBytes / 1024)
        .arg(info.size());
  return QString();
}

}  // namespace

QString SettingsFileName() {
  // Where the store of QSettings::UserScope puts the file of this program.
  // The store is opened on this file alone, without the organisation's and
  // the system's fall-back files, so that it reads no file that is unchecked.
  return QFileInfo(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                   QStringLiteral("/%1/%2.conf").arg(QLatin1String(kRegOrganization), QLatin1String(kRegApplication)))
      .absoluteFilePath();
}

void LoadSettings() {
  const QString file = SettingsFileName();
  const QString fault = SettingsFileFault(file);
  if (!fault.isEmpty())
    throw std::runtime_error(QStringLiteral("Cannot read the settings from \"%1\": %2. The default settings are "
                                            "used, and the file is left as it is")
                                 .arg(file, fault)
                                 .toStdString());
  QSettings s(file, QSettings::IniFormat);
  s.beginGroup(QStringLiteral("Setup"));
  ViewLevel = ReadInteger(s, "View Level", ViewLevel);
  Zoom = ReadInteger(s, "Zoom", Zoom);
  PointerSize = ReadInteger(s, "Pointer Size", PointerSize);
  SnapGrid = ReadInteger(s, "Grid", SnapGrid);
  RotateDegree = ReadInteger(s, "RotateDegree", RotateDegree);
  TwistDegree = ReadInteger(s, "TwistDegree", TwistDegree);
  MaximizedWindow = ReadBool(s, "Maximized Window", MaximizedWindow);
  PreViewZoom = ReadPositiveDouble(s, "PreViewZoom", PreViewZoom);
  TgaSize = ReadInteger(s, "TgaSize", TgaSize);
  SculptTransparent = ReadBool(s, "SculptTransparent", SculptTransparent);
  s.endGroup();

  Zoom = ClampTo(Zoom, 1, 8);
  PointerSize = ClampTo(PointerSize, 1, 20);
  SnapGrid = ClampTo(SnapGrid, 0, 8);
  RotateDegree = ClampTo(RotateDegree, 1, 180);
  TwistDegree = ClampTo(TwistDegree, 1, 180);
  if (TgaSize != 64 && TgaSize != 128 && TgaSize != 256 && TgaSize != 512) TgaSize = 128;
}

void SaveSettings(bool maximized) {
  const QString file = SettingsFileName();
  const QString fault = SettingsFileFault(file);
  if (!fault.isEmpty())
    throw std::runtime_error(QStringLiteral("Cannot write the settings to \"%1\": %2").arg(file, fault).toStdString());
  QSettings s(file, QSettings::IniFormat);
  s.beginGroup(QStringLiteral("Setup"));
  auto text = [](int32_t v) { return QString::number(v); };
  auto flag = [](bool v) { return QString::fromLatin1(v ? "1" : "0"); };
  s.setValue(QStringLiteral("View Level"), text(ViewLevel));
  s.setValue(QStringLiteral("Zoom"), text(Zoom));
  s.setValue(QStringLiteral("Pointer Size"), text(PointerSize));
  s.setValue(QStringLiteral("Grid"), text(SnapGrid));
  s.setValue(QStringLiteral("Maximized Window"), flag(maximized));
  s.setValue(QStringLiteral("PreViewZoom"), DoubleBytes(PreViewZoom));
  s.setValue(QStringLiteral("RotateDegree"), text(RotateDegree));
  s.setValue(QStringLiteral("TwistDegree"), text(TwistDegree));
  s.setValue(QStringLiteral("TgaSize"), text(TgaSize));
  s.setValue(QStringLiteral("SculptTransparent"), flag(SculptTransparent));
  s.endGroup();
  s.sync();
  if (s.status() == QSettings::AccessError)
    throw std::runtime_error(
        QStringLiteral("Cannot write the settings to \"%1\"").arg(s.fileName()).toStdString());
}

}  // namespace tarven
