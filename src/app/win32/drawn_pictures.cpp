/*
 * Draws the toolbar pictures and the window icon in code and turns them into GDI objects. Each
 * picture is painted on a Canvas, where later shapes cover earlier ones. colourBitmap and
 * maskBitmap then derive from the same pixels the two bitmaps that an image list or an icon takes.
 */
#include "app/win32/drawn_pictures.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace tessvar::win32 {
namespace {

using Pixels = std::vector<std::uint32_t>;  // premultiplied BGRA, top row first

struct Canvas {
  int size;
  Pixels pixels;

  // Zero pixels are fully transparent and painted ones fully opaque, so premultiplied and plain
  // colours are the same here.
  explicit Canvas(int side) : size(side), pixels(static_cast<std::size_t>(side * side), 0) {}

  // The right and bottom edges are exclusive: fill(14, 13, 18, 25, ...) covers 4 by 12 pixels.
  // Whatever lies outside the canvas is clipped.
  void fill(int left, int top, int right, int bottom, std::uint32_t rgb) {
    for (int y = top; y < bottom; ++y) {
      for (int x = left; x < right; ++x) {
        if (x >= 0 && y >= 0 && x < size && y < size)
          pixels[static_cast<std::size_t>(y * size + x)] = 0xFF000000u | rgb;
      }
    }
  }

  void disc(double cx, double cy, double radius, std::uint32_t rgb) {
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        // Adding 0.5 measures from the pixel's centre. For a disc at (16, 16) of radius 14, pixel
        // (2, 15) gives 182.5, within 196, and pixel (1, 15) gives 210.5, outside.
        const double dx = x + 0.5 - cx;
        const double dy = y + 0.5 - cy;
        if (dx * dx + dy * dy <= radius * radius)
          pixels[static_cast<std::size_t>(y * size + x)] = 0xFF000000u | rgb;
      }
    }
  }
};

// Colours as 0xRRGGBB, which is the byte order of a 32-bit DIB pixel.
constexpr std::uint32_t kBlue = 0x1E63C8;
constexpr std::uint32_t kDarkBlue = 0x1B3F7A;
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kYellow = 0xF2B632;
constexpr std::uint32_t kDarkYellow = 0xC98A12;
constexpr std::uint32_t kGrey = 0x8A8F99;

Canvas aboutPicture() {
  Canvas c(32);
  c.disc(16, 16, 14, kBlue);
  c.fill(14, 13, 18, 25, kWhite);
  c.disc(16, 9, 2.2, kWhite);
  return c;
}

Canvas savePicture() {
  Canvas c(32);
  c.fill(3, 3, 29, 29, kDarkBlue);
  c.fill(8, 4, 24, 13, kWhite);
  c.fill(19, 5, 22, 11, kDarkBlue);
  c.fill(7, 17, 25, 28, 0xDDE3EE);
  return c;
}

Canvas openPicture() {
  Canvas c(32);
  c.fill(2, 7, 13, 11, kDarkYellow);
  c.fill(2, 10, 28, 27, kDarkYellow);
  c.fill(6, 14, 31, 27, kYellow);
  return c;
}

Canvas copyPicture() {
  Canvas c(32);
  c.fill(4, 3, 20, 23, kGrey);
  c.fill(5, 4, 19, 22, kWhite);
  c.fill(12, 9, 28, 30, kGrey);
  c.fill(13, 10, 27, 29, kWhite);
  for (int line = 14; line < 27; line += 4) c.fill(15, line, 25, line + 1, kBlue);
  return c;
}

Canvas iconPicture(int size) {
  Canvas c(size);
  // Coordinates are written for a 48-pixel icon and scaled: at size 16 the disc's radius of 22
  // becomes about 7.3 pixels.
  const double s = size / 48.0;
  c.disc(24 * s, 24 * s, 22 * s, kBlue);
  // Three arcs of a fingerprint, drawn as rings.
  for (double r : {6.0, 11.0, 16.0}) {
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        const double dx = x + 0.5 - 24 * s;
        const double dy = y + 0.5 - 26 * s;
        const double d = dx * dx + dy * dy;
        // Comparing squares saves the root. Each ring reaches from r - 1.5 to r + 1 units, so 4.5
        // to 7 for the smallest. The limit at 34 leaves that one whole, as it ends at 26 + 7 = 33,
        // and opens the two larger ones at the bottom.
        if (d >= (r * s - 1.5 * s) * (r * s - 1.5 * s) &&
            d <= (r * s + 1.0 * s) * (r * s + 1.0 * s) && y < 34 * s)
          c.pixels[static_cast<std::size_t>(y * size + x)] = 0xFF000000u | kWhite;
      }
    }
  }
  return c;
}

OwnedBitmap colourBitmap(const Canvas& canvas) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = canvas.size;
  info.bmiHeader.biHeight = -canvas.size;  // top row first
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  OwnedBitmap bitmap(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  // Rows of 32-bit pixels need no padding, so the whole canvas can be copied in one run.
  if (bitmap && bits != nullptr)
    std::copy(canvas.pixels.begin(), canvas.pixels.end(), static_cast<std::uint32_t*>(bits));
  return bitmap;
}

// Set bits mark the transparent pixels; rows are padded to 16 bits.
OwnedBitmap maskBitmap(const Canvas& canvas) {
  // Bytes in a row: a width of 16 gives 2, and widths of 24 and 32 both give 4.
  const int stride = (canvas.size + 15) / 16 * 2;
  std::vector<std::uint8_t> bits(static_cast<std::size_t>(stride * canvas.size), 0);
  for (int y = 0; y < canvas.size; ++y) {
    for (int x = 0; x < canvas.size; ++x) {
      // The leftmost pixel is a byte's highest bit: x = 10 sets 0x20 in the row's second byte.
      if ((canvas.pixels[static_cast<std::size_t>(y * canvas.size + x)] >> 24) == 0)
        bits[static_cast<std::size_t>(y * stride + x / 8)] |=
            static_cast<std::uint8_t>(0x80 >> (x % 8));
    }
  }
  return OwnedBitmap(CreateBitmap(canvas.size, canvas.size, 1, 1, bits.data()));
}

}  // namespace

OwnedImageList createToolbarImages() {
  // Images are numbered in the order they are added: 0 about, 1 save, 2 open, 3 copy. Reordering
  // the loop renumbers them.
  OwnedImageList images(ImageList_Create(32, 32, ILC_COLOR32 | ILC_MASK, 4, 0));
  // The list keeps copies of the bitmaps.
  for (const Canvas& picture : {aboutPicture(), savePicture(), openPicture(), copyPicture()})
    ImageList_Add(images.get(), colourBitmap(picture).get(), maskBitmap(picture).get());
  return images;
}

OwnedIcon createWindowIcon(int size) {
  const Canvas picture = iconPicture(size);
  // The icon keeps copies of the bitmaps.
  const OwnedBitmap colour = colourBitmap(picture);
  const OwnedBitmap mask = maskBitmap(picture);
  ICONINFO info{};
  // TRUE asks for an icon, not a cursor, so the hotspot fields can stay zero.
  info.fIcon = TRUE;
  info.hbmColor = colour.get();
  info.hbmMask = mask.get();
  return OwnedIcon(CreateIconIndirect(&info));
}

}  // namespace tessvar::win32
