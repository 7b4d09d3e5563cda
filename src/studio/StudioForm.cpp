#include "studio/StudioForm.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenuBar>
#include <QMimeData>
#include <QTimer>
#include <algorithm>

#include "demo/Engine.h"
#include "draw/Canvas.h"
#include "draw/SchemePicture.h"
#include "grade/ControlTest.h"
#include "grade/ControlTestReport.h"
#include "scheme/DataBlSch.h"
#include "platform/DataDir.h"
#include "platform/Platform.h"
#include "state/ProgramState.h"
#include "studio/AboutDialog.h"
#include "studio/CallCaption.h"
#include "studio/ControlTestWindow.h"
#include "studio/HelpWindow.h"
#include "studio/RunResult.h"
#include "studio/StudioMessages.h"
#include "task/TaskExample.h"
#include "task/TaskImport.h"
#include "views/ViewKit.h"
#include "window/DemoMenu.h"
#include "window/MainPlace.h"
#include "window/RichTextField.h"
#include "window/Zoom.h"

namespace {

QString FromUtf8(const std::string& s) { return QString::fromStdString(s); }
std::string LocalPath(const QString& path) { return path.toLocal8Bit().toStdString(); }
// A path the studio has resolved, as the list of the last opened files keeps it: absolute,
// without "." and "..".
QString AbsolutePath(const std::string& resolved) {
  return QDir::cleanPath(QFileInfo(QString::fromLocal8Bit(resolved.c_str())).absoluteFilePath());
}

// The file names offered by the file windows.
const QString kOpenFilter = QStringLiteral(
    "Задачи (*.skh);;Схемы и примеры (*.txt *.sch);;Все файлы (*)");
const QString kSaveFilter = QStringLiteral("Задачи (*.skh)");

// The scheme is centred in the view on what it really draws: the margins left and right of its
// drawn pixels are equal (a column that holds only the lines of a loop's exit counts as far as
// they reach); a scheme wider than the view starts at the view's left edge.
int CentredSchemeX(int viewWidth) {
  const SchemeView view = CurrentSchemeView();
  const QImage whole = RenderWholeScheme(view).convertToFormat(QImage::Format_RGB32);
  const QRgb back = ToQColor(view.Back).rgb() | 0xFF000000u;
  int left = whole.width(), right = 0;
  for (int y = 0; y < whole.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(whole.constScanLine(y));
    for (int x = 0; x < left; ++x)
      if ((line[x] | 0xFF000000u) != back) {
        left = x;
        break;
      }
    for (int x = whole.width() - 1; x >= right; --x)
      if ((line[x] | 0xFF000000u) != back) {
        right = x + 1;
        break;
      }
  }
  if (right <= left) return 0;
  return std::max(0, (viewWidth - left - right) / 2);
}

}  // namespace

// ---- creation ------------------------------------------------------------------------------

TStudioForm::TStudioForm(PrivateFolder& folder, QSettings& settings, QSize screenSize,
                         QWidget* parent)
    : QMainWindow(parent), WindowFront(this), folder_(folder), settings_(settings),
      recent_(settings),
      screen_(screenSize) {
  setObjectName(QStringLiteral("TStudioForm"));
  setAcceptDrops(true);
  SetFrontend(engineFront_);
  FormCreate();
}

TStudioForm::~TStudioForm() {
  FormClose();
  if (CurrentFrontend() == engineFront_) SetFrontend(nullptr);
}

