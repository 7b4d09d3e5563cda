#include "studio/StudioForm.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFile>
#include <QFileInfo>
#include <QMenuBar>
#include <QMimeData>
#include <QTimer>
#include <algorithm>

#include "demo/Engine.h"
#include "draw/Canvas.h"
#include "draw/Marks.h"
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
#include "studio/LearnerDialog.h"
#include "studio/NewTaskDialog.h"
#include "studio/RunResult.h"
#include "studio/SchemeBackup.h"
#include "studio/Spelling.h"
#include "studio/SchemeMarks.h"
#include "studio/StudioAccess.h"
#include "studio/StatusNote.h"
#include "studio/StudioMessages.h"
#include "studio/TaskPropertiesDialog.h"
#include "task/TaskExample.h"
#include "task/TaskImport.h"
#include "task/TopicRules.h"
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
const QString kProcedureSaveFilter = QStringLiteral("Схемы (*.txt *.sch)");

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
  InstallStudioAccessibility();
  FormCreate();
  NameStudioParts(*this);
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
  AddViewMenu(bar, menus_);
  AddStudioHelpMenu(bar, menus_);
  AddReturnItem(bar, Commands(), this);

  // Nothing to save until a task is installed.
  for (QAction* a : {menus_.Save, menus_.SaveAs, menus_.SaveExercise, menus_.Properties})
    a->setEnabled(false);
  connect(menus_.Open, &QAction::triggered, this, [this] { OpenChosenFile(); });
  connect(menus_.Save, &QAction::triggered, this, [this] { Save(); });
  connect(menus_.SaveAs, &QAction::triggered, this, [this] { SaveAs(); });
  connect(menus_.SaveExercise, &QAction::triggered, this, [this] { SaveAsExercise(); });
  connect(menus_.NewTask, &QAction::triggered, this, [this] {
    const int topic = AskNewTaskTopic(this, HasTask() ? task_.Topic : 1);
    if (topic > 0) NewTask(topic);
  });
  connect(menus_.Properties, &QAction::triggered, this, [this] { EditProperties(); });
  connect(menus_.Learner, &QAction::triggered, this, [this] { ChangeLearner(); });
  connect(menus_.File, &QMenu::aboutToShow, this, [this] {
    UpdateRecentItems();
    // A task's properties are not changed under a run.
    menus_.Properties->setEnabled(HasTask() && !Running && !InProc);
  });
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
       [this](const QString& text) { ShowStudioError(this, text); },
       [this] {
         const QString learner = FromUtf8(ToUtf8(task_.Learner)).trimmed();
         return learner.isEmpty() ? Learner() : learner;
       }});
  // The look of a class set is the teacher's choice, kept from one session to the next.
  for (const auto& [action, key] :
       {std::pair{handouts_->NameLineAction(), QStringLiteral("handout/nameLine")},
        std::pair{handouts_->NoBackgroundAction(), QStringLiteral("handout/noBackground")}}) {
    action->setChecked(settings_.value(key, false).toBool());
    connect(action, &QAction::toggled, this,
            [this, key](bool on) { settings_.setValue(key, on); });
  }
  builtLooks_ = Commands().SaveLooks();
  SchemeEditor::Hooks hooks;
  hooks.CurrentTask = [this]() -> Task& { return task_; };
  hooks.Ask = [this](const QString& q) { return AskYesNo(this, q); };
  hooks.AskSave = [this](const QString& q) { return AskSaveChanges(this, q); };
  hooks.Error = [this](const QString& e) { ShowStudioError(this, e); };
  hooks.Save = [this] { return Save(); };
  hooks.Changed = [this] { UpdateReadyBtnLater(); };
  hooks.Reinstall = [this] { InstallScheme(); };
  // The procedure files: chosen in the file windows, relative paths against the start folder.
  auto resolved = [this](const QString& p) {
    return p.isEmpty() ? p : QString::fromLocal8Bit(folder_.Resolve(LocalPath(p)).c_str());
  };
  const QString start = QString::fromLocal8Bit(folder_.StartDir().c_str());
  hooks.AskProcedureFile = [this, resolved, start] {
    return resolved(AskOpenPath(QStringLiteral("Процедура из файла"), start, kOpenFilter));
  };
  hooks.AskProcedureSavePath = [this, resolved, start](const QString& name) {
    return resolved(AskSavePath(QStringLiteral("Сохранить процедуру"),
                                start + QLatin1Char('/') + name, kProcedureSaveFilter));
  };
  editor_ = new SchemeEditor(*this, *client_, Commands(), std::move(hooks));
  connect(&editor_->History(), &QUndoStack::cleanChanged, this, [this] { UpdateCaption(); });
  connect(&editor_->History(), &QUndoStack::indexChanged, this, [this] { UpdateCaption(); });
  // The edits kept in a backup until they are saved or discarded (SchemeBackup.h).
  backup_ = new SchemeBackup([this]() -> const Task& { return task_; }, this);
  connect(&editor_->History(), &QUndoStack::indexChanged, this, [this] {
    if (!editor_->Modified()) return backup_->Remove();
    backup_->SetTaskFile(file_);
    backup_->Changed();
  });
  connect(&editor_->History(), &QUndoStack::cleanChanged, this, [this](bool clean) {
    if (clean) backup_->Remove();
  });
  note_ = new StatusNote(client_->HelpREdit());
  // Whether a block button stays down is the teacher's habit, kept between sessions.
  editor_->KeepButtonDownAction()->setChecked(
      settings_.value(QStringLiteral("edit/keepButtonDown"), false).toBool());
  connect(editor_->KeepButtonDownAction(), &QAction::toggled, this,
          [this](bool on) { settings_.setValue(QStringLiteral("edit/keepButtonDown"), on); });

  // A new run forgets the values typed into the last one; after each command (connected after
  // the engine's) the caption says whether a call runs.
  connect(Action(Ctl::RunBtn), &QAction::triggered, this, [this] { entered_.clear(); });
  for (Ctl c : {Ctl::RunBtn, Ctl::NextBlBtn, Ctl::ToEndBtn, Ctl::AbortBtn})
    connect(Action(c), &QAction::triggered, this, [this] { UpdateCaption(); });

  marks_ = new SchemeMarks(*client_);
  connect(menus_.HighContrast, &QAction::toggled, this, [this](bool on) { SetHighContrast(on); });
  menus_.HighContrast->setChecked(settings_.value(QStringLiteral("view/highContrast"), false).toBool());
}

