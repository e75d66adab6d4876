#pragma once

#include "content/content_file.h"
#include "engine/drawing.h"

namespace engine {

// The drawing an art file describes, checked: throws ContentError at the first
// value that is wrong, naming file, line and column.
Drawing readDrawing(const SourceFile& art);

}  // namespace engine
