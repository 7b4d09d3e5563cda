// skhemy-run: a built-in example or an example file run through the demonstration engine
// without a window; see RunnerUsage() or `skhemy-run --help`.
#include <iostream>
#include <string>
#include <vector>

#include "core/Runner.h"
#include "platform/Signals.h"

#ifdef SKHEMY_WITH_PICTURES
#include <memory>

#include "draw/BlockDraw.h"
#include "draw/Canvas.h"
#include "draw/SchemePicture.h"
#include "draw/TraceColumn.h"

namespace {

// The trace column drawn as the engine writes it, saved beside the scheme at the end.
class PngPictures : public PictureSink {
public:
  PngPictures() {
    EnsureGuiApplication();
    trace_ = std::make_unique<Canvas>(TraceWidth, TraceHeight);
    ClearBitmap(*trace_, clSchemeBack);
  }
  void ClearTrace(uint32_t back) override { ClearBitmap(*trace_, back); }
  void ClearTraceRow(int row, uint32_t back) override {
    ::ClearTraceRow(*trace_, TraceWidth, row, back);
  }
  void TraceWrite(int row, int yOffset, uint32_t colour, bool underline,
                  const std::string& text) override {
    ::TraceWrite(*trace_, row, yOffset, colour, underline, text);
  }
  void SaveTrace() override { saved_ = trace_->Image().copy(); }
  void RestoreTrace() override {
    if (!saved_.isNull()) trace_->Draw(0, 0, saved_);
  }
  bool Write(const std::string& pngPath, const SchemeView& view) override {
    return WriteSchemePicture(pngPath, view, trace_->Image());
  }

private:
  std::unique_ptr<Canvas> trace_;
  QImage saved_;
};

bool WantsPicture(const std::vector<std::string>& args) {
  for (const std::string& a : args)
    if (a == "--picture" || a.rfind("--picture=", 0) == 0) return true;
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
