/*
 * Plays the user of the Qt save dialog and checks what the callback receives. ask() opens the
 * dialog and finds its widget; the test then accepts or rejects it and runs the event loop until
 * the dialog is gone. By then exactly one answer must have been collected.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QPointer>
#include <QTemporaryDir>

#include "platform/linux/save_dialog.h"
#include "transfer_test_support.h"

namespace parlune::platform {
namespace {

using Chosen = Result<std::optional<QString>>;

// The save dialog object is not asked for its widget, so the visible one is looked up among the
// top-level windows.
QFileDialog* openFileDialog() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* dialog = qobject_cast<QFileDialog*>(widget); dialog != nullptr && dialog->isVisible()) {
            return dialog;
        }
    }
    return nullptr;
}

class QtSaveDialogTest : public ::testing::Test {
  protected:
    // Opens the dialog and returns it while it waits for the user; the event loop is never blocked.
    QPointer<QFileDialog> ask(const QString& defaultFileName) {
        saveDialog.ask(defaultFileName, [this](Chosen chosen) { answers.append(std::move(chosen)); });
        EXPECT_TRUE(answers.isEmpty());
        return openFileDialog();
    }

    QtSaveDialog saveDialog;
    QList<Chosen> answers;
};

TEST_F(QtSaveDialogTest, AnswersTheChosenPath) {
    QTemporaryDir folder;
    QPointer<QFileDialog> dialog = ask(QStringLiteral("rapor 2024.pdf"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
    ASSERT_EQ(dialog->selectedFiles().size(), 1);
    EXPECT_TRUE(dialog->selectedFiles().first().endsWith(QStringLiteral("/rapor 2024.pdf")));

    // The folder is changed after opening, so the expected path lies in the temporary folder.
    dialog->setDirectory(folder.path());
    dialog->selectFile(QStringLiteral("rapor 2024.pdf"));
    static_cast<QDialog*>(dialog.data())->accept();  // QFileDialog hides accept() from the outside
    // The QPointer turns null when the dialog is destroyed, which also shows that it does not
    // linger after answering.
    ASSERT_TRUE(transfer_test::waitUntil([&] { return dialog.isNull(); }));

    ASSERT_EQ(answers.size(), 1);
    ASSERT_TRUE(answers.front().has_value());
    EXPECT_EQ(answers.front().value(),
              std::optional<QString>(folder.filePath(QStringLiteral("rapor 2024.pdf"))));
}

TEST_F(QtSaveDialogTest, CancelAnswersNothingChosen) {
    QPointer<QFileDialog> dialog = ask(QStringLiteral("a.txt"));
    ASSERT_NE(dialog, nullptr);
    dialog->reject();
    ASSERT_TRUE(transfer_test::waitUntil([&] { return dialog.isNull(); }));

    ASSERT_EQ(answers.size(), 1);
    ASSERT_TRUE(answers.front().has_value());
    // Cancelling is a success with no path, not an error.
    EXPECT_FALSE(answers.front()->has_value());
}

}  // namespace
}  // namespace parlune::platform
