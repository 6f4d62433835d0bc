#pragma once
// sss_hesap: the scoring run of the open exam, its eight step lines repainted as the engine
// reports them, and the form closing itself at the eleventh tick after the last step.

#include "platform/ui/form.h"

#include <QList>

class QLabel;
class QTimer;

class Form_sss_hesap : public platform::ui::Form {
    Q_OBJECT
public:
    explicit Form_sss_hesap(QWidget* parent = nullptr);

    // The tick of the closing timer (1000 ms); tests make it short.
    static void setTickInterval(int ms);
    // Runs the eight steps (also run when the form is first shown).
    void run();
    bool finished() const { return finished_; }
    QString statusLine() const;
    QString stepStatus(int step) const;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void progress(int step, int current, int total, bool done);
    void tick();

    struct Line {
        QLabel *caption, *current, *total, *status;
        bool running;
    };
    QList<Line> lines_;
    QLabel* status_ = nullptr;
    QLabel* end_ = nullptr;
    QTimer* timer_ = nullptr;
    bool started_ = false;
    bool finished_ = false;
};
