/*
 * Checks the dialog that takes two leg lengths as text: the order in which OK refuses them, the
 * conversion between text and logical units, the arrow steps and the modal run. Dialog builds one
 * over a fixed baseline with the texts already typed in, and Messages lists what the user was
 * told. Messages gather in the fixture's sink until a test clears them, so a test that counts them
 * per case has to empty the sink first.
 */
#include "MeasureTestSupport.h"

#include "common/application/kSettings.h"

#include <gtest/gtest.h>

#include <string>

// The US scale: 24 logical units a foot, so a baseline of 240 units is 10 ft.
class CLegLengthDlgTest : public ScaledSdcTest
{
protected:
    CLegLengthDlg Dialog(const std::string& a, const std::string& b, int multiplier = 4)
    {
        return Dialog(a, b, multiplier, m_world.Environment());
    }
    static CLegLengthDlg Dialog(const std::string& a, const std::string& b, int multiplier,
                                const kEnvironment& environment)
    {
        // Both legs start at 0 and the texts are then overwritten, so the checks work from what
        // was typed and not from the numbers given here.
        CLegLengthDlg dlg(kUsScale, 0, 0, SPoint(0, 0), SPoint(240, 0), multiplier, environment);
        dlg.m_strLegA = a;
        dlg.m_strLegB = b;
        return dlg;
    }
    std::vector<std::string> Messages()
    {
        std::vector<std::string> texts;
        for (const auto& m : m_messages.messages)
            texts.push_back(m.text);
        return texts;
    }
};

TEST_F(CLegLengthDlgTest, OkChecksInOrder)
{
    struct Case {
        const char* what;
        const char* a;
        const char* b;
        UINT refusal;
    };
    // A refusal of 0 means accepted. With the 10 ft baseline, 4 + 5 falls short (145), while 4 + 6
    // and 12 - 2 equal it exactly and give a flat triangle (148). The multiplier of 4 allows legs
    // up to and including 40 ft. With 50 and 45 both legs are too long, and 146 shows that leg A
    // is reported first. A word gets the same refusal as legs that are too short.
    const Case cases[] = {
        {"a triangle", "6 ft", "7 ft", 0},
        {"too short", "4 ft", "5 ft", 145},
        {"sum equal to the baseline: they only touch", "4 ft", "6 ft", 148},
        {"legs differing by the baseline", "12 ft", "2 ft", 148},
        {"four baselines pass", "40 ft", "35 ft", 0},
        {"leg A over four baselines", "40 ft 1 in", "35 ft", 146},
        {"leg B over four baselines", "35 ft", "41 ft", 147},
        {"bare numbers are the user's feet", "6", "7", 0},
        {"a bare number in feet: too short", "4", "5 ft", 145},
        {"a bare number in feet: no triangle", "2", "12 ft", 148},
        {"50 bare feet against four baselines", "50", "45", 146},
        {"a word is no length", "wide", "7 ft", 145},
        {"feet and inches as written for the user", "6' 6\"", "7' 3\"", 0},
        {"metres", "2 m", "2.5 m", 0},
    };
    for (const Case& c : cases) {
        CLegLengthDlg dlg = Dialog(c.a, c.b);
        EXPECT_EQ(dlg.Check(), c.refusal) << c.what;
        // Emptied after Check, so that the count below covers this case's OnOK alone.
        m_messages.messages.clear();
        EXPECT_EQ(dlg.OnOK(), c.refusal == 0) << c.what;
        EXPECT_EQ(Messages().size(), c.refusal ? 1u : 0u) << c.what;
    }
}