void TStudioForm::SetHighContrast(bool on) {
  if (menus_.HighContrast->isChecked() != on) {
    menus_.HighContrast->setChecked(on);  // comes back here through toggled
    return;
  }
  settings_.setValue(QStringLiteral("view/highContrast"), on);
  marks_->SetHighContrast(on);
  editor_->SetHighContrast(on);
  client_->SetTraceColours(on ? TMainClient::ColourMap(HighTraceColour) : TMainClient::ColourMap());
}

bool TStudioForm::HighContrast() const { return menus_.HighContrast->isChecked(); }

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
  OfferBackup();
  emit activated();
}

void TStudioForm::OfferBackup() {
  const std::vector<SchemeBackup::Left> left = SchemeBackup::Abandoned();
  if (left.empty()) return;
  const SchemeBackup::Left& l = left.front();  // the newest; an older one comes next time
  const QString title = FromUtf8(ToUtf8(l.Data.Title)).trimmed();
  const QString name = !l.TaskFile.isEmpty() ? QFileInfo(l.TaskFile).fileName()
                       : !title.isEmpty()    ? QStringLiteral("«%1»").arg(title)
                                             : QStringLiteral("новая задача");
  if (!AskRestoreBackup(this, QStringLiteral("Программа закрылась, не сохранив изменения "
                                             "схемы (%1, %2). Восстановить их?")
                                  .arg(name, l.When))) {
    QFile::remove(l.Path);
    return;
  }
  if (!MayEndRun() || !editor_->MayDiscard()) return;  // kept for the next start
  TakeTask(l.Data, l.TaskFile);
  QFile::remove(l.Path);
  // Restored, not saved: the caption shows "*", the question comes before the task goes, and
  // this studio's own backup takes over.
  editor_->PushTaskChange(QStringLiteral("восстановление схемы"), [] {}, [] {});
}

