/*
 * A bare widget whose object name is its class name.
 */
#include "kStepMsgsWnd.h"

kStepMsgsWnd::kStepMsgsWnd(QWidget* parent) : QWidget(parent)
{
    setObjectName(QString::fromLatin1(kWindowClassName));
}
