// What the modal windows of a run share: toolkit-style fonts and colours, the lowered panel,
// the base of every modal window (fixed size, centred on the screen, OK button, focus and mouse
// pointer on OK at activation), the error message box, and a hook through which tests answer
// the windows.
#pragma once

#include <QColor>
#include <QDialog>
#include <QFont>
#include <QFrame>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// ---- texts, fonts and colours --------------------------------------------------------------

// A Windows-1251 text for Qt.
QString Q(const std::string& cp1251);
// A Qt text back to Windows-1251 (characters without a Windows-1251 byte become "?").
std::string FromQ(const QString& text);

// A font asked for by its Windows name ("Times New Roman", "Arial", "Symbol") with a character
// height in pixels, drawn unhinted and without kerning so that its widths are those of the font.
QFont TkFont(const std::string& name, int pixelHeight, bool bold, bool underline = false);
// The same with a size in points, as a 96 dpi screen shows it (10 points are 13 pixels).
int PointsToPixels(int points);
QFont TkFontPt(const std::string& name, int points, bool bold, bool underline = false);

// A $BBGGRR colour.
QColor TkColor(uint32_t bbggrr);

// The colour of the window toolkit's tool tips ("info" background), used by the rich-text fields;
// pale yellow when the platform's tool tips are dark.
QColor InfoTipColor();

// A panel with a lowered single-line frame (one pixel at 100 %), filled with a colour.
QFrame* MakeLoweredPanel(QWidget* parent, uint32_t bbggrr, double zoom = 1.0);

// ---- zoom ----------------------------------------------------------------------------------

// The zoom a modal window is asked to show at (the studio's, for a projector): the window and
// everything in it `Percent` per cent as large - sizes, places, fonts, lines - and laid out by
// the rules of 100 %. A window that would not fit its screen at that zoom takes the largest of
// `Steps` below it at which it fits, and 100 % when none does. The demonstrations ask for none.
struct ModalZoom {
  int Percent = 100;
  std::vector<int> Steps;  // per cent, ascending
};

// A length in pixels at 100 % at a zoom (1 = 100 %), rounded; a rectangle's place and size each
// so.
int Zoomed(int pixels, double zoom);
QSize Zoomed(QSize size, double zoom);
QRect Zoomed(const QRect& rect, double zoom);

// The zoom (1 = 100 %) a window of outer size `outer` at 100 % takes for `asked`: the largest
// asked for at which its client area (`outer` less `frameExtra`) at the zoom, with the frame
// around it, fits in `room`.
double FittingZoom(const ModalZoom& asked, QSize outer, QSize frameExtra, QSize room);

// ---- outer sizes ---------------------------------------------------------------------------

// The sizes given to the windows (the main window's W x H, the 340 x 130 of the value entry, ...)
// are outer sizes: frame and title bar included, and the window is centred with them. The frame
// is the window manager's and is known only once a window is on the screen; until then the frame
// of the last window shown stands in for it (none before the first: the client area then takes
// the whole size).

// The width and height that frame and title bar of the last window shown took.
QSize LastFrameExtra();
// The client size of a window of outer size `outer` whose frame takes `frameExtra`; never
// smaller than `minimumClient`, so that a large title bar cannot cut the window's controls.
QSize ClientSizeFor(QSize outer, QSize frameExtra, QSize minimumClient);
// Gives a top-level window the client size for `outer` and centres its frame on its screen.
// frameKnown: the window is on the screen and its own frame counts (it is remembered for the
// windows that follow); otherwise the last window's frame stands in. At a zoom the client size
// for `outer` is zoomed (the frame stays the window manager's), then held to `minimumClient`.
void FitToOuterSize(QWidget& window, QSize outer, QSize minimumClient, bool frameKnown,
                    double zoom = 1.0);
// Calls `then` once, when the window has first been exposed on the screen (its frame is then
// known), or after a short while when no expose comes. Call it from the window's show event.
void WhenOnScreen(QWidget& window, std::function<void()> then);

// ---- modal windows -------------------------------------------------------------------------

