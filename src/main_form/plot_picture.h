#pragma once
// The plot as shown, into a picture file: PNG, or SVG holding the same pixels.
#include <string>

#include "app/form_host.h"
#include "graphics/bitmap.h"

namespace ztmca {

// The file's kind comes from its extension (.png or .svg, any case); written atomically. False,
// with why, for another extension or a failed write (the file there then stays as it was).
bool SavePlotPicture(FormHost& host, const Bitmap& picture, const std::string& path, std::string& why);

}  // namespace ztmca
