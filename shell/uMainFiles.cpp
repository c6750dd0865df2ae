// File > Load and Save, Texture > Reset and Load, View > Load Background.
// A reader or writer that throws, or a reader that cannot use its file, ends
// the command there: the later steps (mesh, status texts, texture, redraw,
// undo step) do not run.
#include <QAction>
#include <QFileInfo>
#include <stdexcept>

#include "uEditorCanvas.h"
#include "uMain.h"
#include "uMainFiles.h"
#include "uMesh.h"
#include "uObjFile.h"
#include "uReg.h"
#include "uSculptMap.h"
#include "uSculptedTarven.h"
#include "uSculptedU.h"
#include "uUndoRing.h"

namespace tarven {

namespace {

const QString kShapeFilter = QStringLiteral(
    "All File|*.tga;*.bmp;*.jpg;*.png;*.obj;*.txt|BMP File|*.bmp|TGA File|*.tga|Blender TGA File|*.tga|"
    "JPEG File|*.jpg|PNG File|*.png|OBJ File|*.obj|Template File|*.txt");
const QString kTextureFilter = QStringLiteral(
    "All File|*.tga;*.bmp;*.jpg;*.png;*.psd|BMP File|*.bmp|TGA File|*.tga|JPEG File|*.jpg|PNG File|*.png|"
    "Photoshop PSD File|*.psd");
const QString kBackgroundFilter = QStringLiteral("All File|*.jpg;*.png;*.bmp;*.gif;*.psd");
constexpr int kBlenderTgaIndex = 4;

// The part of the file name after its folder.
QString NamePart(const QString& fileName) {
  const qsizetype slash = fileName.lastIndexOf(QLatin1Char('/'));
  return slash < 0 ? fileName : fileName.mid(slash + 1);
}

// Position of the extension's dot in fileName, -1 when the name has none.
qsizetype ExtensionDot(const QString& fileName) {
  const qsizetype nameStart = fileName.size() - NamePart(fileName).size();
  const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
  return dot >= nameStart ? dot : -1;
}

}  // namespace

QString UpperExtension(const QString& fileName) {
  const qsizetype dot = ExtensionDot(fileName);
  QString ext = dot < 0 ? QString() : fileName.mid(dot);
  for (QChar& c : ext)
    if (c >= QLatin1Char('a') && c <= QLatin1Char('z')) c = QChar(c.unicode() - 'a' + 'A');
  return ext;
}

QString ForceExtension(const QString& fileName, const QString& ext) {
  const qsizetype dot = ExtensionDot(fileName);
  return (dot < 0 ? fileName : fileName.left(dot)) + ext;
}

void TMainFrm::FileSTLoadExecute(QAction*) {
  OpenDialog1.Title = QStringLiteral("Load Sculped Prim Texture");
  OpenDialog1.Filter = kShapeFilter;
  if (!RunFileDialog(OpenDialog1, false)) return;
  LoadShapeFile(OpenDialog1.FileName, OpenDialog1.FilterIndex == kBlenderTgaIndex);
  ResetTexture();
  TabControlChange();
  UBufPush(UBuf, CS);
}

void TMainFrm::LoadShapeFile(const QString& FileName, bool BlenderMode) {
  const QString ext = UpperExtension(FileName);
  // A reader that fails or cannot use its file may have written part of the
  // model (its fall-back shape): the model goes back to what the page, the
  // mesh and the undo ring still show, and the failure ends the command.
  TLoadResult result;
  ChangeModelOrKeep([&] {
    if (ext == QLatin1String(".TGA") || ext == QLatin1String(".PNG") || ext == QLatin1String(".BMP") ||
        ext == QLatin1String(".JPG"))
      result = LoadSculptMap(CS, FileName, BlenderMode);
    else if (ext == QLatin1String(".OBJ"))
      result = LoadObj(CS, FileName);
    else if (ext == QLatin1String(".TXT"))
      LoadTemplateText(CS.CP, FileName, &result);
    return result.Loaded();
  });
  if (!result.Loaded()) throw std::runtime_error(result.Failure.toStdString());
  RefreshMesh(CS, GLFreeForm1);
  SetStatusText(1, QStringLiteral("Sculped Prim:") + NamePart(FileName));
  ShowAspectRatio();
}

void TMainFrm::FileSTSaveExecute(QAction*) {
  if (ViewLevel != 1) {
    ShowWarning(QStringLiteral("Level of Detail is not Near.") + QChar(13) +
                QStringLiteral("Please set View - Level of Detail to Near and check the global image of a "
                               "sculpted Prim saved."));
    return;
  }
  if (!RunFileDialog(SaveDialog1, true)) return;
  const QString& chosen = SaveDialog1.FileName;
  switch (SaveDialog1.FilterIndex) {
    case 1: {
      const QString name = ForceExtension(chosen, QStringLiteral(".tga"));
      // The map writer answers false; the message names the file and gives
      // the system's reason as the other writers' do.
      QString reason;
      if (!SaveSculptMap(CS.CP, name, &reason))
        throw std::runtime_error((reason.isEmpty()
                                      ? QStringLiteral("Cannot write file \"%1\"").arg(name)
                                      : QStringLiteral("Cannot write file \"%1\": %2").arg(name, reason))
                                     .toStdString());
      break;
    }
    case 2: SaveObj(CS, ForceExtension(chosen, QStringLiteral(".obj"))); break;
    case 3: TarvenSaveText(CS.CP, ForceExtension(chosen, QStringLiteral(".txt"))); break;
    case 4: MirvostanSaveText(CS.CP, ForceExtension(chosen, QStringLiteral(".txt"))); break;
    case 5: ZelkSaveText(CS.CP, ForceExtension(chosen, QStringLiteral(".txt"))); break;
    default: break;
  }
}

void TMainFrm::FileTxInitExecute(QAction*) { ResetTexture(); }

void TMainFrm::FileTxLoadExecute(QAction*) {
  OpenDialog1.Title = QStringLiteral("Load Texture");
  OpenDialog1.Filter = kTextureFilter;
  if (!RunFileDialog(OpenDialog1, false)) return;
  LoadTexture(OpenDialog1.FileName);
}

void TMainFrm::LoadTexture(const QString& FileName) {
  SetFileTexture(FileName, GLFreeForm1);
  SetStatusText(2, QStringLiteral("Texture:") + NamePart(FileName));
}

void TMainFrm::ViewLoadBkgroundExecute(QAction*) {
  OpenDialog1.Filter = kBackgroundFilter;
  struct TPageBackground {
    const char* title;
    QImage* bitmap;
  };
  TPageBackground target{};
  int k = 0;
  switch (page) {
    case 0: target = {"Load TARVEN Background Picture", &BitmapTarven}; k = 0; break;
    case 1: target = {"Load MIRVOSTAN Background Picture", &BitmapMirvostan}; k = 1; break;
    case 3: target = {"Load ZELK Background Picture", &BitmapZelk}; k = 2; break;
    default: return;
  }
  OpenDialog1.Title = QLatin1String(target.title);
  if (!RunFileDialog(OpenDialog1, false)) return;
  LoadBackgroundImage(OpenDialog1.FileName, *target.bitmap);
  ShowBackground[k] = true;
  BackgroundLoaded[k] = true;
  DrawPage();
}

}  // namespace tarven
