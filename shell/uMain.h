// The main window: owns the live model, the undo ring, the 3-D view and the
// page backgrounds, carries both menu bars and shows one of four pages.
// It holds about 10 MB by value: always create it with new.
#pragma once

#include <QImage>
#include <QPoint>
#include <QMainWindow>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "uCamera.h"
#include "uFreeForm.h"
#include "uNumEdit.h"
#include "uSculptedPrim.h"
#include "uUndoRing.h"

class QAction;
class QLabel;
class QLibrary;
class QMenu;
class QMenuBar;
class QPushButton;
class QScrollArea;
class QSpinBox;
class QSplitter;
class QStackedWidget;
class QToolButton;

namespace tarven {

class TImageView;
struct TActionRow;
class TPreview;
class TTabControl;

// Gesture state on the editor image.
enum TMode : uint8_t {
  mNone,
  mTarvenMove,
  mTarvenRenge,
  mMirvostanMove,
  mMirvostanRenge,
  mZelkMove,
  mZelkRenge,
  mSelect,
  mSelectM,
};

class TMainFrm : public QMainWindow {
  Q_OBJECT
 public:
  static constexpr int kClientWidth = 972;
  static constexpr int kClientHeight = 663;

  // Runs start-up: settings, tabs, backgrounds, level of detail, a new 32x32
  // model with the grid texture, the undo ring, the lathe page.
  explicit TMainFrm(QWidget* parent = nullptr);
  // Runs shutdown: GL objects freed, settings saved with the maximized state
  // (not when start-up could not read them).
  ~TMainFrm() override;

  // Page switch and general redraw: page := index of the selected tab's
  // caption in ToolsTab, draws it, shows the page's controls, image to the
  // top-left corner, focus to the scroll box when the window is visible.
  void TabControlChange();
  void TabControlResize();
  // Status panel 0 from CS.AR ("Aspect Ratio:32x32", ...); other codes keep it.
  void ShowAspectRatio();
  // CS := new model of aspect-ratio code ar with its mesh; panels 0 and 1.
  void NewShape(int32_t ar);
  // End of an edit: redraw the page, RefreshMesh, UBufPush.
  void RefreshAfterEdit();
  // Runs change on CS. When it returns false or throws (the exception passes
  // on), CS and the grid variables are put back as they were before.
  bool ChangeModelOrKeep(const std::function<bool()>& change);
  // Grid texture on the mesh; panel 2 "Texture:Initial Data".
  void ResetTexture();

  // Text of status panel 0, 1 or 2.
  QString StatusText(int panel) const;
  void SetStatusText(int panel, const QString& text);

  // Fields.
  QStringList ToolsTab;  // page names in page order; the tab captions
  int mx = 0, my = 0;    // last pointer position over the 3-D view
  int px0 = 0, py0 = 0, px1 = 0, py1 = 0;
  TMode mode = mNone;
  QImage BitmapTarven, BitmapMirvostan, BitmapZelk;  // page backgrounds
  TSPCtrlState CS{};   // the live model
  int page = -1;       // 0 lathe, 1 extrusion, 2 "Bitmap", 3 bend; -1 before the first switch
  TUBuf UBuf{};        // the undo ring
  int32_t CpClip[3] = {0, 0, 0};
  bool CanCp = false;
  bool SettingsLoaded = false;  // start-up read the settings; shutdown writes them
  TFreeForm GLFreeForm1;  // the mesh and texture the 3-D view draws
  TGLCamera GLCamera1;    // the 3-D view's camera; its focal length is the 3-D zoom

  // Components.
  QWidget* Panel1 = nullptr;
  QMenuBar* ActionMainMenuBar1 = nullptr;
  QStackedWidget* ViewStack = nullptr;  // the 3-D view, or its message when GL fails
  TPreview* GLSceneViewer1 = nullptr;  // null when OpenGL is not available
  QLabel* GLMessage = nullptr;
  QSplitter* Splitter1 = nullptr;
  QWidget* Panel2 = nullptr;
  QMenuBar* ActionMainMenuBar2 = nullptr;
  TTabControl* TabControl = nullptr;
  QScrollArea* ScrollBox1 = nullptr;
  TImageView* Image = nullptr;
  QLabel *LBX = nullptr, *LBY = nullptr, *LBZ = nullptr, *LBS = nullptr;
  QSpinBox* SE1 = nullptr;
  QToolButton *BitBtnXup = nullptr, *BitBtnYUp = nullptr, *BitBtnZUp = nullptr;
  QToolButton *BitBtnXDn = nullptr, *BitBtnYDn = nullptr, *BitBtnZDn = nullptr;
  TNumEdit *NEX = nullptr, *NEY = nullptr, *NEZ = nullptr;
  QPushButton* BitBtnXYZUpdate = nullptr;
  QLabel* StatusPanels[3] = {nullptr, nullptr, nullptr};