// Called with each modal window of ours (and each message box) once it has been shown and
// activated; a test answers it from here (typically by clicking its OK button). Null: the
// windows wait for the user.
using ModalHook = std::function<void(QDialog& window)>;
void SetModalHook(ModalHook hook);
const ModalHook& CurrentModalHook();

// The base of the modal windows: a window of fixed outer size centred on the screen, with an OK
// button that closes it. Escape does not close it: OK does (and the close box, where there is
// one); Enter and Space press OK unless the control that has the focus uses them. At activation, once the window is on the screen with its frame, the window is fitted to
// its outer size, the subclass lays itself out (Activate), then the focus goes to OK and the
// mouse pointer is moved onto it (unless the subclass said not to), then the modal hook, if any,
// is called. Asked for a zoom, the window takes the zoom at which it fits its screen when its
// size is set, and its subclass makes its controls at that zoom (Z).
class TkDialog : public QDialog {
  Q_OBJECT
public:
  TkDialog(QWidget* owner, const QString& objectName, bool closeBox, ModalZoom zoom = {});

  QPushButton* OkButton() const { return ok_; }
  // Whether the activation moved the focus and the pointer onto OK.
  bool PointerMoved() const { return pointerMoved_; }
  // The screen point the pointer was moved to.
  QPoint PointerTarget() const { return pointerTarget_; }

  // Shows the window modally; returns when it is closed and its owner has the keyboard back.
  void RunModal();

  // The outer size the window was given, at 100 %.
  QSize OuterSize() const { return outer_; }
  // The zoom the window is shown at (1 = 100 %).
  double Zoom() const { return zoom_; }

protected:
  // Sets the outer size at 100 % (frame included), takes the zoom at which the window fits its
  // screen, and centres the window on the screen. Called before the controls are made.
  void SetWindowSize(int width, int height);
  // A length or a rectangle of the layout at 100 %, at the window's zoom.
  int Z(int pixels) const { return Zoomed(pixels, zoom_); }
  QRect Z(const QRect& rect) const { return Zoomed(rect, zoom_); }
  // Called once at the first showing, before the pointer is moved; false keeps the focus and the
  // pointer where they are.
  virtual bool Activate() { return true; }
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

  QPushButton* ok_ = nullptr;

private:
  void Activated();
  ModalZoom asked_;
  double zoom_ = 1.0;
  QSize outer_;
  bool activated_ = false;
  bool pointerMoved_ = false;
  QPoint pointerTarget_;
};

// While it lives, a modal window owned by `owner` is open; at its end the window of `owner` is
// activated again and takes the keyboard back, to the control that had it. A window manager
// activates the owner of a closed window by itself; without one (a bare X server) the keyboard
// would go to nobody, and the main window's keys would do nothing until a click.
class KeyboardReturn {
public:
  explicit KeyboardReturn(QWidget* owner);
  ~KeyboardReturn();
  KeyboardReturn(const KeyboardReturn&) = delete;
  KeyboardReturn& operator=(const KeyboardReturn&) = delete;

private:
  QPointer<QWidget> window_;
};

// A modal window must not be minimised: the program would stay unreachable behind it (some
// window managers offer the button whatever the window asks for, and minimise the owner with
// it). While `window` lives, a minimising of it or of a window that owns it is undone at once:
// the owners and the window come back, the window on top and active.
void KeepFromMinimising(QWidget& window);

// The point the pointer goes to for an OK button: (window left + button left + 40, window top +
// button top + 32) with the window's outer corner; when the window has no frame to account for
// (no title bar), the point is moved onto the button.
QPoint OkPointerPoint(const QWidget& window, const QPushButton& button);

// The OK button of the modal windows: caption "OK", "Times New Roman" 13 pixels bold, 75 x 25
// (at 100 %).
QPushButton* MakeOkButton(QWidget* parent, const char* objectName = "OkBtn", double zoom = 1.0);

// ---- message boxes -------------------------------------------------------------------------

// An error message box with the error icon and one OK button; "\r" in the Windows-1251 text
// starts a new line. Returns when OK has been pressed.
void ShowErrorBox(const std::string& text, QWidget* owner = nullptr);
// Makes ShowErrorBox the platform's message box (ShowError).
void InstallErrorBox();