void TStudioForm::ShowNoTask() {
  topicCaption_ = W("  Схемы алгоритмов");
  UpdateCaption();
  for (int k = 0; k < static_cast<int>(Ctl::Count_); ++k)
    if (static_cast<Ctl>(k) != Ctl::ReturnOpt) Commands().SetEnabled(static_cast<Ctl>(k), false);
  client_->ProblREdit()->setPlainText(
      QStringLiteral("Чтобы открыть задачу, выберите в меню «Файл» пункт «Открыть…» "
                     "или «Примеры»."));
  client_->HelpREdit()->clear();
}

void TStudioForm::closeEvent(QCloseEvent* event) {
  if (!closed_ && !editor_->MayDiscard()) {
    event->ignore();
    return;
  }
  // Saved or discarded by the learner's answer: no backup is left. A studio ended by a signal
  // keeps it (FormClose), and the next one offers it.
  backup_->Remove();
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
  const QString before = client_ ? client_->HelpREdit()->toPlainText() : QString();
  if (HasTask() && !Running && !Aborted && IsClosingWords(field))
    WindowFront::ShowGuidance(RunResultGuidance(task_.Test, entered_));
  else
    WindowFront::ShowGuidance(CorrectSpelling(field));
  if (client_) AnnounceGuidance(client_->HelpREdit(), before);
}

void TStudioForm::ValueEntryClosed(bool stored, const std::string& name, long double value) {
  if (stored) entered_[name] = value;
  WindowFront::ValueEntryClosed(stored, name, value);
}

void TStudioForm::ShowProblemField(const RichText& field) {
  const std::string results = HasTask() ? ExpectedResultsText(task_.Test) : std::string();
  if (results.empty() || field.Paragraphs.empty()) {
    WindowFront::ShowProblemField(CorrectSpelling(field));
    return;
  }
  RichText shown = CorrectSpelling(field);
  TextRun run;
  run.Text = results;
  run.Font = "Times New Roman";
  run.Size = 10;
  run.Bold = true;
  run.Color = 0x000000;
  Paragraph line;
  line.Runs.push_back(run);
  shown.Paragraphs.push_back(line);
  WindowFront::ShowProblemField(shown);
}

void TStudioForm::SetWindowCaption(const std::string& caption) {
  topicCaption_ = caption;
  UpdateCaption();
}

