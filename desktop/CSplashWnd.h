#pragma once
// The splash window: the program's picture in a bordered box over the middle of the main
// window at the end of start-up, until idle processing takes it away again. Without a
// picture it is an empty box of 360 x 180 pixels.
#include "common/shell/CProgramPicture.h"
#include <QDialog>

class CQvDrawApp;

class CSplashWnd : public QDialog
{
public:
    enum { IDD = 99 };
    // The box's size without a picture.
    static constexpr int kDefaultWidth = 360;
    static constexpr int kDefaultHeight = 180;
    static constexpr int kBorder = 1;

    // Reads the picture of the application's program folder, then makes the window over
    // the main window and shows it at once.
    CSplashWnd(QWidget* mainWindow, const CQvDrawApp& app);
    // Reads the picture of the file (tests); not shown.
    CSplashWnd(QWidget* mainWindow, const std::string& picturePath);

    const CProgramPicture& GetPicture() const { return m_picture; }
    // The area inside the border, in the window's coordinates.
    QRect ClientRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    // The main window moved or changed its size: the splash stays over its middle.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnInitDialog(QWidget* mainWindow);
    void CentreOver(const QWidget& mainWindow);

    CProgramPicture m_picture;
};
