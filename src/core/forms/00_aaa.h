#pragma once
// 00_aaa: the main form of a supervisor or user. Header (institution, season, user, SMS
// title, clock, date), logo, the 16 menu headings with their two lists, three quick-access
// areas, theme swatches and the exit. Its activation puts the shared state back after every
// child form or dialog.

#include "platform/ui/form.h"

#include <QList>
#include <QString>
#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class QWidget;

namespace core::menu {
class MenuHost;
}

class Form_00_aaa : public platform::ui::Form {
    Q_OBJECT
public:
    explicit Form_00_aaa(QWidget* parent = nullptr);
    ~Form_00_aaa() override;

    // Runs after every child form or dialog has closed (and once when the form opens).
    void activate() override;

    // The menu as the mouse drives it.
    void clickHeading(int n);
    // A click in list `level` (2 or 3) on row 1..10.
    void clickListRow(int level, int row);
    // A click on the background: lists hidden, no heading active.
    void closeLists();
    // Runs one entry in action mode, as the quick-access areas do.
    void runEntry(const QString& code);

    // What the lists show now (empty when hidden); tests read them.
    QStringList listCaptions(int level) const;
    bool listVisible(int level) const;

    // Test hook: the logo file chooser (an empty text = cancelled).
    static void setLogoPicker(std::function<QString(QWidget*)> picker);

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    class Host;
    class MenuList;

    void refreshHeader();
    void drawList2();
    void drawList3();
    void placeLists();
    void setHeadingBorder(int n, const QString& colour);
    void changeLogo();
    void choosePrinter();
    void setBackground(const QString& picture);
    void showLogo(const QString& file);
    void exitForm();

    std::unique_ptr<Host> host_;
    QLabel* kurumNo_ = nullptr;
    QLineEdit* kurumAdi_ = nullptr;
    QPushButton* sezon_ = nullptr;
    QLabel* kullanici_ = nullptr;
    QLabel* smsBaslik_ = nullptr;
    QLabel* saat_ = nullptr;
    QLabel* tarih_ = nullptr;
    QLabel* logo_ = nullptr;
    QTimer* clock_ = nullptr;
    QList<QPushButton*> headings_;
    QWidget* upperRow_ = nullptr;
    MenuList* list2_ = nullptr;
    MenuList* list3_ = nullptr;
};