void TStudioForm::UpdateCaption() {
  QString caption = Q(topicCaption_);
  if (HasTask()) {
    const QString title = FromUtf8(ToUtf8(task_.Title)).trimmed();
    QString name = !file_.isEmpty()    ? QFileInfo(file_).fileName()
                   : !title.isEmpty() ? QStringLiteral("«%1»").arg(title)
                                      : QStringLiteral("новая задача");
    if (editor_ && editor_->Modified()) name += QLatin1Char('*');
    caption += QStringLiteral("  —  ") + name;
    // Whose work it is: the file's learner, or the one who will save it.
    QString learner = FromUtf8(ToUtf8(task_.Learner)).trimmed();
    if (learner.isEmpty()) learner = Learner();
    if (!learner.isEmpty()) caption += QStringLiteral("  —  ") + learner;
    // While a run is inside a procedure, which call runs.
    if (const std::string call = RunningCallText(); !call.empty())
      caption += QStringLiteral("  —  ") + Q(call);
  }
  setWindowTitle(caption);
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
  fileLearner_ = FromUtf8(ToUtf8(task_.Learner)).trimmed();
  fileExercise_ = task_.IsExercise();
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
  for (QAction* a : {menus_.Save, menus_.SaveAs, menus_.SaveExercise, menus_.Properties})
    a->setEnabled(true);
  handouts_->SetAvailable(true);
  editor_->TaskInstalled();
  UpdateCaption();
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
  // A test line that does not read would fail the learner's control test for no fault of
  // theirs: the task is refused as a whole, naming each such line and why.
  // (A task without a test line, a learner's saved scheme, has nothing to read.)
  std::vector<std::string> faults;
  if (!TaskTestsRead(task, faults, Trim(task.Test).empty() ? 0 : -1)) {
    QString why = QStringLiteral("Задача не открыта.\n%1: тест не читается:")
                      .arg(QString::fromLocal8Bit(full.c_str()));
    for (const std::string& f : faults)
      why += QLatin1Char('\n') + Q(f).replace(QChar(u'\r'), QChar(u' '));
    ShowStudioError(this, why);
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
  const QString path = AskOpenPath(QStringLiteral("Открыть задачу"), start, kOpenFilter);
  if (!path.isEmpty()) OpenFile(path);
}

QString TStudioForm::AskOpenPath(const QString& title, const QString& folder,
                                 const QString& filter) {
  return QFileDialog::getOpenFileName(this, title, folder, filter);
}

QString TStudioForm::AskSavePath(const QString& title, const QString& suggested,
                                 const QString& filter) {
  return QFileDialog::getSaveFileName(this, title, suggested, filter);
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

QString TStudioForm::OwnFile() const {
  // An exercise keeps no solution, and another learner's or the teacher's task is not written
  // over: such work goes to a file of its own.
  const bool solved = fileExercise_ && !task_.Scheme.empty();
  const QString learner = Learner();
  if (file_.isEmpty() || solved || (!learner.isEmpty() && learner != fileLearner_))
    return QString();
  return file_;
}

bool TStudioForm::Save() {
  if (!HasTask()) return false;
  AskLearnerOnce();
  const QString own = OwnFile();
  if (own.isEmpty()) return SaveAs();
  return SaveTo(own);
}

bool TStudioForm::SaveAs() {
  if (!HasTask()) return false;
  AskLearnerOnce();
  QString suggested = OwnFile();
  if (suggested.isEmpty()) {
    const QString folder = file_.isEmpty() ? QString::fromLocal8Bit(folder_.StartDir().c_str())
                                           : QFileInfo(file_).absolutePath();
    suggested = folder + QLatin1Char('/') +
                LearnerFileName(Learner(), FromUtf8(ToUtf8(task_.Title)));
  }
  QString path = AskSavePath(QStringLiteral("Сохранить задачу"), suggested, kSaveFilter);
  if (path.isEmpty()) return false;
  if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".skh");
  return SaveTo(path);
}

bool TStudioForm::SaveTo(const QString& path) {
  const std::string full = folder_.Resolve(LocalPath(path));
  AskLearnerOnce();
  Task saved = task_;
  if (!Learner().isEmpty()) saved.Learner = FromQ(Learner());
  if (saved.Identity.empty()) saved.Identity = MakeTaskIdentity(saved);
  TaskError error;
  if (!WriteTaskFile(full, saved, error)) {
    ShowStudioError(this, FromUtf8(TaskErrorText(error, TaskLang::Russian)));
    return false;
  }
  task_.Learner = saved.Learner;
  task_.Identity = saved.Identity;
  file_ = AbsolutePath(full);
  fileLearner_ = FromUtf8(ToUtf8(task_.Learner)).trimmed();
  fileExercise_ = task_.IsExercise();
  editor_->Saved();
  recent_.Add(file_);
  UpdateRecentItems();
  UpdateCaption();
  SavedNote(file_);
  return true;
}

bool TStudioForm::SaveAsExercise() {
  if (!HasTask()) return false;
  if (!AskYesNo(this, QStringLiteral("Упражнение сохраняется без схемы и процедур: ученик "
                                     "начнёт с блоков «Начало» и «Конец». Сохранить?")))
    return false;
  const QString folder = file_.isEmpty() ? QString::fromLocal8Bit(folder_.StartDir().c_str())
                                         : QFileInfo(file_).absolutePath();
  QString path = AskSavePath(QStringLiteral("Сохранить как упражнение"),
                             folder + QLatin1Char('/') +
                                 LearnerFileName(QString(), FromUtf8(ToUtf8(task_.Title))),
                             kSaveFilter);
  if (path.isEmpty()) return false;
  if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".skh");
  return SaveExerciseTo(path);
}

