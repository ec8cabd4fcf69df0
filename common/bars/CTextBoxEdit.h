#pragma once
// The edit box the formatted text editor lays over the shape's text frame: it keeps to
// the frame's width and grows with its lines from the top, the bottom or both ways by
// the text's vertical alignment, never past the preview.
#include "platform/base/WinTypes.h"
#include <QPlainTextEdit>
#include <QRect>

class CTextBoxEdit : public QPlainTextEdit
{
public:
    static constexpr UINT kControlId = 1040;

    // frame: the text frame in the dialog's pixels; bounds: the preview's rectangle the
    // box stays inside; vAlign 0 top, 1 centre, 2 bottom.
    CTextBoxEdit(const QRect& frame, const QRect& bounds, int vAlign, int lineHeight, QWidget* parent);

    // Moves the box to fit its lines when their count changed.
    void FitToLines();
    // The lines the text takes in the box's width.
    int LineCount() const;

    int m_nLineHeight = 20;
    int m_nLastLines = -1;
    QRect m_frame;
    QRect m_bounds;
    int m_nVAlign = 0;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
