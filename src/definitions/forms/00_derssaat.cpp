/*
 * Edits the lesson start times of the three day types in one grid of fields. The constructor reads
 * the settings row into the cursor "sil", unpacks it and keeps its record number in recNo_. save
 * runs the other way: typed collects the fields, packStartTimes turns them into column values in
 * g().alanlar, and opf::sql_yaz writes them to that record. The times in use are replaced only
 * after the write has succeeded.
 */
#include "definitions/forms/00_derssaat.h"

#include "core/globals.h"
#include "core/opf.h"
#include "platform/ui/messages.h"

#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using core::g;

namespace definitions::forms {

namespace {
// Cursor name shared by the read in the constructor and the write in save.
const QString kSil = QStringLiteral("sil");
}

Form_00_derssaat::Form_00_derssaat(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("00_derssaat"));
    setWindowTitle(QStringLiteral("DERS SAATLERİ"));
    platform::CursorRegistry::instance().closeAll();
    g().sql_yer = 0;
    opf::demirdenal(kSil, kStartTimeKind);
    platform::ResultSet& rs = platform::cursor(kSil);
    StartTimes stored{};
    // If no row came back, stored keeps its empty texts, so the fields start blank and haveRow_
    // stays false, which makes save refuse.
    if (rs.goFirst()) {
        const int key = rs.columnIndex(u"rec_no");
        // A missing, null or zero rec_no also leaves haveRow_ false, though the times of the row
        // are still shown.
        if (key >= 0 && !rs.isNull(rs.current(), key)) {
            recNo_ = rs.number(rs.current(), key).wholePart();
            g().sql_yer = qlonglong(recNo_);
            haveRow_ = recNo_ != 0;
        }
        stored = unpackStartTimes(rs, rs.current());
    }

    auto* top = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral("DERS SAATLERİ"), this);
    title->setObjectName(QStringLiteral("baslik"));
    QFont f = title->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.3);
    title->setFont(f);
    title->setAlignment(Qt::AlignCenter);
    top->addWidget(title);

    auto* panels = new QHBoxLayout;
    top->addLayout(panels);
    const QStringList panelTitles{QStringLiteral("Hafta İçi"), QStringLiteral("Cumartesi"), QStringLiteral("Pazar")};
    // Measured on six characters, one more than a slot holds, plus 14 pixels for the frame and
    // margins.
    const int width = fontMetrics().horizontalAdvance(QStringLiteral("00:000")) + 14;
    for (int d = 0; d < kDayTypes; ++d) {
        auto* box = new QGroupBox(panelTitles[d], this);
        box->setObjectName(QStringLiteral("panel%1").arg(d + 1));
        auto* grid = new QGridLayout(box);
        grid->setVerticalSpacing(2);
        grid->addWidget(new QLabel(QStringLiteral("Giriş"), box), 0, 1);
        grid->addWidget(new QLabel(QStringLiteral("Öğretmen"), box), 0, 2);
        grid->addWidget(new QLabel(QStringLiteral("Çıkış"), box), 0, 3);
        QList<QLineEdit*> column;
        for (int b = 0; b < kSlotCount; ++b) {
            grid->addWidget(new QLabel(QStringLiteral("%1. Ders").arg(b + 1), box), b + 1, 0);
            auto* e = new QLineEdit(box);
            // Names count from 1 while the indexes count from 0: day type 0, slot 4 becomes
            // saat_1_5.
            e->setObjectName(QStringLiteral("saat_%1_%2").arg(d + 1).arg(b + 1));
            platform::ui::limitTyping(e, kSlotWidth);
            e->setFixedWidth(width);
            // Shown as stored; the blanks that fill a slot to five characters are not typed.
            QString s = stored[size_t(b)][size_t(d)];
            while (s.endsWith(u' ')) s.chop(1);
            e->setText(s);
            grid->addWidget(e, b + 1, 1);
            column << e;
        }
        fields_ << column;
        panels->addWidget(box);
    }
    // Tab order: down each panel, then the next panel.
    for (int d = 0; d < kDayTypes; ++d)
        for (int b = 0; b < kSlotCount; ++b) {
            // From slot 19 of day type 0 the next field is slot 0 of day type 1; the last slot of
            // the last day type has no successor and gives null.
            QLineEdit* next = b + 1 < kSlotCount ? fields_[d][b + 1] : d + 1 < kDayTypes ? fields_[d + 1][0] : nullptr;
            if (next) setTabOrder(fields_[d][b], next);
        }

    addSaveRow(top, [this] { save(); });
}

// The indexes swap here: fields_ is ordered by day type and then slot, StartTimes by slot and then
// day type. slotText brings each typed text into slot form.
StartTimes Form_00_derssaat::typed() const
{
    StartTimes t;
    for (int d = 0; d < kDayTypes; ++d)
        for (int b = 0; b < kSlotCount; ++b) t[size_t(b)][size_t(d)] = slotText(fields_[d][b]->text());
    return t;
}

void Form_00_derssaat::save()
{
    // Without the settings row (the reader could not add it) there is nothing to update:
    // an insert here would make a row without its kind.
    if (!haveRow_) {
        platform::ui::notice(this, QStringLiteral("hata"));
        return;
    }
    const StartTimes t = typed();
    g().alanlar = packStartTimes(t);
    // sql_yer is a global shared with other forms, so it is set again from recNo_ right before the
    // write instead of relying on the value left by the constructor.
    g().sql_yer = qlonglong(recNo_);
    opf::sql_yaz(g().sql_demir, kSil, false);
    // The write reports its result through g().hata, where "0" means success. On any other value
    // the form stays open and the times in use remain as they were.
    if (g().hata != u"0") {
        platform::ui::notice(this, QStringLiteral("hata"));
        return;
    }
    // Unpacks the values just written rather than using t directly, so the times in use match what
    // a later read of the row would unpack.
    applyStartTimes(unpackStartTimes(g().alanlar));
    accept();
}

namespace {
[[maybe_unused]] const bool registered =
    platform::ui::registerForm(QStringLiteral("00_derssaat"), [](QWidget* p) { return new Form_00_derssaat(p); });
}

}  // namespace definitions::forms
