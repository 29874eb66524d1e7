#include <gtest/gtest.h>

#include <QSet>

#include "platform/accelerator.h"

namespace parlune::platform {
namespace {

struct ValidCase {
    const char* text;
    unsigned modifiers;
    Qt::Key key;
};

class AcceleratorAccepts : public testing::TestWithParam<ValidCase> {};

TEST_P(AcceleratorAccepts, ReadsModifiersAndKey) {
    const auto parsed = parseAccelerator(QString::fromUtf8(GetParam().text));
    ASSERT_TRUE(parsed.has_value()) << qPrintable(parsed.error());
    EXPECT_EQ(parsed->modifiers, GetParam().modifiers);
    EXPECT_EQ(parsed->key, GetParam().key);
}

INSTANTIATE_TEST_SUITE_P(
    Strings, AcceleratorAccepts,
    testing::Values(
        ValidCase{"CommandOrControl+Shift+K", Accelerator::CommandOrControl | Accelerator::Shift, Qt::Key_K},
        ValidCase{"alt+f12", Accelerator::Alt, Qt::Key_F12}, ValidCase{"F24", 0, Qt::Key_F24},
        ValidCase{"F1", 0, Qt::Key_F1}, ValidCase{"Space", 0, Qt::Key_Space},
        ValidCase{"CommandOrControl+1", Accelerator::CommandOrControl, Qt::Key_1},
        ValidCase{"cmdorctrl+alt+shift+pagedown",
                  Accelerator::CommandOrControl | Accelerator::Alt | Accelerator::Shift, Qt::Key_PageDown},
        ValidCase{"Shift+CommandOrControl+z", Accelerator::CommandOrControl | Accelerator::Shift, Qt::Key_Z},
        ValidCase{"ESCAPE", 0, Qt::Key_Escape}, ValidCase{"Alt+Enter", Accelerator::Alt, Qt::Key_Return},
        ValidCase{"f", 0, Qt::Key_F}, ValidCase{"0", 0, Qt::Key_0},
        ValidCase{"CommandOrControl + Backspace", Accelerator::CommandOrControl, Qt::Key_Backspace}));

class AcceleratorRejects : public testing::TestWithParam<const char*> {};

TEST_P(AcceleratorRejects, WithAnExplanation) {
    const auto parsed = parseAccelerator(QString::fromUtf8(GetParam()));
    ASSERT_FALSE(parsed.has_value());
    EXPECT_FALSE(parsed.error().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Strings, AcceleratorRejects,
                         testing::Values("", "   ", "Shift+", "+K", "Shift++K", "Shift",
                                         "CommandOrControl+Alt", "F25", "F0", "F01", "Shift+Shift+A",
                                         "CommandOrControl+CmdOrCtrl+A", "Hyper+A", "Ctrl+A", "Super+A",
                                         "K+Shift", "A+B", "Plus", "Shift+Ä", "Shift+ab", "Numpad1"));

TEST(AcceleratorId, IsTheSameForEverySpellingOfOneCombination) {
    const auto a = parseAccelerator(QStringLiteral("CommandOrControl+Shift+K"));
    const auto b = parseAccelerator(QStringLiteral("shift+cmdorctrl+k"));
    ASSERT_TRUE(a && b);
    EXPECT_EQ(*a, *b);
    EXPECT_EQ(a->id(), b->id());
    EXPECT_GT(a->id(), 0);
}

TEST(AcceleratorId, DiffersBetweenCombinations) {
    // Keys whose Qt codes share a low byte (F1 and "0", Escape and nothing else) must still differ.
    QSet<int> ids;
    int count = 0;
    for (const char* key :
         {"A",     "Z",      "0",     "9",   "F1",        "F24",    "Space", "Up",  "Down",   "Left",
          "Right", "Escape", "Enter", "Tab", "Backspace", "Delete", "Home",  "End", "PageUp", "PageDown"}) {
        for (const char* modifiers :
             {"", "CommandOrControl+", "Alt+", "Shift+", "CommandOrControl+Alt+Shift+"}) {
            const auto parsed = parseAccelerator(QString::fromUtf8(modifiers) + QString::fromUtf8(key));
            ASSERT_TRUE(parsed.has_value()) << modifiers << key;
            ids.insert(parsed->id());
            ++count;
        }
    }
    EXPECT_EQ(ids.size(), count);
}

}  // namespace
}  // namespace parlune::platform
