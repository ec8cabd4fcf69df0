#pragma once
// What the bars that edit a shape's text share: the font commands (bold, italic,
// underline, a face, a size), the size field with its spinner, the text-colour list and
// the layout of the bar's right end. Bare numbers in the size field are inches, or
// centimetres for a metric user, read when the bar is made.
#include "CPropertyBar.h"
#include "common/model/kFontCommand.h"
#include <vector>

class CBarToolBar;
class QComboBox;
class kScale;
class kSettings;
class ksText;
class kSpinnerWnd;

class CTextBar : public CPropertyBar
{
public:
    enum : UINT {
        kSizeId = 1073,
        kSizeSpinnerId = 1082,
        kSizeUpId = 1083,
        kSizeDownId = 1084,
        kTextColorId = 1113,
        kFaceId = 1112,
        kSizeMessageId = 84,
    };

    CTextBar(UINT barId, CCorvaneDoc* document, const std::string& drawingName, const kIndexPath& path,
             kIntContext* context, QWidget* host);

    // Steps the size as typed (0), one step up (3) or down (4) and sends it; false when
    // the text does not read (nothing sent).
    bool SetSize(int stepMode);
    // The font in effect with the face replaced, sent.
    void SetFace(const std::string& face);

    bool OnCmdMsg(UINT id) override;
    bool OnUpdateCmdUI(UINT id, CCmdUI& ui) override;

    // What the size field shows for the font: "12 Pts" for a size in points, else the
    // length in feet and inches or metres.
    static std::string SizeText(const kScale& scale, const kFontRec& font, bool metric);
    // Reads a size field stepped by the mode: points first ("8 pt", at least 4), then a
    // length (a bare number in the default unit) of at least one logical unit. The font
    // height (negative twips for points) and the text to show (in the user's unit of the
    // store); false when neither reads.
    static bool ReadSize(const kScale& scale, kSettings& settings, int stepMode, const std::string& text,
                         int defaultUnit, int& height, std::string& shown);
    // The TrueType faces into the list, sorted as a sorted list box sorts them.
    static void FillFaceList(QComboBox& list);
    // Selects the face in a face list: the entry of that name (in any case), else the
    // name put into the list at its sorted place, so the list shows the style's face even
    // when the system lacks it (its text is then set in the face the font system
    // substitutes).
    static void SelectFace(QComboBox& list, const std::string& face);
    // The point sizes the text dialogs' size lists offer, 6 to 72.
    static void FillSizeList(QComboBox& list);
    // Whether the alignment button of the command (left to bottom) is the style's
    // alignment; false, and on left as it is, when the style has none on that axis.
    static bool IsStyleAlignment(const ksText& style, UINT id, bool& on);

    CBarToolBar* ToolBar() const { return m_pToolBar; }
    kSpinnerWnd* SizeSpinner() const { return m_pSpinner; }

protected:
    // The face list filled with the fonts' names, sorted; a choice sends the face.
    QComboBox* AttachFaces();
    // The face list shows the face in effect: the first name that begins with it.
    void ReloadFace();
    // The spinner beside the size field; false without the field.
    bool CreateSizeSpinner();
    // The tool bar of the bitmap with the buttons (0 a separator), the given ones check
    // buttons, each button's picture by its index in the strip (in order when none are
    // given); false when it cannot be made.
    bool CreateToolBar(UINT bitmapId, const std::vector<UINT>& ids, const std::vector<UINT>& checks,
                       const std::vector<int>& images = {});
    // The tool bar right of the spinner, the colour list and the following controls
    // after it at the reference top; the colour list left out when the host is too
    // narrow (or the tool bar first, then the colour list). The bar ends 2 pixels after
    // the last control.
    void LayOutRightEnd(int referenceTop, const std::vector<QWidget*>& following, bool toolBarGoesFirst = false);
    // The size field and the colour list from the text style in effect.
    void ReloadText();

    std::string m_strSize;

private:
    void SendFont(const std::function<void(kFontRec&)>& change);
    void OnSizeFocusLost();
    void ExchangeSize(bool save);

    bool m_bMetric;
    int m_nDefaultUnit;
    kSpinnerWnd* m_pSpinner = nullptr;
    CBarToolBar* m_pToolBar = nullptr;
    QComboBox* m_pFaces = nullptr;
};
