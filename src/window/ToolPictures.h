// The pictures of the tool buttons, of the block buttons and of the window, drawn with the canvas of the block pictures: small block shapes and command signs.
#pragma once

#include <QIcon>

#include "demo/Frontend.h"

// The picture of a tool or block button (an empty icon for a control without one).
QIcon ToolPicture(Ctl control);
// The picture of the window: a small scheme.
QIcon WindowPicture();

// Side of the tool button pictures in pixels.
constexpr int ToolPictureSize = 20;
