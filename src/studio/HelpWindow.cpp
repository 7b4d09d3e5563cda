/*
 * Implements the help window: a contents tree beside a text browser that shows one HTML document.
 * HelpBrowser renders every help picture once at construction and serves them through loadResource
 * whenever the document asks for a "picture:NAME" image. HelpWindow loads the text first, then
 * walks the document's h2/h3 blocks to build the tree and the headings_ list in document order.
 * Clicks in the tree scroll the text through GoToSection, and scrolling the text reselects the
 * tree item through FollowScroll. The navigating_ flag keeps these two from fighting each other.
 */
#include "studio/HelpWindow.h"

#include <QFile>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QSplitter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTreeWidget>
#include <algorithm>

#include "draw/Canvas.h"
#include "platform/Platform.h"
#include "studio/HelpPictures.h"
#include "views/ViewKit.h"
#include "window/ToolPictures.h"

namespace {

constexpr int kContentsWidth = 270;
constexpr int kMinPointSize = 8, kMaxPointSize = 36;
// The anchor name of a section is kept on its tree item under this role. ContentsClicked reads it
// back from there.
constexpr int kAnchorRole = Qt::UserRole;

// The colours of the program's texts, as CSS.
QString Css(uint32_t bbggrr) { return TkColor(bbggrr).name(); }

// The colours are given as bbggrr values and turned into CSS names through TkColor. %1 colours h2,
// code and pre alike, and %3 is the resolved monospace family.
QString StyleSheet() {
  const QString mono = QString::fromStdString(ResolveFontFamily("Courier New"));
  return QStringLiteral(
             "h2 { color: %1; margin-top: 18px; }"
             "h3 { color: %2; margin-top: 14px; }"
             "code { font-family: '%3'; color: %1; }"
             "pre { font-family: '%3'; color: %1; margin-left: 16px; }"
             "th { background-color: %4; }"
             "table { border-color: #A0A0A0; border-style: solid; border-collapse: collapse; }")
      .arg(Css(0x000080), Css(0x005050), mono, Css(0xDDFFFF));
}

}  // namespace

// ---- the text side -------------------------------------------------------------------------

HelpBrowser::HelpBrowser(QWidget* parent) : QTextBrowser(parent) {
  // Every picture is drawn here, before any text is set. This way the first layout of the document
  // already finds each image in pictures_.
  for (const HelpPicture& p : HelpPictures())
    pictures_.insert(HelpPictureAddress(p.Name), RenderHelpPicture(p));
  pictures_.insert(HelpPictureAddress("marked"), RenderMarkedHelpPicture());
}

QImage HelpBrowser::Picture(const QUrl& address) const {
  return pictures_.value(address.toString());
}

QVariant HelpBrowser::loadResource(int type, const QUrl& name) {
  // Only image requests whose address is a known picture are answered from the map. Every other
  // resource, and any unknown picture name, goes to QTextBrowser's own loading.
  if (type == QTextDocument::ImageResource && pictures_.contains(name.toString()))
    return pictures_.value(name.toString());
  return QTextBrowser::loadResource(type, name);
}

// ---- the window ----------------------------------------------------------------------------

HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("HelpWindow"));
  setWindowTitle(Q(W("Справка")));
  setWindowIcon(WindowPicture());

  auto* splitter = new QSplitter(Qt::Horizontal, this);
  splitter->setObjectName(QStringLiteral("HelpSplitter"));
  splitter->setChildrenCollapsible(false);

  contents_ = new QTreeWidget(splitter);
  contents_->setObjectName(QStringLiteral("HelpContents"));
  contents_->setHeaderHidden(true);
  contents_->setColumnCount(1);
  contents_->setRootIsDecorated(true);
  contents_->setFont(TkFont("Times New Roman", 15, false));
  contents_->setMinimumWidth(200);

  browser_ = new HelpBrowser(splitter);
  browser_->setObjectName(QStringLiteral("HelpText"));
  browser_->setOpenLinks(true);
  browser_->setOpenExternalLinks(false);
  QFont text(QString::fromStdString(ResolveFontFamily("Times New Roman")));
  // The same font is set on the widget and as the document default. ZoomIn and ZoomOut read the
  // widget's font, and ZoomReset restores it to basePointSize_.
  text.setPointSize(basePointSize_);
  browser_->setFont(text);
  browser_->document()->setDefaultFont(text);
  browser_->document()->setDefaultStyleSheet(StyleSheet());

  splitter->addWidget(contents_);
  splitter->addWidget(browser_);
  splitter->setStretchFactor(0, 0);
  splitter->setStretchFactor(1, 1);
  // The contents pane keeps its width when the window is resized, because its stretch factor is 0.
  // The text takes all the extra space.
  splitter->setSizes({kContentsWidth, 730});

  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->addWidget(splitter);

  // The text must be loaded before BuildContents, which reads its headings from the laid-out
  // document.
  LoadText();
  BuildContents();

  // Both a click and an activation (for example Enter on the keyboard) go to the same section.
  connect(contents_, &QTreeWidget::itemClicked, this,
          [this](QTreeWidgetItem* item) { ContentsClicked(item); });
  connect(contents_, &QTreeWidget::itemActivated, this,
          [this](QTreeWidgetItem* item) { ContentsClicked(item); });
  connect(browser_->verticalScrollBar(), &QScrollBar::valueChanged, this,
          [this] { FollowScroll(); });

  auto shortcut = [this](const QKeySequence& keys, void (HelpWindow::*action)()) {
    auto* s = new QShortcut(keys, this);
    s->setContext(Qt::WindowShortcut);
    connect(s, &QShortcut::activated, this, action);
  };
  shortcut(QKeySequence::ZoomIn, &HelpWindow::ZoomIn);
  // A second key combination for the same ZoomIn action, next to the standard one.
  shortcut(QKeySequence(Qt::CTRL | Qt::Key_Equal), &HelpWindow::ZoomIn);
  shortcut(QKeySequence::ZoomOut, &HelpWindow::ZoomOut);
  shortcut(QKeySequence(Qt::CTRL | Qt::Key_0), &HelpWindow::ZoomReset);

  // A comfortable reading size that fits the screen.
  const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
  const QRect avail = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
  // For example, on an available area of 1366 x 728 the window becomes min(1000, 1229) = 1000 wide
  // and min(760, 655) = 655 high. It is then centred in that area.
  resize(std::min(1000, avail.width() * 9 / 10), std::min(760, avail.height() * 9 / 10));
  move(avail.x() + (avail.width() - width()) / 2, avail.y() + (avail.height() - height()) / 2);
}

void HelpWindow::LoadText() {
  QFile file(QStringLiteral(":/studio/help.html"));
  QString html;
  // When the resource cannot be opened, the browser gets an empty text and the contents stay
  // empty.
  if (file.open(QIODevice::ReadOnly)) html = QString::fromUtf8(file.readAll());
  browser_->setHtml(html);
}

void HelpWindow::BuildContents() {
  contents_->clear();
  headings_.clear();
  QTreeWidgetItem* section = nullptr;
  const QFont sectionFont = TkFont("Times New Roman", 15, true);
  // The blocks are walked in document order, so headings_ ends up sorted by Position. HeadingAtTop
  // depends on that order.
  for (QTextBlock b = browser_->document()->begin(); b.isValid(); b = b.next()) {
    const int level = b.blockFormat().headingLevel();
    if (level != 2 && level != 3) continue;
    QString anchor;
    // The first anchor name found in any fragment of the heading becomes its anchor. Headings
    // without one are left out of the contents altogether.
    for (auto it = b.begin(); !it.atEnd() && anchor.isEmpty(); ++it) {
      const QStringList names = it.fragment().charFormat().anchorNames();
      if (!names.isEmpty()) anchor = names.first();
    }
    if (anchor.isEmpty()) continue;
    QTreeWidgetItem* item = nullptr;
    // An h3 that comes before any h2 becomes a top-level item. Every later h3 hangs under the
    // latest h2.
    if (level == 2 || !section) {
      item = new QTreeWidgetItem(contents_);
      item->setFont(0, sectionFont);
      section = item;
    } else {
      item = new QTreeWidgetItem(section);
    }
    item->setText(0, b.text().trimmed());
    item->setData(0, kAnchorRole, anchor);
    item->setToolTip(0, b.text().trimmed());
    headings_.push_back({anchor, b.position(), item});
  }
}

