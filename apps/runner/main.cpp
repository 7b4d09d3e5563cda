// skhemy-run: a built-in example or an example file run through the demonstration engine
// without a window; see RunnerUsage() or `skhemy-run --help`.
#include <iostream>
#include <string>
#include <vector>

#include "core/Runner.h"
#include "platform/Signals.h"

#ifdef SKHEMY_WITH_PICTURES
#include <QBuffer>
#include <memory>

#include "draw/BlockDraw.h"
#include "draw/Canvas.h"
#include "draw/SchemePicture.h"
#include "draw/TraceColumn.h"
#include "grade/Snapshot.h"
#include "scheme/DataBlSch.h"

namespace {

// The trace column drawn as the engine writes it, saved beside the scheme at the end. Qt starts
// at the first drawing, so that grading forks its learners' processes from a program without it.
class PngPictures : public PictureSink {
public:
  void ClearTrace(uint32_t back) override { ClearBitmap(Trace(), back); }
  void ClearTraceRow(int row, uint32_t back) override {
    ::ClearTraceRow(Trace(), TraceWidth, row, back);
  }
  void TraceWrite(int row, int yOffset, uint32_t colour, bool underline,
                  const std::string& text) override {
    ::TraceWrite(Trace(), row, yOffset, colour, underline, text);
  }
  void SaveTrace() override { saved_ = Trace().Image().copy(); }
  void RestoreTrace() override {
    if (!saved_.isNull()) Trace().Draw(0, 0, saved_);
  }
  bool Write(const std::string& pngPath, const SchemeView& view) override {
    return WriteSchemePicture(pngPath, view, Trace().Image());
  }
  bool WriteSnapshot(const SchemeSnapshot& snapshot, const std::string& pngPath) override {
    Canvas& trace = Trace();
    ClearBitmap(trace, snapshot.BackColor);
    for (const TraceLine& l : snapshot.Trace)
      ::TraceWrite(trace, l.Row, l.Y, l.Colour, l.Underline, l.Text);
    SnapshotOnShow shown(snapshot);
    return WriteSchemePicture(pngPath, CurrentSchemeView(), trace.Image());
  }
  std::string ShadedScheme(const SchemeSnapshot& snapshot,
                           const std::vector<CellShade>& shades) override {
    EnsureGuiApplication();
    SnapshotOnShow shown(snapshot);
    SchemeView view = CurrentSchemeView();
    view.HorzPos = view.VertPos = 0;
    Canvas scheme(WholeSchemeWidth(view), WholeSchemeHeight(view));
    DrawWholeSchemeH(scheme, view, scheme.Height());
    // The blocks asked about drawn again, filled with their colour (the pictures' colours are
    // $BBGGRR).
    for (const CellShade& s : shades) {
      const uint32_t fill = ((s.Rgb & 0xFF) << 16) | (s.Rgb & 0xFF00) | ((s.Rgb >> 16) & 0xFF);
      if (s.Row >= 1 && s.Row <= view.LastRow && s.Col >= 1 && s.Col <= view.LastCol)
        DrawPictureH(scheme, view, s.Row, s.Col, fill, scheme.Height());
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!scheme.Image().save(&buffer, "PNG")) return {};
    return png.toStdString();
  }

private:
  Canvas& Trace() {
    if (!trace_) {
      EnsureGuiApplication();
      trace_ = std::make_unique<Canvas>(TraceWidth, TraceHeight);
      ClearBitmap(*trace_, clSchemeBack);
    }
    return *trace_;
  }

  std::unique_ptr<Canvas> trace_;
  QImage saved_;
};

bool WantsPicture(const std::vector<std::string>& args) {
  for (const std::string& a : args)
    for (const char* option : {"--picture", "--html"})
      if (a == option || a.rfind(std::string(option) + "=", 0) == 0) return true;
  return false;
}

}  // namespace
#endif

int main(int argc, char** argv) {
  // Ctrl+C, a kill, a logout, or `| head` closing the pipe: the temporary folder goes too.
  RemoveFolderOnEndingSignals();
  std::vector<std::string> args(argv + 1, argv + argc);
#ifdef SKHEMY_WITH_PICTURES
  std::unique_ptr<PngPictures> pictures;
  if (WantsPicture(args)) pictures = std::make_unique<PngPictures>();
  return RunSkhemy(args, std::cout, std::cerr, pictures.get());
#else
  return RunSkhemy(args, std::cout, std::cerr);
#endif
}
