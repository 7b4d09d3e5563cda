#include "window/HelpForm.h"

#include <QCloseEvent>
#include <QMenuBar>
#include <QTimer>

#include "demo/Engine.h"
#include "views/ViewKit.h"
#include "window/DemoMenu.h"
#include "window/MainPlace.h"

// ---- creation ------------------------------------------------------------------------------

THelpFormBS::THelpFormBS(const ExampleData& example, QSize screenSize, QWidget* parent)
    : QMainWindow(parent), WindowFront(this), example_(example), screen_(screenSize) {
  setObjectName(QStringLiteral("THelpFormBS"));
  SetFrontend(this);
  FormCreate();
}

THelpFormBS::~THelpFormBS() {
  // A window destroyed without being closed (the program ending otherwise) still deletes the
  // working files.
  FormClose();
  if (CurrentFrontend() == this) SetFrontend(nullptr);
}

void THelpFormBS::FormCreate() {
  // W x H is the window's outer size; the client area is what the frame leaves (known once the
  // window is on the screen).
  QMenuBar* bar = PrepareMainWindow(*this);
  const MainPlace place = PlaceMainWindow(*this, screen_);
  screen_ = place.Screen;
  margin_ = place.Margin;
  outer_ = place.Outer;

  procMenu_ = AddRunMenus(bar, Commands(), this);
  AddHelpItem(bar, Commands());
  AddReturnItem(bar, Commands(), this);

  client_ = new TMainClient(this, outer_, Commands());
  setCentralWidget(client_);
  AttachClient(client_);
}

// ---- start and close -----------------------------------------------------------------------

void THelpFormBS::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (!shown_) {
    shown_ = true;
    FitWhenOnScreen(*this, outer_, [this] { return closed_; }, [this] { onScreen_ = true; });
  }
  if (activated_) return;
  // The example is installed once the window is on the screen; the modal windows of a step
  // return to it without a second activation.
  QTimer::singleShot(0, this, [this] { FormActivate(); });
}

void THelpFormBS::FormActivate() {
  if (activated_ || closed_) return;
  activated_ = true;
  SetFrontend(this);
  client_->CreatePictures((client_->PanelL()->width() - example_.SchemeOffset) / 2);
  ::FormActivate(example_);
  emit activated();
}

void THelpFormBS::closeEvent(QCloseEvent* event) {
  FormClose();
  event->accept();
  QMainWindow::closeEvent(event);
}

void THelpFormBS::FormClose() {
  if (closed_) return;
  closed_ = true;
  client_->ReleasePictures();
  if (activated_) ::FormClose();
}

void THelpFormBS::StepStarted(int row, int col) { emit stepStarted(row, col); }
