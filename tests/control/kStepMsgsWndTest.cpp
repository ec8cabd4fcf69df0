// The control module's plain child window class: made as a child with the default
// creation and sizing of a window, known by its class name, and made by nothing else.
#include "control/kStepMsgsWnd.h"

#include <gtest/gtest.h>

#include <QApplication>

TEST(kStepMsgsWnd, IsAPlainChildWindowOfItsClassName)
{
    QWidget parent;
    parent.resize(300, 200);
    auto* window = new kStepMsgsWnd(&parent);
    EXPECT_EQ(window->objectName(), "kStepMsgsWnd");
    EXPECT_EQ(window->parentWidget(), &parent);
    EXPECT_FALSE(window->isWindow());
    window->setGeometry(10, 20, 120, 40);
    parent.show();
    QApplication::processEvents();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->geometry(), QRect(10, 20, 120, 40));
    EXPECT_EQ(window->focusPolicy(), Qt::NoFocus);
}
