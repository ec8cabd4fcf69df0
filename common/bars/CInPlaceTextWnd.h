#pragma once
// The window of the in-place text box: a borderless one-line edit field over the drawing,
// built from its dialog template. It is a Qt popup: while it is open it gets all of the
// program's mouse input, so the click that ends it never reaches the drawing, and nothing
// has to take the mouse back from anyone. A left button released outside its client area
// ends it with OK, as Enter does; so does its closing because the pointer went to another
// application. Esc ends it with Cancel.
#include "common/geometry/SPoint.h"
#include <QDialog>
#include <string>

class QLineEdit;

class CInPlaceTextWnd : public QDialog
{
public:
    // The client area is centred on the position when the box opens: a point of the
    // owner's client area (of its viewport for a scrolling window), or of the screen
    // without an owner.
    CInPlaceTextWnd(const SPoint& position, std::string text, QWidget* owner = nullptr);

    // The text typed; after the box ended with OK, the text it ended with.
    const std::string& GetText() const { return m_strText; }
    QLineEdit* Edit() const { return m_pEdit; }

    // Takes the field's text, then ends with OK.
    void accept() override;
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    SPoint m_position;
    std::string m_strText;
    QLineEdit* m_pEdit = nullptr;
    bool m_bEnding = false;
};
