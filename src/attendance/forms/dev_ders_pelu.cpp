/*
 * Gives a teacher one button for each lesson hour of today and opens the attendance entry for the
 * one pressed. The constructor loads the students and the teacher's timetable for the weekday and
 * turns the timetable into hours_, which sets the caption and state of each button. press copies
 * the line's class, lesson and hour into g(), from where the entry form takes them.
 */
#include "attendance/forms/dev_ders_pelu.h"

#include "attendance/forms/common.h"
#include "core/globals.h"
#include "platform/text/formats.h"
#include "platform/ui/messages.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using core::g;

namespace attendance::forms {

// Expects a_ogretmen_n and a_ogretmen_a to be set already: class and lesson are reset here, the
// teacher is not.
Form_dev_ders_pelu::Form_dev_ders_pelu(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("dev_ders_pelu"));
    auto& G = g();
    const QString caption = QStringLiteral(" DEVAMSIZLIK İŞLEMLERİ");
    setWindowTitle(caption.trimmed());
    const QDate day = today();
    const int weekday = day.dayOfWeek();  // Monday 1 .. Sunday 7
    G.a_sinif_n = 0;
    G.a_sinif_a = QString();
    G.a_ders_n = 0;
    G.a_ders_a = QString();
    // This screen does not use the students itself; the entry form opened by press lists them from
    // this cursor.
    if (readStudents(true, G.ak_kosul_c) < 1) platform::cursor(kCurOgrenci).clear();
    const int count = teacherLines();
    if (readTeacherDay(G.a_ogretmen_n.toLongLong(), weekday) < 1) {
        platform::ui::notice(this, QStringLiteral("sql bağlantı hatası"), 3);
        // Lines are numbered from 1 and entry 0 is unused, so 8 hours need 9 entries. The blank
        // lines keep the loop below within range after a failed read.
        hours_ = QList<HourLine>(count + 1);
    } else {
        hours_ = teacherHours(platform::cursor(QStringLiteral("cur_dersprog")), count);
    }

    auto* top = new QVBoxLayout(this);
    top->addWidget(titleLabel(this, caption));
    auto* who = new QHBoxLayout;
    top->addLayout(who);
    auto* name = new QLabel(G.a_ogretmen_a.toString(), this);
    name->setObjectName(QStringLiteral("ogretmen"));
    who->addWidget(name);
    auto* key = new QLabel(G.a_ogretmen_n.toString(), this);
    key->setObjectName(QStringLiteral("ogretmenNo"));
    QFont small = key->font();
    small.setPointSizeF(small.pointSizeF() * 0.8);
    key->setFont(small);
    who->addWidget(key);
    who->addStretch(1);
    who->addWidget(new QLabel(QStringLiteral("Tarih : ") + platform::dateText(day), this));

    auto* grid = new QGridLayout;
    top->addLayout(grid);
    for (int n = 1; n <= count; ++n) {
        grid->addWidget(new QLabel(QStringLiteral("%1. DERS").arg(n), this), n - 1, 0);
        auto* b = new QPushButton(this);
        b->setObjectName(QStringLiteral("saat%1").arg(n));
        b->setMinimumWidth(320);
        // hours_ is indexed by the hour itself, while buttons_ starts at 0, so hour 1 is hours_[1]
        // but buttons_[0].
        const HourLine& h = hours_[n];
        b->setEnabled(h.enabled);
        b->setText(h.caption);
        grid->addWidget(b, n - 1, 1);
        buttons_ << b;
        connect(b, &QPushButton::clicked, this, [this, n] { press(n); });
    }
    top->addWidget(makeCloseButton(), 0, Qt::AlignRight);
    resize(520, 560);
}

// Ignores an hour outside the lines, and gives a notice if the line lacks a class or a lesson
// number. Both checks come before g() is touched, so a refused press leaves the earlier choice in
// place.
void Form_dev_ders_pelu::press(int n)
{
    auto& G = g();
    if (n < 1 || n >= hours_.size()) return;
    const HourLine& h = hours_[n];
    if (h.sinifId <= 0 || h.lessonId <= 0) {
        platform::ui::notice(this, QStringLiteral("Ders veya sınıf seçimi yapılmadı"), 2);
        return;
    }
    G.a_sinif_a = h.sinif;
    G.a_sinif_n = h.sinifId;
    G.a_ders_a = h.lesson;
    G.a_ders_n = h.lessonId;
    // The button's number is also the lesson hour the entry form will edit.
    G.ak_saat2 = n;
    openForm(QStringLiteral("dev_ders_giris"));
}

namespace {
// Registered at program start, so the screen can be opened by this name alone.
[[maybe_unused]] const bool registered =
    platform::ui::registerForm(QStringLiteral("dev_ders_pelu"), [](QWidget* p) { return new Form_dev_ders_pelu(p); });
}

}  // namespace attendance::forms
