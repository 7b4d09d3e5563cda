#include "studio/CallCaption.h"

#include "platform/Platform.h"
#include "scheme/DataBlSch.h"

namespace {

// The procedure a call block's text calls: the name before its parameters.
std::string CalledName(const std::string& text) {
  const size_t open = text.find('(');
  return Trim(open == std::string::npos ? text : text.substr(0, open));
}

// The call as the caption shows it: up to its outputs, which are left out.
std::string ShortCall(const std::string& text) {
  std::string t = Trim(text);
  const size_t out = t.find(W("Выход"));
  if (out != std::string::npos && t.find('(') < out) return Trim(t.substr(0, out)) + W(" …)");
  constexpr size_t kLongest = 48;
  if (t.size() > kLongest) return Trim(t.substr(0, kLongest)) + W(" …");
  return t;
}

}  // namespace

std::string RunningCallText() {
  if (!Running || !InProc || CurProc < 1 || CurProc > MaxProc) return std::string();
  const std::string& name = ProcList[CurProc].Name;
  int number = 0, count = 0;
  std::string call;
  for (int r = 1; r <= CallerLastBlRow && r <= MaxBlRows; ++r)
    for (int c = 1; c <= CallerLastBlCol && c <= MaxBlCols; ++c) {
      const BlockElem& b = CallerBlocks[r][c];
      if (b.BlKind != bkCall || CalledName(b.BlText) != name) continue;
      ++count;
      if (r == CallerCurRow && c == CallerCurCol) {
        number = count;
        call = b.BlText;
      }
    }
  std::string text = W("Процедура ") + name;
  if (number > 0)
    text += W(" — вызов ") + IntToStr(number) + W(" из ") + IntToStr(count) + W(", из блока «") +
            ShortCall(call) + W("»");
  return text;
}
