/*
 * Turns a block tree into bytes and back, and moves those bytes through the system clipboard under
 * the block type. The bytes are a magic number and a version, then the block written depth first:
 * shape, kind, text, the six loop fields, and then the yes, no and body sequences, each preceded
 * by its length. Read mirrors Write field by field in the same order, so a change to one must be
 * matched in the other; bytes in an older layout are refused only when kVersion changes as well.
 */
#include "edit/BlockClipboard.h"

#include <QApplication>
#include <QClipboard>
#include <QDataStream>
#include <QMimeData>
#include <string>

namespace {

constexpr quint32 kMagic = 0x534B4842;  // "SKHB"
constexpr quint8 kVersion = 1;
// A scheme has at most 50 rows and 10 columns: no block holds more, nor is nested deeper.
constexpr quint32 kMostBlocks = 500;
constexpr int kDeepest = 60;
constexpr int kLongestText = 4096;

void Write(QDataStream& out, const std::string& text) {
  out << QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

void Write(QDataStream& out, const StructBlock& b) {
  out << static_cast<quint8>(b.Shape) << static_cast<quint8>(b.Kind);
  Write(out, b.Text);
  out << static_cast<qint32>(b.Loop.Kind);
  for (const std::string* t : {&b.Loop.Name, &b.Loop.Cond, &b.Loop.Param, &b.Loop.From,
                               &b.Loop.To, &b.Loop.Step})
    Write(out, *t);
  for (const BlockSeq* seq : {&b.Yes, &b.No, &b.Body}) {
    out << static_cast<quint32>(seq->size());
    for (const StructBlock& inner : *seq) Write(out, inner);
  }
}

bool Read(QDataStream& in, std::string& text) {
  QByteArray bytes;
  in >> bytes;
  // A text longer than 4096 bytes refuses the whole block.
  if (in.status() != QDataStream::Ok || bytes.size() > kLongestText) return false;
  text.assign(bytes.constData(), static_cast<size_t>(bytes.size()));
  return true;
}

bool Read(QDataStream& in, StructBlock& b, int depth, quint32& count) {
  // count is shared by the whole tree and is raised before the test, so the 501st block anywhere
  // fails. depth is 0 for the top block, so nesting more than 60 levels below it fails.
  if (depth > kDeepest || ++count > kMostBlocks) return false;
  quint8 shape = 0, kind = 0;
  qint32 loopKind = 0;
  in >> shape >> kind;
  if (in.status() != QDataStream::Ok || shape > static_cast<quint8>(BlockShape::Loop)) return false;
  b.Shape = static_cast<BlockShape>(shape);
  b.Kind = kind;
  if (!Read(in, b.Text)) return false;
  in >> loopKind;
  b.Loop.Kind = loopKind;
  for (std::string* t : {&b.Loop.Name, &b.Loop.Cond, &b.Loop.Param, &b.Loop.From, &b.Loop.To,
                         &b.Loop.Step})
    if (!Read(in, *t)) return false;
  for (BlockSeq* seq : {&b.Yes, &b.No, &b.Body}) {
    quint32 n = 0;
    in >> n;
    // A length over the limit is refused before any inner block is read.
    if (in.status() != QDataStream::Ok || n > kMostBlocks) return false;
    for (quint32 i = 0; i < n; ++i) {
      StructBlock inner;
      if (!Read(in, inner, depth + 1, count)) return false;
      seq->push_back(std::move(inner));
    }
  }
  return true;
}

}  // namespace

QByteArray BlockBytes(const StructBlock& block) {
  QByteArray bytes;
  QDataStream out(&bytes, QIODevice::WriteOnly);
  // Both ends fix the stream version, so integers and byte arrays are encoded alike on writing and
  // reading.
  out.setVersion(QDataStream::Qt_6_0);
  out << kMagic << kVersion;
  Write(out, block);
  return bytes;
}

std::optional<StructBlock> BlockFromBytes(const QByteArray& bytes) {
  QDataStream in(bytes);
  in.setVersion(QDataStream::Qt_6_0);
  quint32 magic = 0;
  quint8 version = 0;
  in >> magic >> version;
  if (in.status() != QDataStream::Ok || magic != kMagic || version != kVersion) return std::nullopt;
  StructBlock b;
  quint32 count = 0;
  // Bytes left over after the block also make the whole input refused.
  if (!Read(in, b, 0, count) || !in.atEnd()) return std::nullopt;
  return b;
}

void PutBlockOnClipboard(const StructBlock& block) {
  // The clipboard takes ownership of this object once it is set.
  auto* data = new QMimeData;
  data->setData(QString::fromLatin1(kBlockMimeType), BlockBytes(block));
  QApplication::clipboard()->setMimeData(data);
}

std::optional<StructBlock> BlockOnClipboard() {
  const QMimeData* data = QApplication::clipboard()->mimeData();
  if (!data || !data->hasFormat(QString::fromLatin1(kBlockMimeType))) return std::nullopt;
  return BlockFromBytes(data->data(QString::fromLatin1(kBlockMimeType)));
}

// Checks only the type, not the bytes, so BlockOnClipboard can still return none while this
// returns true.
bool ClipboardHasBlock() {
  const QMimeData* data = QApplication::clipboard()->mimeData();
  return data && data->hasFormat(QString::fromLatin1(kBlockMimeType));
}
