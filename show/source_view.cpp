/*
 * Draws the sources in two dimensions and lets the user drag them. A paint puts the room, listener
 * and label on the window, saves that picture in the background buffer and then adds the sprites.
 * Between paints, moves run through beginUpdate, moveSprite and endUpdate, which gather the old
 * and new sprite rectangles in dirtyRegion, restore the background under the old ones and copy the
 * finished composition to the window. A drag lasts from button press to release and goes through
 * the frame. The mapping between metres and pixels comes from the derived views.
 */
#include "show/source_view.h"

#include "show/resource.h"

#include <cmath>

namespace show {

namespace {

// Palette-relative: on a display with a palette it is entry 0 of the view's.
const COLORREF viewBackground = PALETTERGB(210, 210, 210);

} // namespace

RECT SourceSprite::screenRect() const {
  // The conversion to LONG drops the fraction: at x = 100 and scale 0.5, a rect from -15 to 16
  // runs from 92 (92.5 cut) to 108.
  return {LONG(x + rect.left * scale), LONG(y + rect.top * scale), LONG(x + rect.right * scale),
          LONG(y + rect.bottom * scale)};
}

SourceView::SourceView(FrameWindow &frame, float spriteScale) : spriteScale(spriteScale), frame(frame) {}

SourceView::~SourceView() {
  // Still set only when the view goes away between beginUpdate and endUpdate.
  if (dirtyRegion)
    DeleteObject(dirtyRegion);
}

void OffscreenBuffer::create(HDC compatible, int width, int height) {
  dc = CreateCompatibleDC(compatible);
  // Made compatible with the given context, not with dc: a fresh memory context holds a monochrome
  // bitmap, and the result would be monochrome too.
  bitmap = CreateCompatibleBitmap(compatible, width, height);
  replaced = SelectObject(dc, bitmap);
}

void OffscreenBuffer::release() {
  if (!dc)
    return;
  // A bitmap cannot be deleted while a context has it selected, so the original one goes back
  // first.
  SelectObject(dc, replaced);
  DeleteObject(bitmap);
  DeleteDC(dc);
  *this = {};
}

int SourceView::hitTest(int x, int y) {
  // A click on a disc takes the disc drawn on top there; sprites are drawn
  // source 8 first, so the lowest number lies on top. Elsewhere the nearest
  // centre within 100 pixels wins, the lower number on a tie.
  int nearest = -1;
  // The comparison below is strict, so a centre exactly 100 pixels away does not count and the
  // result stays -1.
  double best = 100.0;
  for (int i = 0; i < sourceCount; ++i) {
    double distance = std::hypot(double(sprites[i].x - x), double(sprites[i].y - y));
    RECT r = sprites[i].screenRect();
    if (distance < double(r.right - r.left) / 2)
      return i;
    if (distance < best) {
      best = distance;
      nearest = i;
    }
  }
  return nearest;
}

// A centre exactly on the room's edge counts as inside. roomHalf comes from the latest onPaint, so
// the answer follows the room as it was last drawn.
int SourceView::isOutsideRoom(int source) {
  return std::abs(sprites[source].x - centreX) > roomHalf || std::abs(sprites[source].y - centreY) > roomHalf;
}

// Needs an existing dirtyRegion. CombineRgn copies the shape, so part can be deleted at once.
void SourceView::addToDirtyRegion(const SourceSprite &sprite) {
  RECT r = sprite.screenRect();
  HRGN part = CreateRectRgnIndirect(&r);
  CombineRgn(dirtyRegion, dirtyRegion, part, RGN_OR);
  DeleteObject(part);
}

void SourceView::beginUpdate() {
  if (dirtyRegion)
    DeleteObject(dirtyRegion);
  // The sprites still stand at their old places here, so the region begins with those; moveSprite
  // adds the new ones.
  dirtyRegion = CreateRectRgn(0, 0, 0, 0);
  for (const SourceSprite &sprite : sprites)
    addToDirtyRegion(sprite);
  if (!composition.dc)
    return;
  // The old places of the sprites get their background back.
  SelectClipRgn(composition.dc, dirtyRegion);
  // The clip region limits this copy to the old sprite rectangles, though it names the whole view.
  BitBlt(composition.dc, 0, 0, width, height, background.dc, 0, 0, SRCCOPY);
}

void SourceView::moveSprite(int source, const Vector3 &point) {
  POINT centre = metresToPixel(point.x, point.y, point.z);
  // Outside an update only the position changes, and the sprite appears there at the next paint.
  sprites[source].x = centre.x;
  sprites[source].y = centre.y;
  if (dirtyRegion)
    addToDirtyRegion(sprites[source]);
}

void SourceView::endUpdate() {
  if (!dirtyRegion)
    return;
  if (composition.dc && window) {
    // Each sprite covers its whole rectangle, so the new places need no
    // background of their own.
    SelectClipRgn(composition.dc, nullptr);
    // All sprites are drawn again, not just the moved ones, because restoring the background may
    // have cut into a neighbour that overlaps an old place.
    drawSprites(composition.dc);
    HDC dc = GetDC(window);
    HPALETTE old = SelectPalette(dc, palette, FALSE);
    RealizePalette(dc);
    // Only the old and new rectangles reach the window, in one copy, so no half-drawn state shows.
    SelectClipRgn(dc, dirtyRegion);
    BitBlt(dc, 0, 0, width, height, composition.dc, 0, 0, SRCCOPY);
    SelectPalette(dc, old, FALSE);
    ReleaseDC(window, dc);
  }
  DeleteObject(dirtyRegion);
  dirtyRegion = nullptr;
}

LRESULT SourceView::onCreate(CREATESTRUCTA *createStruct) {
  // logicalPalette repeats the layout of LOGPALETTE with room for two entries, which is what makes
  // the cast work; its fields must keep their order.
  palette = CreatePalette(reinterpret_cast<LOGPALETTE *>(&logicalPalette));
  for (int i = 0; i < sourceCount; ++i) {
    SourceSprite &sprite = sprites[i];
    sprite.bitmap = LoadBitmapA(createStruct->hInstance, MAKEINTRESOURCEA(IDB_SOURCE1 + i));
    // The resource numbers of the pictures must follow one another from IDB_SOURCE1. When one
    // fails to load, info stays zero, the rectangle is empty and drawSprites skips the sprite.
    BITMAP info{};
    if (sprite.bitmap)
      GetObjectA(sprite.bitmap, sizeof info, &info);
    sprite.scale = spriteScale;
    // An odd size keeps its extra pixel on the right or bottom: a width of 31 gives -15 to 16.
    sprite.rect = {-info.bmWidth / 2, -info.bmHeight / 2, info.bmWidth - info.bmWidth / 2,
                   info.bmHeight - info.bmHeight / 2};
  }
  return 0;
}

void SourceView::releaseBuffers() {
  background.release();
  composition.release();
}

void SourceView::onDestroy() {
  releaseBuffers();
  if (palette) {
    DeleteObject(palette);
    palette = nullptr;
  }
  for (SourceSprite &sprite : sprites)
    if (sprite.bitmap) {
      DeleteObject(sprite.bitmap);
      sprite.bitmap = nullptr;
    }
}

LRESULT SourceView::onEraseBackground(HDC dc) {
  HPALETTE old = SelectPalette(dc, palette, FALSE);
  RealizePalette(dc);
  RECT client;
  GetClientRect(window, &client);
  HBRUSH brush = CreateSolidBrush(viewBackground);
  FillRect(dc, &client, brush);
  DeleteObject(brush);
  SelectPalette(dc, old, FALSE);
  // A nonzero result tells Windows that the background is already erased.
  return 1;
}

void SourceView::onSize(int, int newWidth, int newHeight) {
  // A minimized window reports a size of 0; the last layout and buffers are kept then.
  if (newWidth == 0 || newHeight == 0)
    return;
  width = newWidth;
  height = newHeight;
  centreX = width / 2;
  centreY = height / 2;
  // Leaves a margin of 25 pixels on the shorter side: a view of 400 by 300 gets centre (200, 150)
  // and radius 125.
  radius = std::min(width, height) / 2 - 25;
  releaseBuffers();
  HDC dc = GetDC(window);
  background.create(dc, width, height);
  composition.create(dc, width, height);
  ReleaseDC(window, dc);
  // Pixel positions depend on the centre and radius, so they are worked out again once both are
  // set.
  for (int i = 0; i < sourceCount; ++i) {
    Vector3 point;
    frame.sourceInListenerFrame(point, i);
    POINT centre = metresToPixel(point.x, point.y, point.z);
    sprites[i].x = centre.x;
    sprites[i].y = centre.y;
  }
}

void SourceView::onPaint() {
  HRGN updated = CreateRectRgn(0, 0, 0, 0);
  // BeginPaint empties the update region, so it has to be copied before that call.
  GetUpdateRgn(window, updated, FALSE);
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  HPALETTE old = SelectPalette(dc, palette, FALSE);
  RealizePalette(dc);
  // radius pixels stand for half of viewExtent, so this is half the room's side in pixels, rounded
  // to the nearest.
  roomHalf = int32_t(std::floor(roomSize / viewExtent * float(radius) + 0.5f));
  RECT room = {centreX - roomHalf, centreY - roomHalf, centreX + roomHalf, centreY + roomHalf};
  FrameRect(dc, &room, HBRUSH(GetStockObject(BLACK_BRUSH)));
  drawListener(dc);
  drawLabel(dc);
  if (background.dc) {
    // Only the updated part of the window has just been redrawn without sprites. Copying more
    // would take old sprites into the background, and the copy must also come before drawSprites
    // for that reason.
    SelectClipRgn(background.dc, updated);
    BitBlt(background.dc, 0, 0, width, height, dc, 0, 0, SRCCOPY);
    SelectClipRgn(background.dc, nullptr);
  }
  drawSprites(dc);
  SelectPalette(dc, old, FALSE);
  EndPaint(window, &paint);
  DeleteObject(updated);
}

void SourceView::drawSprites(HDC dc) {
  HDC source = CreateCompatibleDC(dc);
  for (int i = sourceCount - 1; i >= 0; --i) {
    const SourceSprite &sprite = sprites[i];
    if (!sprite.visible || !sprite.bitmap)
      continue;
    HGDIOBJ old = SelectObject(source, sprite.bitmap);
    RECT r = sprite.screenRect();
    StretchBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, source, 0, 0,
               sprite.rect.right - sprite.rect.left, sprite.rect.bottom - sprite.rect.top, SRCCOPY);
    // A bitmap can be selected into only one context at a time, so it is freed for the next
    // drawing.
    SelectObject(source, old);
  }
  DeleteDC(source);
}

