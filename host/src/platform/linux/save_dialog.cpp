#include "platform/linux/save_dialog.h"

#include <QApplication>
#include <QFileDialog>
#include <utility>

namespace parlune::platform {

void QtSaveDialog::ask(const QString& defaultFileName, Done done) {
    // Widgets need a QApplication; without one there is no dialog to show.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) {
        done(std::unexpected(QStringLiteral("Kaydetme penceresi açılamadı.")));
        return;
    }

    // Owned by itself from here on: deleted once it has answered.
    auto* dialog = std::make_unique<QFileDialog>().release();
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->selectFile(defaultFileName);
    QObject::connect(dialog, &QDialog::finished, dialog,
                     [dialog, done = std::move(done)](int result) mutable {
                         // Answer once, however often the dialog finishes before it is gone.
                         if (!done) return;
                         const Done answer = std::exchange(done, nullptr);
                         dialog->deleteLater();
                         const QStringList chosen = dialog->selectedFiles();
                         if (result != QDialog::Accepted || chosen.isEmpty()) {
                             answer(std::optional<QString>());
                             return;
                         }
                         answer(std::optional<QString>(chosen.first()));
                     });
    // open(), not exec(): the event loop keeps serving other requests while the user decides.
    dialog->open();
}

std::unique_ptr<SaveDialog> makeSaveDialog() {
    return std::make_unique<QtSaveDialog>();
}

}  // namespace parlune::platform
