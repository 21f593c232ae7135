/*
 * Paints the toolbar's pictures and the program's icon with QPainter, so no image file is loaded.
 * A toolbar picture starts as a transparent pixmap that one draw function fills, using coordinates
 * of a 32-unit square. The program icon is painted on a 48-unit grid into an image of the size
 * asked for, and the window icon is that image turned into a pixmap. The draw functions leave
 * their pen and brush set in the painter, so each sets its own before its first shape.
 */
#include "app/qt/drawn_icons.h"

#include <QPainter>
#include <QPainterPath>

namespace tessvar::qt {
namespace {

constexpr int kToolbarSize = 32;
constexpr int kWindowIconSize = 48;

QPixmap blankPicture(int size) {
  QPixmap pixmap(size, size);
  // A new pixmap holds undefined pixels, so it is cleared before anything is drawn on it.
  pixmap.fill(Qt::transparent);
  return pixmap;
}

void drawFolder(QPainter& painter) {
  painter.setPen(QPen(QColor(0x9a, 0x6a, 0x00), 1.5));
  painter.setBrush(QColor(0xf5, 0xc2, 0x42));
  QPainterPath back;
  back.moveTo(3, 8);
  back.lineTo(12, 8);
  back.lineTo(15, 11);
  back.lineTo(27, 11);
  back.lineTo(27, 26);
  back.lineTo(3, 26);
  back.closeSubpath();
  painter.drawPath(back);
  // Only the brush changes, so the front keeps the outline of the back. Drawn second, it covers
  // the lower part of the back and looks like an open flap.
  painter.setBrush(QColor(0xfb, 0xdc, 0x7a));
  QPainterPath front;
  front.moveTo(3, 26);
  front.lineTo(8, 15);
  front.lineTo(30, 15);
  front.lineTo(26, 26);
  front.closeSubpath();
  painter.drawPath(front);
}

void drawPage(QPainter& painter, QRectF page) {
  painter.setPen(QPen(QColor(0x40, 0x50, 0x70), 1.5));
  painter.setBrush(Qt::white);
  painter.drawRect(page);
  painter.setPen(QPen(QColor(0x70, 0x90, 0xc0), 1.2));
  // The lines stay clear of the page's edges: a page from y = 3 to 23 gets lines at 8, 12, 16 and
  // 20.
  for (qreal y = page.top() + 5; y < page.bottom() - 2; y += 4) {
    painter.drawLine(QPointF(page.left() + 3, y), QPointF(page.right() - 3, y));
  }
}

void drawCopy(QPainter& painter) {
  drawPage(painter, QRectF(4, 3, 16, 20));
  // The white fill of this second page hides the part of the first one that it overlaps.
  drawPage(painter, QRectF(12, 9, 16, 20));
}

void drawDisk(QPainter& painter) {
  painter.setPen(QPen(QColor(0x1c, 0x2f, 0x5a), 1.5));
  painter.setBrush(QColor(0x3a, 0x64, 0xb8));
  painter.drawRoundedRect(QRectF(4, 4, 24, 24), 2, 2);
  painter.setBrush(QColor(0xe8, 0xee, 0xf8));
  painter.drawRect(QRectF(9, 5, 14, 8));
  painter.setBrush(QColor(0x1c, 0x2f, 0x5a));
  painter.drawRect(QRectF(18, 6, 3, 6));
  painter.setBrush(Qt::white);
  painter.drawRect(QRectF(8, 17, 16, 10));
}

void drawInfo(QPainter& painter) {
  painter.setPen(QPen(QColor(0x10, 0x4e, 0x8b), 1.5));
  painter.setBrush(QColor(0x2f, 0x80, 0xd0));
  painter.drawEllipse(QRectF(3, 3, 26, 26));
  painter.setPen(Qt::NoPen);
  painter.setBrush(Qt::white);
  painter.drawEllipse(QRectF(14, 7.5, 4, 4));
  painter.drawRoundedRect(QRectF(14, 13.5, 4, 11), 1, 1);
}

// Concentric open loops, the picture of a fingerprint.
void drawFingerprint(QPainter& painter, QRectF area) {
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap));
  const QPointF centre = area.center() + QPointF(0, 3);
  for (int ring = 0; ring < 5; ++ring) {
    const qreal radius = 3.5 + ring * 3.8;
    const QRectF bounds(centre.x() - radius, centre.y() - radius * 1.2, radius * 2, radius * 2.4);
    // Each ring opens at the bottom, a little further round than the one inside it.
    const int start = (-60 - ring * 8) * 16;
    // drawArc counts in sixteenths of a degree, anticlockwise from three o'clock. Ring 0 runs from
    // -60 to 240 degrees, a gap of 60 at the bottom; ring 4 runs from -92 to 168, a gap of 100.
    const int span = (300 - ring * 10) * 16;
    painter.drawArc(bounds, start, span);
  }
}

}  // namespace

QPixmap toolbarPicture(ToolbarPicture picture) {
  QPixmap pixmap = blankPicture(kToolbarSize);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  switch (picture) {
    case ToolbarPicture::Open:
      drawFolder(painter);
      break;
    case ToolbarPicture::Copy:
      drawCopy(painter);
      break;
    case ToolbarPicture::Save:
      drawDisk(painter);
      break;
    case ToolbarPicture::About:
      drawInfo(painter);
      break;
  }
  return pixmap;
}

QPixmap windowIconPicture() { return QPixmap::fromImage(programPicture(kWindowIconSize)); }

QImage programPicture(int size) {
  // A QImage rather than a QPixmap, because Qt allows painting on an image outside the GUI thread.
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  // Drawn on the window icon's grid, scaled to the size asked for.
  painter.scale(size / qreal(kWindowIconSize), size / qreal(kWindowIconSize));
  QLinearGradient tile(0, 0, 0, kWindowIconSize);
  tile.setColorAt(0, QColor(0x2f, 0x80, 0xd0));
  tile.setColorAt(1, QColor(0x12, 0x3f, 0x7a));
  painter.setPen(Qt::NoPen);
  painter.setBrush(tile);
  painter.drawRoundedRect(QRectF(1, 1, 46, 46), 9, 9);
  drawFingerprint(painter, QRectF(4, 2, 40, 40));
  painter.end();
  return image;
}

}  // namespace tessvar::qt
