// SPDX-License-Identifier: GPL-3.0-or-later
// Writes an animated GIF of frames that each fill its screen with one
// colour (red, green, blue, in turn), 100 ms each, looping for ever. Big
// frames of one colour make a small file.
// usage: make_gif OUT WIDTH HEIGHT FRAMES
#include <gif_lib.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: make_gif OUT WIDTH HEIGHT FRAMES\n");
    return 2;
  }
  const int width = std::atoi(argv[2]), height = std::atoi(argv[3]), frames = std::atoi(argv[4]);
  int error = 0;
  GifFileType* gif = EGifOpenFileName(argv[1], false, &error);
  GifColorType colors[4] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
  ColorMapObject* map = GifMakeMapObject(4, colors);
  if (!gif || !map || EGifPutScreenDesc(gif, width, height, 2, 0, map) == GIF_ERROR) return 1;
  GifByteType loop[3] = {1, 0, 0};
  EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE);
  EGifPutExtensionBlock(gif, 11, "NETSCAPE2.0");
  EGifPutExtensionBlock(gif, 3, loop);
  EGifPutExtensionTrailer(gif);
  std::vector<GifPixelType> line(width);
  for (int frame = 0; frame < frames; ++frame) {
    GraphicsControlBlock control{DISPOSE_DO_NOT, false, 10, NO_TRANSPARENT_COLOR};
    GifByteType extension[4];
    EGifGCBToExtension(&control, extension);
    EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, extension);
    if (EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr) == GIF_ERROR) return 1;
    std::fill(line.begin(), line.end(), static_cast<GifPixelType>(frame % 3));
    for (int y = 0; y < height; ++y) {
      if (EGifPutLine(gif, line.data(), width) == GIF_ERROR) return 1;
    }
  }
  GifFreeMapObject(map);
  return EGifCloseFile(gif, &error) == GIF_ERROR ? 1 : 0;
}