bool TStudioForm::SaveExerciseTo(const QString& path) {
  const std::string full = folder_.Resolve(LocalPath(path));
  // The learners' copies and the teacher's task are known as one task.
  if (task_.Identity.empty()) task_.Identity = MakeTaskIdentity(task_);
  Task exercise = task_;
  exercise.Scheme.clear();
  exercise.Procedures.clear();
  exercise.Learner.clear();
  TaskError error;
  if (!WriteTaskFile(full, exercise, error)) {
    ShowStudioError(this, FromUtf8(TaskErrorText(error, TaskLang::Russian)));
    return false;
  }
  SavedNote(AbsolutePath(full));
  return true;
}

void TStudioForm::SavedNote(const QString& file) {
  note_->Show(QStringLiteral("Задача сохранена: %1").arg(QFileInfo(file).fileName()));
}

// ---- writing a task ------------------------------------------------------------------------

bool TStudioForm::NewTask(int topic) {
  if (topic < 1 || topic > 7 || !MayEndRun() || !editor_->MayDiscard()) return false;
  Task task;
  task.Topic = topic;
  task.Scheme = ExerciseSchemeLines();
  TakeTask(std::move(task), QString());
  fileExercise_ = false;
  editor_->EnterEditing();
  return true;
}

bool TStudioForm::EditProperties() {
  if (!HasTask() || Running || InProc) return false;
  const EditedTask& edited = editor_->Edited();
  const Structure* scheme =
      !edited.Schemes.empty() && edited.Schemes[0].Readable ? &edited.Schemes[0].Scheme : nullptr;
  Task result;
  if (!AskTaskProperties(this, task_, scheme, result)) return false;
  return ChangeProperties(result);
}

bool TStudioForm::ChangeProperties(const Task& edited) {
  if (!HasTask() || Running || InProc) return false;
  const std::vector<std::string> lacks = BlocksTopicLacks(task_, edited.Topic);
  if (!lacks.empty()) {
    QStringList names;
    for (const std::string& n : lacks) names << FromUtf8(n);
    ShowStudioError(this, QStringLiteral("Тема не изменена: в схеме есть блоки, которых в ней "
                                         "нет: %1.").arg(names.join(QStringLiteral(", "))));
    return false;
  }
  // Only the task's own properties: its schemes are the editor's.
  const auto properties = [](Task t, const Task& from) {
    t.Topic = from.Topic;
    t.Title = from.Title;
    t.Identity = from.Identity;
    t.Problem = from.Problem;
    t.Test = from.Test;
    t.Controls = from.Controls;
    t.Tables = from.Tables;
    return t;
  };
  const Task before = task_;
  if (properties(task_, edited) == task_) return false;
  const auto put = [this, properties](const Task& from) {
    task_ = properties(task_, from);
    editor_->Reinstall();
    UpdateCaption();
  };
  editor_->PushTaskChange(QStringLiteral("свойства задачи"), [put, before] { put(before); },
                          [put, edited] { put(edited); });
  return true;
}

// ---- the learner ---------------------------------------------------------------------------

QString TStudioForm::Learner() const { return LearnerName(settings_); }

bool TStudioForm::AskLearner(QString& name) { return AskLearnerName(this, name); }

void TStudioForm::AskLearnerOnce() {
  if (LearnerAsked(settings_)) return;
  QString name = Learner();
  // Cancelled, the question is not asked again: "Ученик…" is there to give a name later.
  if (!AskLearner(name)) name = Learner();
  SetLearnerName(settings_, name);
  UpdateCaption();
}

bool TStudioForm::ChangeLearner() {
  QString name = Learner();
  if (!AskLearner(name)) return false;
  SetLearnerName(settings_, name);
  UpdateCaption();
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
  // The task's own limits come before the settings: its author knows what its tests need.
  if (task_.MaxSteps > 0) o.MaxSteps = task_.MaxSteps;
  if (task_.Seconds > 0) o.TimeLimit = std::chrono::seconds(task_.Seconds);
  // The tests run without events: nothing of the window may reach the engine meanwhile, and
  // each test is bounded in steps and time.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const std::vector<TestResult> results = RunControlTests(task_, SchemeOfTask(task_), o);
  QApplication::restoreOverrideCursor();
  TControlTestForm form(MakeControlTestContent(results, !task_.Controls.empty(), task_.Hidden), this);
  form.RunModal();
}
