#pragma once
// oo_online: the online answer sheet of an open exam beside its PDF booklet. One line a
// question of the chosen test with "A" to "E" and "x"; a minute tick counts the minutes,
// saves every sixth tick and saves and closes at the exam's end or the student's limit.
// Every close saves; a close whose save fails keeps the sheet open once.

#include "exam_reports/online_sheet.h"
#include "platform/ui/form.h"

#include <QBuffer>

class QButtonGroup;
class QLineEdit;
class QPdfDocument;
class QPdfView;
class QTableView;
class QTimer;

namespace platform::ui {
class ResultSetModel;
}

class Form_oo_online : public platform::ui::Form {
    Q_OBJECT
public:
    explicit Form_oo_online(QWidget* parent = nullptr);
    ~Form_oo_online() override;

    // The tick's interval in milliseconds for the sheets opened after the call (tests).
    static void setTickInterval(int ms);

    void activate() override;
    // One tick of the minute timer, as the timer runs it.
    void tick();
    void chooseTest(int test);
    // A click on the option cell (1..5, 0 = "x") of grid row `gridRow`.
    void markAnswer(int gridRow, int option);
    void chooseBooklet(int booklet);
    void refreshPdf();
    void done(int r) override;
    // Without a result row the sheet says so and does not open.
    int exec() override;

    sinav::OnlineSheet& sheet() { return sheet_; }
    QTimer* timer() const { return timer_; }
    QPdfDocument* document() const { return doc_; }

protected:
    void showEvent(QShowEvent* e) override;

private:
    void runActivation();
    void showCounters();
    void afterTick(sinav::OnlineSheet::Outcome outcome, int savesBefore);
    void closeWithoutSave();
    void loadPdf();

    sinav::OnlineSheet sheet_;
    QTimer* timer_ = nullptr;
    QTableView* grid_ = nullptr;
    platform::ui::ResultSetModel* model_ = nullptr;
    QButtonGroup* tests_ = nullptr;
    QButtonGroup* booklets_ = nullptr;
    QLineEdit *toEnd_ = nullptr, *used_ = nullptr, *left_ = nullptr, *source_ = nullptr, *saves_ = nullptr;
    QPdfDocument* doc_ = nullptr;
    QPdfView* view_ = nullptr;
    QBuffer bytes_;
    bool activated_ = false;
    bool noSave_ = false;       // the close after opening without a row
    bool closeFailedOnce_ = false;
    int shownTest_ = 1;
};