bool HelpWindow::GoToSection(const QString& anchor) {
  const auto it = std::find_if(headings_.begin(), headings_.end(),
                               [&](const Heading& h) { return h.Anchor == anchor; });
  if (it == headings_.end()) return false;
  // The flag makes FollowScroll ignore the scroll signals that scrollToAnchor fires. Without it, a
  // section near the end, which cannot reach the top of the view, would have its selection
  // replaced by an earlier heading.
  navigating_ = true;
  browser_->scrollToAnchor(anchor);
  navigating_ = false;
  contents_->setCurrentItem(it->Item);
  contents_->scrollToItem(it->Item);
  return true;
}

void HelpWindow::ContentsClicked(QTreeWidgetItem* item) {
  if (item) GoToSection(item->data(0, kAnchorRole).toString());
}

const HelpWindow::Heading* HelpWindow::HeadingAtTop() const {
  if (headings_.empty()) return nullptr;
  const QScrollBar* bar = browser_->verticalScrollBar();
  // The position of the text at the top of the view; at the end of the text, the last heading
  // in view counts, since the text cannot scroll it further up.
  const bool atEnd = bar->value() >= bar->maximum() && bar->maximum() > 0;
  // The probe point lies 4 pixels inside the view: at its top edge normally, and at its bottom
  // edge when the scroll bar is at its maximum.
  const QPoint probe(4, atEnd ? browser_->viewport()->height() - 4 : 4);
  const int top = browser_->cursorForPosition(probe).position();
  const Heading* found = &headings_.front();
  for (const Heading& h : headings_) {
    // This finds the last heading at or before the text at the probe. For example, with headings
    // at 0, 500 and 1200 and a probe position of 800, it finds the heading at 500. When the probe
    // lies before every heading, the first heading is kept.
    if (h.Position <= top) found = &h;
  }
  return found;
}

QString HelpWindow::CurrentSection() const {
  const Heading* h = HeadingAtTop();
  return h ? h->Anchor : QString();
}

void HelpWindow::FollowScroll() {
  if (navigating_) return;
  const Heading* h = HeadingAtTop();
  if (!h || contents_->currentItem() == h->Item) return;
  // The contents' signals are blocked while the item is selected from code, so that selecting it
  // triggers nothing of its own.
  const QSignalBlocker block(contents_);
  contents_->setCurrentItem(h->Item);
  contents_->scrollToItem(h->Item);
}

void HelpWindow::ZoomIn() {
  // The limit is checked before the step, so the size stops at the first step that reaches 36 (or
  // 8 when zooming out).
  if (browser_->font().pointSize() < kMaxPointSize) browser_->zoomIn(1);
}

void HelpWindow::ZoomOut() {
  if (browser_->font().pointSize() > kMinPointSize) browser_->zoomOut(1);
}

void HelpWindow::ZoomReset() {
  QFont f = browser_->font();
  f.setPointSize(basePointSize_);
  browser_->setFont(f);
}

HelpWindow* ShowHelpWindow(QWidget* parent, const QString& section) {
  // The window made without a parent is remembered here. QPointer turns null if that window is
  // deleted, and a new one is then made.
  static QPointer<HelpWindow> withoutParent;
  // A window with a parent is found among the parent's direct children, since HelpWindow is made
  // as a child of its parent.
  HelpWindow* w = parent ? parent->findChild<HelpWindow*>(QString(), Qt::FindDirectChildrenOnly)
                         : withoutParent.data();
  if (!w) {
    w = new HelpWindow(parent);
    if (!parent) withoutParent = w;
  }
  // The text is laid out for the window's width once it is shown; only then does a section
  // scroll to its place.
  w->show();
  w->raise();
  w->activateWindow();
  if (!section.isEmpty()) w->GoToSection(section);
  return w;
}