void TStudioForm::FormCreate() {
  // The place and the look of the demonstrations' window.
  QMenuBar* bar = PrepareMainWindow(*this);
  const MainPlace place = PlaceMainWindow(*this, screen_);
  screen_ = place.Screen;
  outer_ = place.Outer;

  AddFileMenu(bar, menus_);
  procMenu_ = AddRunMenus(bar, Commands(), this);
  AddStudioHelpMenu(bar, menus_);
  AddReturnItem(bar, Commands(), this);

  // Nothing to save until a task is installed.
  menus_.Save->setEnabled(false);
  menus_.SaveAs->setEnabled(false);
  connect(menus_.Open, &QAction::triggered, this, [this] { OpenChosenFile(); });
  connect(menus_.Save, &QAction::triggered, this, [this] { Save(); });
  connect(menus_.SaveAs, &QAction::triggered, this, [this] { SaveAs(); });
  connect(menus_.File, &QMenu::aboutToShow, this, [this] { UpdateRecentItems(); });
  connect(menus_.HelpWindow, &QAction::triggered, this, [this] { ShowHelpWindow(this); });
  connect(menus_.About, &QAction::triggered, this, [this] { ShowAboutDialog(this); });
  // The course folder is read when "Примеры" opens: a file added meanwhile is there, and the
  // window comes up without reading it.
  connect(menus_.Examples, &QMenu::aboutToShow, this, [this] {
    ShowExampleItems(menus_.Examples, ListExamples(ExamplesDir()), [this](const ExampleEntry& e) {
      // The menu is rebuilt by its next opening: the item's own call must return first.
      QTimer::singleShot(0, this, [this, e] { OpenExample(e); });
    });
  });
  UpdateRecentItems();

  client_ = new TMainClient(this, outer_, Commands());
  setCentralWidget(client_);
  AttachClient(client_);
  // The zoom the studio was left at comes back; the demonstrations keep none.
  if (auto* zoom = findChild<WindowZoom*>()) {
    zoom->SetPercent(settings_.value(QStringLiteral("zoom"), 100).toInt());
    connect(zoom, &WindowZoom::zoomChanged, this,
            [this](int percent) { settings_.setValue(QStringLiteral("zoom"), percent); });
  }
  connect(client_->ReadyBtn(), &QPushButton::clicked, this, [this] { ReadyBtnClick(); });
  handouts_ = new HandoutCommands(
      this, client_, menus_.File, menus_.RecentPlace,
      {[this] { return FromUtf8(ToUtf8(task_.Title)); }, [this] { return file_; },
       [this] { return QString::fromLocal8Bit(folder_.StartDir().c_str()); },
       [this](const QString& text) { ShowStudioError(this, text); }});
  builtLooks_ = Commands().SaveLooks();
  SchemeEditor::Hooks hooks;
  hooks.CurrentTask = [this]() -> Task& { return task_; };
  hooks.Ask = [this](const QString& q) { return AskYesNo(this, q); };
  hooks.AskSave = [this](const QString& q) { return AskYesNoCancel(this, q); };
  hooks.Error = [this](const QString& e) { ShowStudioError(this, e); };
  hooks.Save = [this] { return Save(); };
  hooks.Changed = [this] { UpdateReadyBtnLater(); };
  hooks.Reinstall = [this] { InstallScheme(); };
  // The procedure files: chosen in the file windows, relative paths against the start folder.
  auto resolved = [this](const QString& p) {
    return p.isEmpty() ? p : QString::fromLocal8Bit(folder_.Resolve(LocalPath(p)).c_str());
  };
  const QString start = QString::fromLocal8Bit(folder_.StartDir().c_str());
  hooks.AskProcedureFile = [this, resolved, start] { return resolved(AskOpenPath(start)); };
  hooks.AskProcedureSavePath = [this, resolved, start](const QString& name) {
    return resolved(AskSavePath(start + QLatin1Char('/') + name));
  };
  editor_ = new SchemeEditor(*this, *client_, Commands(), std::move(hooks));

  // A new run forgets the values typed into the last one; after each command (connected after
  // the engine's) the caption says whether a call runs.
  connect(Action(Ctl::RunBtn), &QAction::triggered, this, [this] { entered_.clear(); });
  for (Ctl c : {Ctl::RunBtn, Ctl::NextBlBtn, Ctl::ToEndBtn, Ctl::AbortBtn})
    connect(Action(c), &QAction::triggered, this, [this] { UpdateCaption(); });
}

// ---- start and close -----------------------------------------------------------------------

void TStudioForm::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (!shown_) {
    shown_ = true;
    FitWhenOnScreen(*this, outer_, [this] { return closed_; }, [this] { onScreen_ = true; });
  }
  if (activated_) return;
  QTimer::singleShot(0, this, [this] { FormActivate(); });
}

void TStudioForm::FormActivate() {
  if (activated_ || closed_) return;
  activated_ = true;
  SetFrontend(engineFront_);
  if (!HasTask()) ShowNoTask();
  if (!startFile_.isEmpty()) OpenFile(startFile_);
  emit activated();
}

void TStudioForm::ShowNoTask() {
  setWindowTitle(QStringLiteral("  Схемы алгоритмов"));
  for (int k = 0; k < static_cast<int>(Ctl::Count_); ++k)
    if (static_cast<Ctl>(k) != Ctl::ReturnOpt) Commands().SetEnabled(static_cast<Ctl>(k), false);
  client_->ProblREdit()->setPlainText(
      QStringLiteral("Чтобы открыть задачу, выберите в меню « Файл » пункт «Открыть…» "
                     "или «Примеры»."));
  client_->HelpREdit()->clear();
}

void TStudioForm::closeEvent(QCloseEvent* event) {
  if (!closed_ && !editor_->MayDiscard()) {
    event->ignore();
    return;
  }
  FormClose();
  event->accept();
  QMainWindow::closeEvent(event);
}

