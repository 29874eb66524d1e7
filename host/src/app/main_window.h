#pragma once

#include <QWebEngineView>
#include <QWidget>

#include "config/host_config.h"

namespace parlune::app {

// The frameless window "main". Closing it only hides it: the page and the client's connections live on.
class MainWindow : public QWidget {
    Q_OBJECT
  public:
    MainWindow(const config::WindowConfig& config, QWebEnginePage* page, QWidget* parent = nullptr);

    QString label() const { return label_; }
    QWebEngineView* view() const { return view_; }

    // Un-minimise, show and focus, each attempted whatever happened to the one before.
    void showAndFocus();
    void toggleMaximized();

  signals:
    void focusChanged(bool focused);
    void resized(QSize size);

  protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    QString label_;
    QWebEngineView* view_;
};

}  // namespace parlune::app
