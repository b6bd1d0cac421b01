// The help window: the help text one page of 25 lines at a time, turned with keys and the mouse.
#pragma once

#include <QDialog>
#include <QImage>
#include <cstdint>
#include <functional>

class QLabel;
class QTimer;
class QToolButton;

namespace bt {

class HelpLineStore;

// The page itself: an off-screen canvas that the window draws on and the paint event shows. The
// canvas holds the screen's scale of device pixels per logical pixel; the window draws on it
// in logical pixels.
class HelpPageView : public QWidget {
    Q_OBJECT
  public:
    explicit HelpPageView(QWidget* parent);
    QImage& canvas() { return image; }
    // The page's lines as plain text, without their mark-up, for assistive technology.
    const QString& text() const { return text_; }
    void setText(const QString& text);
    // Asked to draw the whole page again when a new screen scale has emptied the canvas.
    std::function<void()> onRescaled;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QImage image;
    QString text_;
};

class HelpWindow : public QDialog {
    Q_OBJECT
  public:
    explicit HelpWindow(QWidget* parent = nullptr);  // shows the shipped help text
    explicit HelpWindow(const HelpLineStore& store, QWidget* parent = nullptr);

    // Places the window 20 pixels right of and below the main window, shows page 1 and runs
    // the window modally; returns when it is closed.
    void openHelp(QWidget* mainWindow);

    void redrawPage();
    void clearPage();
    void drawPage();
    void stepPage(uint8_t dir);  // 1 forward, 2 back, 0 the last direction asked for
    void firstPage();

    void keyDown(int key);
    void keyTyped(int key);
    void onPageNumberPressed(Qt::MouseButton button);
    void onPageNumberReleased();
    void onPageTimer();
    void onFirstPageClicked();

    static int pagesFor(int lineCount);  // whole or partial pages of 25 lines, 1..255

    QLabel* subtitle;
    QLabel* pageCaption;
    QLabel* upCaption;
    QLabel* downCaption;
    QToolButton* firstPageButton;
    QLabel* pageNumberDisplay;
    HelpPageView* pageView;
    QTimer* pageTimer;

    uint8_t pageNr = 1;
    uint8_t pageCount = 1;
    uint8_t lineNr = 0;
    uint8_t pageDir = 1;  // kept from one opening to the next

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void showPageNr();

    const HelpLineStore& store;
};

}  // namespace bt
