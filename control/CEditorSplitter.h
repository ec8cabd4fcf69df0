#pragma once
// The splitter of the control's editor frame: one row, the drawing pane in one column and
// the tool palette in the other. The palette column starts two icon cells and one and a
// half scroll bars wide, keeps its width when the frame is resized and never takes more
// than half the splitter; the drawing pane takes the rest.
#include <QSplitter>

class kSettings;

class CEditorSplitter : public QSplitter
{
public:
    // paletteSide 0 puts the drawing pane left and the palette right; the icon cells are
    // those of the frame's settings.
    CEditorSplitter(kSettings& settings, bool paletteSide, QWidget* parent = nullptr);

    // Two icon cells, a vertical scroll bar and half of one.
    static int InitialPaletteWidth(kSettings& settings);
    // 0 until the first sizing.
    int GetPaletteWidth() const { return m_nPaletteWidth; }
    int PaletteColumn() const { return m_bPaletteSide ? 0 : 1; }
    int DrawingColumn() const { return m_bPaletteSide ? 1 : 0; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    kSettings& m_settings;
    int m_nPaletteWidth = 0;
    bool m_bPaletteSide = false;
};
