// Shared by the tests that touch the settings: the store of this test
// process, reading and writing one value of its "Setup" group, and the
// settings variables put back to what a first start leaves them at.
#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QString>
#include <QVariant>

#include "uReg.h"

namespace tarven::test {

inline QSettings Store() {
  return QSettings(QSettings::NativeFormat, QSettings::UserScope, QString::fromLatin1(kRegOrganization),
                   QString::fromLatin1(kRegApplication));
}

// The organisation's file that a store opened by organisation and
// application reads as a fall-back, beside the program's folder.
inline QString OrganisationSettingsFileName() {
  return QFileInfo(SettingsFileName())
      .dir()
      .absoluteFilePath(QStringLiteral("../%1.conf").arg(kRegOrganization));
}

// Removes the file when it goes out of scope, before a fixture's store would
// wait on a FIFO there.
struct TRemoveFileAtEnd {
  QString file;
  ~TRemoveFileAtEnd() { QFile::remove(file); }
};

inline void WriteSetting(const char* name, const QVariant& value) {
  QSettings s = Store();
  s.setValue(QStringLiteral("Setup/") + QLatin1String(name), value);
  s.sync();
}

inline QVariant ReadSetting(const char* name) {
  QSettings s = Store();
  return s.value(QStringLiteral("Setup/") + QLatin1String(name));
}

// The variables as a first start with no stored settings leaves them.
inline void ResetSettingsVariables() {
  ViewLevel = 1;
  Zoom = 2;
  PointerSize = 3;
  SnapGrid = 0;
  MaximizedWindow = false;
  RotateDegree = 30;
  TwistDegree = 60;
  PreViewZoom = 1.02;
  TgaSize = 512;
  SculptTransparent = false;
  Symmetry = 0;
  for (int k = 0; k < 3; ++k) ShowBackground[k] = BackgroundLoaded[k] = false;
}

}  // namespace tarven::test
