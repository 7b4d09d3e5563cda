// Blocks on the clipboard: a block as the structure holds it (a branch or loop with all it
// holds), under a type of our own, so that a block copied in one task is pasted into another,
// in this studio or another one. The bytes are the program's own and versioned; what comes
// from the clipboard is read as untrusted (sizes and depth bounded) and checked again when it
// is inserted.
#pragma once

#include <QByteArray>
#include <optional>

#include "structure/Structure.h"

// The clipboard's type for blocks.
inline constexpr char kBlockMimeType[] = "application/x-skhemy-block";

QByteArray BlockBytes(const StructBlock& block);
// The block of BlockBytes; none when the bytes are not such a block.
std::optional<StructBlock> BlockFromBytes(const QByteArray& bytes);

// The block put on the clipboard, and the block on it (none when it holds none).
void PutBlockOnClipboard(const StructBlock& block);
std::optional<StructBlock> BlockOnClipboard();
bool ClipboardHasBlock();
