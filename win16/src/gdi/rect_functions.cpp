// The rectangle helpers. Right and bottom edges lie outside a rectangle.
#include "common/geometry.h"
#include "win16/gdi.h"

namespace {
int16_t s16(int v) { return static_cast<int16_t>(v); }
bool empty(const RECT &r) { return r.right <= r.left || r.bottom <= r.top; }
}  // namespace

void WINAPI SetRect(RECT *lprc, int nLeft, int nTop, int nRight, int nBottom) {
  if (lprc) *lprc = {s16(nLeft), s16(nTop), s16(nRight), s16(nBottom)};
}

void WINAPI SetRectEmpty(RECT *lprc) {
  if (lprc) *lprc = {0, 0, 0, 0};
}

void WINAPI CopyRect(RECT *lprcDst, const RECT *lprcSrc) {
  if (lprcDst && lprcSrc) *lprcDst = *lprcSrc;
}

void WINAPI InflateRect(RECT *lprc, int xAmt, int yAmt) {
  if (!lprc) return;
  *lprc = {s16(lprc->left - xAmt), s16(lprc->top - yAmt), s16(lprc->right + xAmt), s16(lprc->bottom + yAmt)};
}

void WINAPI OffsetRect(RECT *lprc, int x, int y) {
  if (!lprc) return;
  *lprc = {s16(lprc->left + x), s16(lprc->top + y), s16(lprc->right + x), s16(lprc->bottom + y)};
}

BOOL WINAPI IntersectRect(RECT *lprcDst, const RECT *lprcSrc1, const RECT *lprcSrc2) {
  if (!lprcDst) return FALSE;
  if (!lprcSrc1 || !lprcSrc2) {
    *lprcDst = {0, 0, 0, 0};
    return FALSE;
  }
  RECT r = win16::Rect::from(*lprcSrc1).intersect(win16::Rect::from(*lprcSrc2)).to_api();
  *lprcDst = r;
  return empty(r) ? FALSE : TRUE;
}

BOOL WINAPI UnionRect(RECT *lprcDst, const RECT *lprcSrc1, const RECT *lprcSrc2) {
  if (!lprcDst) return FALSE;
  win16::Rect a = lprcSrc1 ? win16::Rect::from(*lprcSrc1) : win16::Rect{};
  win16::Rect b = lprcSrc2 ? win16::Rect::from(*lprcSrc2) : win16::Rect{};
  // An empty rectangle adds nothing, wherever it lies.
  win16::Rect u = a.empty() ? (b.empty() ? win16::Rect{} : b) : a.unite(b);
  *lprcDst = u.to_api();
  return u.empty() ? FALSE : TRUE;
}

BOOL WINAPI IsRectEmpty(const RECT *lprc) { return !lprc || empty(*lprc) ? TRUE : FALSE; }

BOOL WINAPI PtInRect(const RECT *lprc, POINT pt) {
  if (!lprc) return FALSE;
  return pt.x >= lprc->left && pt.x < lprc->right && pt.y >= lprc->top && pt.y < lprc->bottom ? TRUE : FALSE;
}

BOOL WINAPI EqualRect(const RECT *lprc1, const RECT *lprc2) {
  if (!lprc1 || !lprc2) return FALSE;
  return lprc1->left == lprc2->left && lprc1->top == lprc2->top && lprc1->right == lprc2->right &&
                 lprc1->bottom == lprc2->bottom
             ? TRUE
             : FALSE;
}