  // ---- Menu actions (uMainActions*.cpp) ----
  // Every action of the main window is built from one table of data; this
  // finds one by its name ("EditUndo", "FileNew3", ...), null when unknown.
  // Handlers are methods named as the actions' handlers ("EditUndoExecute")
  // taking the sending action; update rules run when the event loop goes idle.
  QAction* Action(const QString& name) const;
  // Runs every update rule once, hidden actions included (the idle refresh
  // calls it too, except while a command runs).
  void UpdateActions();
  QAction* FileTxInit = nullptr;
  QAction* FileExit = nullptr;
  QAction* ViewLevel01 = nullptr;
  QAction* ViewLevel02 = nullptr;
  QAction* ViewLevel04 = nullptr;
  QMenu* PopupMenu1 = nullptr;  // the eight edit commands, popped up over a profile page
  QMenu* MenuTools = nullptr;   // the Tools menu of menu bar 1, filled by the plug-in host

  void DummyExecute(QAction* Sender);
  // New model of the aspect-ratio code Tag, grid texture, redraw, undo step.
  void FileNewXXExecute(QAction* Sender);
  void FileSetupExecute(QAction* Sender);
  void FileExitExecute(QAction* Sender);
  void HelpAboutExecute(QAction* Sender);
  // Undo and redo push no step; a change of aspect ratio rewrites status
  // panel 0 and puts the grid texture back at the new grid size (a picture
  // texture stays).
  void EditUndoExecute(QAction* Sender);
  void EditRedoExecute(QAction* Sender);
  // The edit and shape commands run the page's routine (Tag as argument
  // where it has one) and end with RefreshAfterEdit on every page.
  void EditSelectAllExecute(QAction* Sender);
  void EditRotateXExecute(QAction* Sender);
  void EditAlignExecute(QAction* Sender);
  void EditEqualExecute(QAction* Sender);
  void EditTWistXExecute(QAction* Sender);
  // Bend page only; elsewhere nothing at all.
  void EditSameWidthExecute(QAction* Sender);
  void EditOptimizeExecute(QAction* Sender);
  void EditFlipExecute(QAction* Sender);
  void ShapePillarExecute(QAction* Sender);
  void ShapeVertexExecute(QAction* Sender);
  void ShapeBallExecute(QAction* Sender);
  void ShapeBevelExecute(QAction* Sender);
  void ShapeCushionExecute(QAction* Sender);
  // View settings: redraw, no undo step.
  void ZoomXXExecute(QAction* Sender);
  void GridXXExecute(QAction* Sender);
  void ViewSymmetryExecute(QAction* Sender);
  void ViewLevelXXExecute(QAction* Sender);
  void ViewDispBkgroundExecute(QAction* Sender);

