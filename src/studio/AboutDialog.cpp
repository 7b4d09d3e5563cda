/*
 * Builds the "О программе" dialog by laying out its widgets by hand at fixed pixel offsets. There
 * is a lowered coloured panel with the program picture and five labels inside it, and an OK button
 * below the panel. Label sizes come from adjustSize, so the panel and then the window are sized
 * from the measured text. ShowAboutDialog creates the form and runs it modally.
 */
#include "studio/AboutDialog.h"

#include <QFontMetrics>
#include <algorithm>

#include "platform/Platform.h"
#include "platform/Version.h"
#include "window/ToolPictures.h"

namespace {
constexpr uint32_t kPanelColor = 0xDDFFFF;  // the pale yellow of the memory views
constexpr uint32_t kNameColor = 0x000080;   // maroon
constexpr uint32_t kLineColor = 0x005050;   // the olive of the views' labels
constexpr uint32_t kTextColor = 0x000000;
constexpr int kMargin = 7;          // window edge to panel
constexpr int kPad = 16;            // panel edge to text
constexpr int kIconSide = 32;
constexpr int kLineGap = 6;

QLabel* MakeLine(QWidget* parent, const char* objectName, const QString& text, int pixels,
                 uint32_t colour) {
  // Each label is sized to its text with adjustSize before it is returned, because the constructor
  // positions everything from those widths and heights.
  auto* label = new QLabel(text, parent);
  label->setObjectName(QString::fromLatin1(objectName));
  // The font size is given in pixels and the font is bold.
  label->setFont(TkFont("Times New Roman", pixels, true));
  QPalette pal = label->palette();
  pal.setColor(QPalette::WindowText, TkColor(colour));
  label->setPalette(pal);
  label->adjustSize();
  return label;
}
}  // namespace

TAboutForm::TAboutForm(QWidget* owner) : TkDialog(owner, QStringLiteral("TAboutForm"), true) {
  setWindowTitle(Q(W("О программе")));
  QFrame* panel = MakeLoweredPanel(this, kPanelColor);
  panel->setObjectName(QStringLiteral("Panel1"));

  auto* icon = new QLabel(panel);
  icon->setObjectName(QStringLiteral("Icon"));
  icon->setPixmap(WindowPicture().pixmap(kIconSide, kIconSide));
  icon->resize(kIconSide, kIconSide);

  lines_ = {
      MakeLine(panel, "LabName", Q(W("Схемы алгоритмов")), 22, kNameColor),
      MakeLine(panel, "LabVersion", Q(W("Версия ")) + QString::fromLatin1(SkhemyVersion()), 15,
               kLineColor),
      MakeLine(panel, "LabPurpose",
               Q(W("Учебная программа: схемы алгоритмов, их построение и пошаговое исполнение.")),
               15, kTextColor),
      MakeLine(panel, "LabLicence",
               Q(W("Лицензия: GNU GPL версии 3 или более поздней (GPL-3.0-or-later).")), 15,
               kTextColor),
      MakeLine(panel, "LabWarranty", Q(W("Программа поставляется без каких-либо гарантий.")),
               15, kLineColor),
  };

  // The name beside the picture, the other lines below them; the panel takes the widest line.
  const int textLeft = kPad + kIconSide + 10;
  // The first line of lines_ is taken as the name, so the order in the list also decides which
  // line sits beside the icon.
  QLabel* name = lines_.front();
  // Centres the name vertically against the icon. A label 26 pixels high gives 16 + 3 = 19, and a
  // label taller than the icon is simply placed at kPad.
  const int nameTop = kPad + std::max(0, (kIconSide - name->height()) / 2);
  icon->move(kPad, kPad);
  name->move(textLeft, nameTop);
  // The other lines start 10 pixels below whichever is taller, the icon or the name; with the icon
  // taller this is 16 + 32 + 10 = 58.
  int y = kPad + std::max(kIconSide, name->height()) + 10;
  int right = textLeft + name->width();
  for (size_t i = 1; i < lines_.size(); ++i) {
    lines_[i]->move(kPad, y);
    y += lines_[i]->height() + kLineGap;
    right = std::max(right, kPad + lines_[i]->width());
  }
  // The last gap that the loop added is taken off, so the panel ends kPad below the bottom line.
  const QSize panelSize(right + kPad, y - kLineGap + kPad);
  panel->setGeometry(kMargin, kMargin, panelSize.width(), panelSize.height());

  ok_ = MakeOkButton(this);
  const int clientWidth = panelSize.width() + 2 * kMargin;
  // The button is centred in the client width and placed 8 pixels below the panel.
  ok_->move((clientWidth - ok_->width()) / 2, kMargin + panelSize.height() + 8);
  connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
  const int clientHeight = ok_->y() + ok_->height() + 8;

  const QSize frame = LastFrameExtra();
  // The window size is the computed client size plus the amount returned by LastFrameExtra.
  SetWindowSize(clientWidth + frame.width(), clientHeight + frame.height());
}

void ShowAboutDialog(QWidget* owner) {
  TAboutForm form(owner);
  // RunModal is called on a local form, and the form is destroyed when this function returns.
  form.RunModal();
}
