#pragma once

#include <span>

namespace frontend {

// The window's icon as a BMP file's bytes (data/icons/garage-128.bmp, built in).
std::span<const unsigned char> windowIconBmp();

}  // namespace frontend