  // ---- Mouse, keyboard and wheel (uMainInput*.cpp) ----
  // X, Y: pixels of the editor image; Shift: the modifiers held.
  void ImageMouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);
  void ImageMouseMove(Qt::KeyboardModifiers Shift, int X, int Y);
  void ImageMouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);
  // Runs for every key released anywhere in the window, before the focused control.
  void FormKeyUp(int Key, Qt::KeyboardModifiers Shift);
  // MousePos in global coordinates; WheelDelta in eighths of a degree (120 a notch).
  void FormMouseWheel(Qt::KeyboardModifiers Shift, int WheelDelta, QPoint MousePos);
  void GLSceneViewer1MouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);
  void GLSceneViewer1MouseMove(Qt::MouseButtons Buttons, Qt::KeyboardModifiers Shift, int X, int Y);
  // NEX, NEY, NEZ from the single selected point; enabled when Count = 1.
  void UpdatePointEdits();
  // The band (px0, py0)-(px1, py1) in XOR, white and dotted, on the image;
  // drawing it again erases it.
  void DrawRubberBand();
  // The "Bitmap" page's step buttons: the selection moved by SE1's value.
  void BitBtnXupClick();
  void BitBtnXDnClick();
  void BitBtnYUpClick();
  void BitBtnYDnClick();
  void BitBtnZUpClick();
  void BitBtnZDnClick();
  void SE1Exit();
  void BitBtnXYZUpdateClick();

  // ---- File dialogs (uMainFiles*.cpp) ----
  // What an open or save dialog carries from one use to the next. Filter is
  // in the "Name|*.a;*.b|Name|*.c" form; FilterIndex counts from 1.
  struct TFileDialog {
    QString Title;
    QString Filter;
    QString FileName;
    QString Folder;
    int FilterIndex = 1;
  };
  TFileDialog OpenDialog1;
  TFileDialog SaveDialog1;
  // Shows dialog (a save dialog when save is true); on OK writes the chosen
  // file name, folder and filter index back and returns true. Tests replace it.
  std::function<bool(TFileDialog& dialog, bool save)> RunFileDialog;
  // The level-of-detail warning; tests replace it.
  std::function<void(const QString& text)> ShowWarning;
  void FileSTLoadExecute(QAction* Sender);
  void FileSTSaveExecute(QAction* Sender);
  void FileTxInitExecute(QAction* Sender);
  void FileTxLoadExecute(QAction* Sender);
  void ViewLoadBkgroundExecute(QAction* Sender);
  void CreateFileDialogs();
  // Reads a shape file into CS by its extension, then the mesh and panels 0
  // and 1. A sculpt-map or OBJ file that its reader cannot use, like one that
  // cannot be read, leaves CS and the grid as they were and throws a message
  // that names the file and says why.
  void LoadShapeFile(const QString& FileName, bool BlenderMode);
  void LoadTexture(const QString& FileName);

  // ---- Plug-in host (uPluginHost.cpp) ----
  // The libraries of the "*.plg" files in the program's folder (or in folder)
  // that export PluginName, in name order, each under Tools with Tag = its
  // index in PluginHandles; Tools is hidden when there is none.
  void LoadPlugins();
  void LoadPlugins(const QString& folder);
  // Frees every plug-in library; their Tools entries then do nothing.
  void UnloadPlugins();
  // Runs the plug-in of Sender's Tag on CS. On true: aspect ratio, grid
  // texture, clamp, seams and poles, panel 0, redraw, mesh, one undo step; on
  // false (or an exception) CS is put back as it was before the call.
  void PluginExecute(QAction* Sender);
  std::vector<QLibrary*> PluginHandles;  // index = the Tag of the plug-in's action

 private:
  void CreateComponents();
  void CreateBitmapPageControls();
  void CreateMenus();
  void CenterOnScreen();
  void FormCreate();
  void FormDestroy();
  // The page's drawing by `page`; other values draw nothing.
  void DrawPage();
  void ShowPageControls();
  // Runs the action's handler through the command guard.
  void ExecuteAction(QAction* action, const TActionRow& row, bool checked);
  std::vector<std::pair<QAction*, const TActionRow*>> ActionTable;
  int CommandDepth = 0;  // > 0 while an action's handler runs
  void ShowViewMessage(const QString& message);
  // Binds the image, the 3-D view, the "Bitmap" page controls, and the key
  // preview and wheel of the whole window to their handlers.
  void ConnectInput();
  // Removes the key preview and wheel before the window's parts go.
  void DisconnectInput();
  QObject* InputFilter = nullptr;
  void ShowReadout(int X, int Y);
  void NudgeByStep(int32_t dx, int32_t dy, int32_t dz);
  // Ends a change by value on the "Bitmap" page: recount, DP := CP, redraw,
  // point edits.
  void EndPointEdit();
  void FocusScrollBox();
};

// The Tag of an action (0 when it has none) and its setter.
int32_t ActionTag(const QAction* action);
void SetActionTag(QAction* action, int32_t tag);

// The program's main window (null outside the program's run).
extern TMainFrm* MainFrm;

}  // namespace tarven
