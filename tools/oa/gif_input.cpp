#include <gif_lib.h>

#include <algorithm>

#include "tools/oa/inputs.h"

namespace oa_make {

Frames read_gif(const std::string &path) {
  Frames out;
  int error = 0;
  GifFileType *gif = DGifOpenFileName(path.c_str(), &error);
  if (!gif) {
    out.error = "cannot read " + path + ": " + GifErrorString(error);
    return out;
  }
  if (DGifSlurp(gif) != GIF_OK) {
    out.error = "cannot read " + path + ": " + GifErrorString(gif->Error);
    DGifCloseFile(gif, &error);
    return out;
  }
  const int w = gif->SWidth, h = gif->SHeight;
  if (w <= 0 || h <= 0 || gif->ImageCount <= 0) {
    out.error = path + " holds no frames";
    DGifCloseFile(gif, &error);
    return out;
  }
  out.width = w;
  out.height = h;
  // The canvas starts as the background colour, or black.
  std::vector<uint8_t> canvas(size_t(w) * h * 3, 0);
  if (gif->SColorMap && gif->SBackGroundColor < gif->SColorMap->ColorCount) {
    const GifColorType &bg = gif->SColorMap->Colors[gif->SBackGroundColor];
    for (size_t i = 0; i < canvas.size(); i += 3) canvas[i] = bg.Red, canvas[i + 1] = bg.Green, canvas[i + 2] = bg.Blue;
  }
  const std::vector<uint8_t> background = canvas;
  for (int n = 0; n < gif->ImageCount; ++n) {
    const SavedImage &image = gif->SavedImages[n];
    GraphicsControlBlock gcb{DISPOSAL_UNSPECIFIED, false, 0, NO_TRANSPARENT_COLOR};
    DGifSavedExtensionToGCB(gif, n, &gcb);
    const ColorMapObject *map = image.ImageDesc.ColorMap ? image.ImageDesc.ColorMap : gif->SColorMap;
    if (!map) {
      out.error = path + ": frame " + std::to_string(n) + " has no colour table";
      break;
    }
    const std::vector<uint8_t> before = canvas;
    const GifImageDesc &d = image.ImageDesc;
    for (int y = 0; y < d.Height; ++y)
      for (int x = 0; x < d.Width; ++x) {
        const int cx = d.Left + x, cy = d.Top + y;
        if (cx < 0 || cy < 0 || cx >= w || cy >= h) continue;
        const int index = image.RasterBits[size_t(y) * d.Width + x];
        if (index == gcb.TransparentColor || index >= map->ColorCount) continue;
        const GifColorType &c = map->Colors[index];
        uint8_t *p = &canvas[(size_t(cy) * w + cx) * 3];
        p[0] = c.Red, p[1] = c.Green, p[2] = c.Blue;
      }
    out.frames.push_back({canvas, gcb.DelayTime * 10});
    // What the next frame is drawn over.
    if (gcb.DisposalMode == DISPOSE_BACKGROUND) {
      for (int y = std::max(0, d.Top); y < std::min(h, d.Top + d.Height); ++y)
        for (int x = std::max(0, d.Left); x < std::min(w, d.Left + d.Width); ++x)
          std::copy_n(&background[(size_t(y) * w + x) * 3], 3, &canvas[(size_t(y) * w + x) * 3]);
    } else if (gcb.DisposalMode == DISPOSE_PREVIOUS) {
      canvas = before;
    }
  }
  DGifCloseFile(gif, &error);
  return out;
}

}  // namespace oa_make