void TStudioForm::FormClose() {
  if (closed_) return;
  closed_ = true;
  client_->ReleasePictures();
  if (HasTask()) ::FormClose();
  folder_.Remove();
}

void TStudioForm::SetEngineFront(Frontend* front) {
  Frontend* const was = engineFront_;
  engineFront_ = front ? front : this;
  if (CurrentFrontend() == was) SetFrontend(engineFront_);
}

void TStudioForm::StepStarted(int row, int col) {
  UpdateCaption();
  emit stepStarted(row, col);
}

void TStudioForm::ShowGuidance(const RichText& field) {
  if (HasTask() && !Running && !Aborted && IsClosingWords(field)) {
    WindowFront::ShowGuidance(RunResultGuidance(task_.Test, entered_));
    return;
  }
  WindowFront::ShowGuidance(field);
}

void TStudioForm::ValueEntryClosed(bool stored, const std::string& name, long double value) {
  if (stored) entered_[name] = value;
  WindowFront::ValueEntryClosed(stored, name, value);
}

void TStudioForm::SetWindowCaption(const std::string& caption) {
  caption_ = caption;
  UpdateCaption();
}

void TStudioForm::UpdateCaption() {
  // Before the engine has given a caption the window keeps its own.
  if (closed_ || caption_.empty()) return;
  const std::string call = HasTask() ? RunningCallText() : std::string();
  setWindowTitle(Q(call.empty() ? caption_ : caption_ + W(" — ") + call));
}

ModalZoom TStudioForm::ModalWindowZoom() const {
  const auto* zoom = findChild<WindowZoom*>();
  return zoom ? zoom->ForModalWindows() : ModalZoom{};
}

void TStudioForm::SetEnabled(Ctl control, bool enabled) {
  if (editor_) editor_->CommandsChanged();
  if (control != Ctl::ReadyBtn) {
    WindowFront::SetEnabled(control, enabled);
    return;
  }
  // The engine switches the button off at each change of its states, sometimes before it
  // marks a run as going or ended: the studio's rule is applied now and once more after.
  WindowFront::SetEnabled(control, ControlTestAllowed());
  UpdateReadyBtnLater();
}

bool TStudioForm::ControlTestAllowed() const {
  return HasTask() && !task_.Scheme.empty() && !Running;
}

void TStudioForm::CommandStatesSet() {
  UpdateCaption();
  if (editor_) editor_->CommandsSet();
  WindowFront::SetEnabled(Ctl::ReadyBtn, ControlTestAllowed());
}

void TStudioForm::UpdateReadyBtnLater() {
  QTimer::singleShot(0, this, [this] {
    if (!closed_) WindowFront::SetEnabled(Ctl::ReadyBtn, ControlTestAllowed());
  });
}

// ---- installing a task ---------------------------------------------------------------------

bool TStudioForm::MayEndRun() {
  if (!HasTask() || (!Running && !InProc)) return true;
  return AskYesNo(this, QStringLiteral("Схема ещё исполняется. Прервать исполнение и открыть "
                                       "другую задачу?"));
}

void TStudioForm::TakeTask(Task task, const QString& file) {
  task_ = std::move(task);
  file_ = file;
  InstallScheme();
}

void TStudioForm::InstallScheme() {
  SetFrontend(engineFront_);
  // The run ends and the working files of the task installed so far go; the engine then
  // starts from a fresh state and the commands as the window built them, so that a topic never
  // inherits what the previous one hid.
  if (HasTask()) ::FormClose();
  folder_.Empty();
  ResetAllData();
  Commands().RestoreLooks(builtLooks_);
  example_ = std::make_unique<ExampleData>(ExampleFromTask(task_, "skhemy", 0));
  client_->CreatePictures(0);
  ::FormActivate(*example_);
  client_->SetSchemeX(CentredSchemeX(client_->BaseViewWidth()));
  menus_.Save->setEnabled(true);
  menus_.SaveAs->setEnabled(true);
  handouts_->SetAvailable(true);
  editor_->TaskInstalled();
  emit taskInstalled();
}

// ---- opening -------------------------------------------------------------------------------

bool TStudioForm::OpenFile(const QString& path) {
  const std::string full = folder_.Resolve(LocalPath(path));
  Task task;
  TaskError error;
  if (!LoadAnyTaskFile(full, task, error)) {
    ShowStudioError(this, QStringLiteral("Задача не открыта.\n") +
                              FromUtf8(TaskErrorText(error, TaskLang::Russian)));
    return false;
  }
  if (!MayEndRun() || !editor_->MayDiscard()) return false;
  const QString absolute = AbsolutePath(full);
  TakeTask(std::move(task), absolute);
  recent_.Add(absolute);
  UpdateRecentItems();
  return true;
}

