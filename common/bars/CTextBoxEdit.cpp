/*
 * A text box that resizes itself after each key press. FitToLines computes a new rectangle from
 * the line count, the line height and the alignment, and clips it to the bounds.
 */
#include "CTextBoxEdit.h"

#include <QAbstractTextDocumentLayout>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>
#include <algorithm>

CTextBoxEdit::CTextBoxEdit(const QRect& frame, const QRect& bounds, int vAlign, int lineHeight, QWidget* parent)
    : QPlainTextEdit(parent), m_nLineHeight(lineHeight), m_frame(frame), m_bounds(bounds), m_nVAlign(vAlign)
{
    setProperty("dialogItemId", QVariant::fromValue(UINT(kControlId)));
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::Box);
    document()->setDocumentMargin(1);
    setGeometry(frame);
}

int CTextBoxEdit::LineCount() const
{
    int lines = 0;
    // Counts wrapped lines as well as paragraphs. A block not laid out yet reports 0 lines and is
    // counted as one.
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
        lines += std::max(1, block.layout() ? block.layout()->lineCount() : 1);
    return std::max(1, lines);
}

void CTextBoxEdit::FitToLines()
{
    const int n = LineCount();
    // m_nLastLines starts at -1, so the first call always places the box.
    if (n == m_nLastLines)
        return;
    int top = m_frame.top();
    if (m_nVAlign == 2)
        top = m_frame.bottom() + 1 - n * m_nLineHeight;
    else if (m_nVAlign == 1)
        top = (m_frame.top() + m_frame.bottom() + 1) / 2 - n * m_nLineHeight / 2;
    // For a frame from 100 to 199, centred, with 3 lines of 20, top is 150 - 30 = 120 and bottom
    // 180. The margin of 3 then makes it 117 to 183 before clipping.
    int bottom = top + n * m_nLineHeight;
    top -= 3;
    bottom += 3;
    top = std::max(top, m_bounds.top());
    bottom = std::min(bottom, m_bounds.bottom() + 1);
    const int left = std::max(0, m_frame.left());
    const int right = std::min(m_frame.right() + 1, m_bounds.width());
    setGeometry(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)));
    // Back to the first lines, which the move may have scrolled away.
    verticalScrollBar()->setValue(std::max(0, verticalScrollBar()->value() - 2));
    ensureCursorVisible();
    if (parentWidget())
        parentWidget()->update(geometry());
    m_nLastLines = n;
}

void CTextBoxEdit::keyPressEvent(QKeyEvent* event)
{
    QPlainTextEdit::keyPressEvent(event);
    // Runs after the base class has applied the key, so the count includes its effect.
    FitToLines();
}
