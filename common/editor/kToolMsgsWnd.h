#pragma once
// The one-line prompt inside the property-bar host: the hint the drawing gives for its
// tool or layer, on a light patterned background. It takes no input.
#include <QFont>
#include <QRect>
#include <QWidget>
#include <string>

class kToolMsgsWnd : public QWidget
{
public:
    // Created by name it has an 8-point font; the bar host asks for 10 points.
    explicit kToolMsgsWnd(int pointSize = 8, QWidget* parent = nullptr);

    // A different text is stored and painted at once; the same text changes nothing.
    void SetText(const std::string& text);
    const std::string& GetText() const { return m_text; }
    const QFont& GetFont() const { return m_font; }

    // Where the text goes in a client rectangle: one centred line, or wrapped from the top
    // of the rectangle inset by two pixels when it holds a line break or does not fit.
    struct Placement
    {
        QRect rect;
        bool wrapped = false;
    };
    Placement PlaceText(const QRect& client) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The clip box filled with pattern 103 in yellow on white; light grey without it.
    void EraseBackground(QPainter& painter, const QRect& box);

    std::string m_text;
    QFont m_font;
};