bool TStudioForm::OpenExample(const ExampleEntry& entry) {
  Task task;
  TaskError error;
  if (!entry.Load(task, error)) {
    ShowStudioError(this, QStringLiteral("Пример не открыт.\n") +
                              FromUtf8(TaskErrorText(error, TaskLang::Russian)));
    return false;
  }
  if (!MayEndRun() || !editor_->MayDiscard()) return false;
  TakeTask(std::move(task), QString());
  return true;
}

void TStudioForm::OpenChosenFile() {
  const QString start = file_.isEmpty() ? QString::fromLocal8Bit(folder_.StartDir().c_str())
                                        : QFileInfo(file_).absolutePath();
  const QString path = AskOpenPath(start);
  if (!path.isEmpty()) OpenFile(path);
}

QString TStudioForm::AskOpenPath(const QString& folder) {
  return QFileDialog::getOpenFileName(this, QStringLiteral("Открыть задачу"), folder,
                                      kOpenFilter);
}

QString TStudioForm::AskSavePath(const QString& suggested) {
  return QFileDialog::getSaveFileName(this, QStringLiteral("Сохранить задачу"), suggested,
                                      kSaveFilter);
}

void TStudioForm::OpenRecent(const QString& path) {
  if (!QFileInfo(path).isFile()) {
    recent_.Remove(path);
    UpdateRecentItems();
    ShowStudioError(this, QStringLiteral("Файл «%1» не найден.\nОн убран из списка последних "
                                         "файлов.").arg(path));
    return;
  }
  OpenFile(path);
}

void TStudioForm::UpdateRecentItems() {
  ShowRecentItems(menus_, recent_.Files(), [this](const QString& path) {
    // The menu is rebuilt by opening: the item's own call must return first.
    QTimer::singleShot(0, this, [this, path] { OpenRecent(path); });
  });
}

void TStudioForm::dragEnterEvent(QDragEnterEvent* event) {
  const QMimeData* data = event->mimeData();
  if (data->hasUrls() && data->urls().size() == 1 && data->urls().front().isLocalFile())
    event->acceptProposedAction();
}

void TStudioForm::dropEvent(QDropEvent* event) {
  const QList<QUrl> urls = event->mimeData()->urls();
  if (urls.size() != 1 || !urls.front().isLocalFile()) return;
  event->acceptProposedAction();
  const QString path = urls.front().toLocalFile();
  // The drop ends before any question or message is shown.
  QTimer::singleShot(0, this, [this, path] { OpenFile(path); });
}

// ---- saving --------------------------------------------------------------------------------

bool TStudioForm::Save() {
  if (!HasTask()) return false;
  if (file_.isEmpty()) return SaveAs();
  return SaveTo(file_);
}

bool TStudioForm::SaveAs() {
  if (!HasTask()) return false;
  QString suggested = file_;
  if (suggested.isEmpty()) {
    const QString title = FromUtf8(ToUtf8(task_.Title)).trimmed();
    suggested = QString::fromLocal8Bit(folder_.StartDir().c_str()) + QLatin1Char('/') +
                (title.isEmpty() ? QStringLiteral("задача") : title) + QStringLiteral(".skh");
  }
  QString path = AskSavePath(suggested);
  if (path.isEmpty()) return false;
  if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".skh");
  return SaveTo(path);
}

bool TStudioForm::SaveTo(const QString& path) {
  const std::string full = folder_.Resolve(LocalPath(path));
  TaskError error;
  if (!WriteTaskFile(full, task_, error)) {
    ShowStudioError(this, FromUtf8(TaskErrorText(error, TaskLang::Russian)));
    return false;
  }
  file_ = AbsolutePath(full);
  editor_->Saved();
  recent_.Add(file_);
  UpdateRecentItems();
  return true;
}

// ---- places for what comes next ------------------------------------------------------------

void TStudioForm::ReadyBtnClick() {
  if (!ControlTestAllowed()) return;
  ControlTestOptions o;
  o.MaxSteps = std::max(1LL, settings_.value(QStringLiteral("controlTest/maxSteps"),
                                             kDefaultTestSteps).toLongLong());
  o.TimeLimit = std::chrono::seconds(std::max(
      1, settings_.value(QStringLiteral("controlTest/seconds"), kDefaultTestSeconds).toInt()));
  // The tests run without events: nothing of the window may reach the engine meanwhile, and
  // each test is bounded in steps and time.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const std::vector<TestResult> results = RunControlTests(task_, SchemeOfTask(task_), o);
  QApplication::restoreOverrideCursor();
  TControlTestForm form(MakeControlTestContent(results, !task_.Controls.empty()), this);
  form.RunModal();
}