// The texts come in the user's system and read back as the same legs, so OK on unchanged
// texts keeps them and an arrow moves on from them.
TEST_F(CLegLengthDlgTest, UnchangedTextsReturnTheirLegs)
{
    const int leg = 300; // 12' 6"
    CLegLengthDlg dlg(kUsScale, leg, 200, SPoint(0, 0), SPoint(240, 0), 4, m_world.Environment());
    EXPECT_EQ(dlg.m_strLegA, "12' 6\"");
    EXPECT_EQ(dlg.GetLegA(), leg);
    EXPECT_EQ(dlg.GetLegB(), 200);
    // The first argument picks leg A. The step is a tenth of a foot, 12.5 to 12.6, although the
    // text shows feet and inches.
    dlg.StepLeg(true, 1);
    EXPECT_EQ(dlg.GetLegA(), kUsScale.WorldToLogical(12.6));
}

TEST_F(CLegLengthDlgTest, ArrowsStepInTheTextsUnit)
{
    struct Case {
        const char* what;
        const char* text;
        int delta;
        int logical;
    };
    const int metre = kUsScale.WorldToLogical(WorldUnitRatio(kWorldMetre, kWorldFoot));
    // Feet and metres step by 0.1, inches and centimetres by 1. A step below zero stops at 0, as
    // 0.05 m less 0.1 does. A delta of 0 counts as up: 1.5 m becomes 1.6 m.
    const Case cases[] = {
        {"0.05 m down is 0", "0.05 m", -1, 0},
        {"10 in up is 11 in", "10 in", 1, kUsScale.WorldToLogical(11.0 / 12.0)},
        {"1.5 m up", "1.5 m", 0, kUsScale.WorldToLogical(WorldUnitRatio(kWorldMetre, kWorldFoot) * 1.6)},
        {"10 cm down", "10 cm", -1, kUsScale.WorldToLogical(WorldUnitRatio(kWorldCentimetre, kWorldFoot) * 9.0)},
        {"5 ft down", "5 ft", -1, kUsScale.WorldToLogical(4.9)},
    };
    (void)metre;
    for (const Case& c : cases) {
        CLegLengthDlg dlg = Dialog(c.text, "1 ft");
        dlg.StepLeg(true, c.delta);
        // The unit typed sets the step, but the result is written back in the user's system, so
        // metres do not stay metres.
        EXPECT_EQ(dlg.m_strLegA, kUsScale.FormatLengthForUser(c.logical, m_world.Store())) << c.what << ": in the user's system";
        EXPECT_EQ(dlg.m_strLegB, "1 ft") << c.what;
        EXPECT_TRUE(Messages().empty()) << c.what;
    }
    // A bare number steps in the user's unit; a text without a number cannot be
    // stepped: the message, the text as typed.
    CLegLengthDlg bare = Dialog("1 ft", "12");
    bare.StepLeg(false, 1);
    EXPECT_EQ(bare.m_strLegB, kUsScale.FormatLengthForUser(kUsScale.WorldToLogical(12.1), m_world.Store()));
    CLegLengthDlg dlg = Dialog("1 ft", "twelve");
    dlg.StepLeg(false, 1);
    EXPECT_EQ(dlg.m_strLegB, "twelve");
    // The sink is not cleared in this test, so this also shows that the bare number before it
    // stepped without a message.
    EXPECT_EQ(Messages(), std::vector<std::string>{LoadString(86)});
}

TEST_F(CLegLengthDlgTest, WithoutAWindowTheDialogIsCancelled)
{
    CLegLengthDlg alone = Dialog("6 ft", "7 ft");
    EXPECT_EQ(alone.DoModal(), IDCANCEL);
    ScriptedLegLength script;
    // The script changes leg A while the dialog is open, as typing would; 8 ft at 24 units a foot
    // gives the 192 below.
    script.replies.push_back({IDOK, [](CLegLengthDlg& d) { d.m_strLegA = "8 ft"; }});
    CLegLengthDlg dlg = Dialog("6 ft", "7 ft", 4, script.Environment());
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.GetLegA(), 192);
    // The script notes the texts before it applies the reply, so the opening text is still the old
    // one.
    EXPECT_EQ(script.opened.front().first, "6 ft");
}
