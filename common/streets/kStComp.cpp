/*
 * Gives street components empty defaults for keys, drags and placement.
 */
#include "kStComp.h"

IMPLEMENT_SERIAL(kStComp, kShape, 1)

void kStComp::OnKey(kKeyEvent&, kCmdGroup&) {}

void kStComp::EndDrag(kMouseEvent&, kCmdGroup&) {}

void kStComp::Place(const outlineFigure&, int) {}
