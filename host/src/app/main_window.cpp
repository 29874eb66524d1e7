#include "app/main_window.h"

#include <QCloseEvent>
#include <QVBoxLayout>

namespace parlune::app {

MainWindow::MainWindow(const config::WindowConfig& config, QWebEnginePage* page, QWidget* parent)
    : QWidget(parent), label_(config.label), view_(new QWebEngineView(this)) {
    setWindowTitle(config.title);
    if (!config.decorations) setWindowFlag(Qt::FramelessWindowHint);
    resize(config.size);
    setMinimumSize(config.minimumSize);
    if (!config.resizable) setFixedSize(config.size);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_);
    view_->setPage(page);
    view_->setContextMenuPolicy(Qt::NoContextMenu);
}

void MainWindow::showAndFocus() {
    if (isMinimized()) setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
    view_->setFocus();
}

void MainWindow::toggleMaximized() {
    if (isMaximized()) {
        showNormal();
    } else {
        showMaximized();
    }
}

void MainWindow::closeEvent(QCloseEvent* event) {
    hide();
    event->ignore();
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    emit resized(event->size());
}

void MainWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange) emit focusChanged(isActiveWindow());
    if (event->type() == QEvent::WindowStateChange) emit resized(size());
}

}  // namespace parlune::app