void SourceView::drawLabel(HDC) {}

void SourceView::drawText(HDC dc, const char *text, int x, int y) {
  HFONT font = CreateFontA(18, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                           DEFAULT_QUALITY, DEFAULT_PITCH, "Arial");
  HGDIOBJ old = SelectObject(dc, font);
  SetTextAlign(dc, TA_CENTER | TA_TOP);
  SetBkColor(dc, viewBackground);
  TextOutA(dc, x, y, text, lstrlenA(text));
  SelectObject(dc, old);
  DeleteObject(font);
}

void SourceView::onLButtonDown(int, int x, int y, int) {
  int source = hitTest(x, y);
  // When the frame refuses the drag, dragged stays -1 and the later mouse messages do nothing.
  if (source < 0 || !frame.beginDrag(source, dragAxes()))
    return;
  // The capture keeps moves and the release coming to this window when the pointer leaves it.
  SetCapture(window);
  dragged = source;
}

void SourceView::onMouseMove(int x, int y, int) {
  if (dragged < 0)
    return;
  RECT first = sprites[0].screenRect();
  int hw = (first.right - first.left) / 2, hh = (first.bottom - first.top) / 2;
  // Captured moves can lie outside the window, so the centre is held where a sprite of the first
  // one's size fits: with a width of 300 and a sprite 40 wide, x stays within 20 to 280.
  x = x < hw ? hw : x > width - hw ? width - hw : x;
  y = y < hh ? hh : y > height - hh ? height - hh : y;
  Vector3 current;
  // The view shows two axes only; dragPoint takes the third coordinate from this position.
  frame.sourceInListenerFrame(current, dragged);
  frame.dragTo(dragPoint(current, x, y), dragAxes());
}

void SourceView::onLButtonUp(int x, int y, int keys) {
  if (dragged < 0)
    return;
  // Applies the release point as a last move, which works only while dragged is still set; it is
  // therefore cleared at the end.
  onMouseMove(x, y, keys);
  ReleaseCapture();
  frame.endDrag();
  dragged = -1;
}

} // namespace show
