// The main window with its file dialogs and warning answered from a script,
// for the tests of the file commands.
#pragma once

#include <QImage>
#include <QTemporaryDir>
#include <cstring>
#include <deque>
#include <memory>
#include <vector>

#include "ShellFixture.h"
#include "uMainWidgets.h"

namespace tarven::test {

struct TDialogCall {
  QString title;
  QString filter;
  int filterIndex;
  bool save;
};

// The main window with its dialogs answered from a script: each use takes the
// next answer (a file name and a filter index, or a cancel) and is recorded.
class FileCommands : public ShellTest {
 protected:
  struct TAnswer {
    QString fileName;
    int filterIndex;  // 0 keeps the dialog's own index
    bool ok = true;
  };

  TMainFrm* Make() {
    TMainFrm* f = Create();
    f->RunFileDialog = [this](TMainFrm::TFileDialog& d, bool save) {
      calls.push_back({d.Title, d.Filter, d.FilterIndex, save});
      if (answers.empty()) return false;
      const TAnswer a = answers.front();
      answers.pop_front();
      if (!a.ok) return false;
      d.FileName = a.fileName;
      if (a.filterIndex > 0) d.FilterIndex = a.filterIndex;
      return true;
    };
    f->ShowWarning = [this](const QString& text) { warnings << text; };
    return f;
  }
  QString Path(const QString& name) const { return dir.filePath(name); }
  // A picture of one colour saved as name in the test's folder.
  bool SavePicture(const QString& name, QSize size, QRgb color) const {
    QImage pic(size, QImage::Format_RGB32);
    pic.fill(color);
    return pic.save(Path(name));
  }

  // A model of aspect ratio ar with the point [col][row] moved to p, shown
  // with its undo step, a shape file and a picture texture named in the panels.
  static void ShowEditedModel(TMainFrm* f, int32_t ar, int col, int row, TVector3f p) {
    NewCtrlState(f->CS, ar);
    ApplyAspectRatio(ar);
    f->CS.CP[col][row] = p;
    f->ShowAspectRatio();
    f->RefreshAfterEdit();
    f->SetStatusText(1, "Sculped Prim:before.tga");
    f->SetStatusText(2, "Texture:picture.png");
  }

  // What the window holds and shows of the model, to compare after a command
  // that must change none of it.
  struct TShown {
    std::unique_ptr<TSPCtrlState> cs;
    int32_t cols, rows;
    QString panels[3];
    uint64_t meshes, textures;
    QImage page;
    int32_t p0, p1;
  };
  static TShown Shown(const TMainFrm* f) {
    return {std::make_unique<TSPCtrlState>(f->CS),
            Cols,
            Rows,
            {f->StatusText(0), f->StatusText(1), f->StatusText(2)},
            f->GLFreeForm1.MeshRevision,
            f->GLFreeForm1.TextureRevision,
            f->Image->Picture,
            f->UBuf.p0,
            f->UBuf.p1};
  }
  static void ExpectSameShown(const TShown& before, const TMainFrm* f, const char* label) {
    const TShown now = Shown(f);
    EXPECT_EQ(std::memcmp(now.cs.get(), before.cs.get(), sizeof(TSPCtrlState)), 0) << label;
    EXPECT_EQ(now.cols, before.cols) << label;
    EXPECT_EQ(now.rows, before.rows) << label;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(now.panels[i], before.panels[i]) << label;
    EXPECT_EQ(now.meshes, before.meshes) << label;
    EXPECT_EQ(now.textures, before.textures) << label;
    EXPECT_EQ(now.page, before.page) << label;
    EXPECT_EQ(now.p0, before.p0) << label;
    EXPECT_EQ(now.p1, before.p1) << label;
  }

  QTemporaryDir dir;
  std::deque<TAnswer> answers;
  std::vector<TDialogCall> calls;
  QStringList warnings;
};

}  // namespace tarven::test
