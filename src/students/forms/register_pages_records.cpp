// The register's pages "Devamsızlık", "Birebir Etüt", "SMS" and "Kontrol": what the other
// subsystems keep about the current student, its prints and the two one-to-one figures.

#include "core/globals.h"
#include "core/install_settings.h"
#include "platform/table/resultset.h"
#include "platform/text/formats.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "students/forms/00_ogrenci_ana.h"
#include "students/forms/register_buttons.h"
#include "students/forms/register_widgets.h"
#include "students/register.h"
#include "students/register_prints.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using core::g;
using platform::ResultSet;

namespace students::forms {

namespace {

// Text of one column of the list's current row, for the fields of these pages. No current record,
// an unknown column and a null all come back as an empty string. A numeric column loses its
// fraction, so 12.50 gives "12"; any other text is trimmed at both ends.
QString rowText(const ResultSet& rs, const QString& column)
{
    const int row = currentRecNo(rs) > 0 ? rs.current() : -1;
    const int c = rs.columnIndex(column);
    if (row < 0 || c < 0 || rs.isNull(row, c)) return {};
    if (rs.column(c).isNumeric()) return QString::number(rs.number(row, c).wholePart());
    return rs.text(row, c).trimmed();
}

// ---- page 5: Devamsızlık -------------------------------------------------------------

class AttendancePage : public RegisterPage {
public:
    // The buttons look up the list's current row when they are clicked, not when the page is
    // built, so this page needs no refreshRow of its own.
    AttendancePage(Form_00_ogrenci_ana* form) : form_(form)
    {
        auto* l = new QVBoxLayout(this);
        auto* start = new QHBoxLayout;
        start->addWidget(new QLabel(QStringLiteral("Rapor Başlama Tarihi"), this));
        auto* date = platform::ui::displayField(this, QStringLiteral("devraportar"));
        // An invalid date leaves the field empty. The text is set once, here, while the report
        // button passes on the global's value as it stands at the click.
        date->setText(g().devraportar.isValid() ? platform::dateText(g().devraportar) : QString());
        start->addWidget(date);
        start->addStretch(1);
        l->addLayout(start);
        auto* report = platform::ui::plainButton(this, QStringLiteral("Ders Bazında Devamsızlık Raporu"), QStringLiteral("devamRapor"));
        auto* editor = platform::ui::plainButton(this, QStringLiteral("Ders Bazında Devamsızlık İşlemleri"), QStringLiteral("devamIslem"));
        auto* daily = platform::ui::plainButton(this, QStringLiteral("Günlük Devamsızlık Raporları"), QStringLiteral("devamGunluk"));
        for (QPushButton* b : {report, editor, daily}) l->addWidget(b, 0, Qt::AlignLeft);
        l->addStretch(1);
        // The preview opens only after the rows were built; a failed build shows the text in
        // g().hata and stops.
        connect(report, &QPushButton::clicked, this, [this] {
            const qint64 rec = currentRecNo(form_->list());
            if (rec <= 0) return;
            if (!buildLessonAttendanceReport(rec, g().devraportar)) {
                platform::ui::notice(this, g().hata);
                return;
            }
            previewLayout(this, QStringLiteral("devform\\devikitariha"), kLessonAttendance);
        });
        // The student has to be handed over before the form opens, because openForm is given
        // nothing but the form's name. A refused hand-over ends the click without a message.
        connect(editor, &QPushButton::clicked, this, [this] {
            ResultSet& list = form_->list();
            if (!handOverLessonAttendance(list, list.current())) return;
            form_->openForm(QStringLiteral("00_devamtek"));
        });
        // The record number is not tested here: buildDailyAttendanceReport gets whatever
        // currentRecNo gives, and its false ends the click without a notice.
        connect(daily, &QPushButton::clicked, this, [this] {
            if (!buildDailyAttendanceReport(currentRecNo(form_->list()))) return;
            previewLayout(this, QStringLiteral("devform\\devikitarihc"), kDailyAttendance);
        });
    }

private:
    // Borrowed, not owned. The click handlers use it, so the form must live at least as long as
    // the page can be clicked.
    Form_00_ogrenci_ana* form_;
};

// ---- page 6: Birebir Etüt ------------------------------------------------------------

class OneToOnePage : public RegisterPage {
public:
    // shown1_ and shown2_ keep the texts last loaded or saved. The edit handler compares the boxes
    // with them, and refreshRow and save() renew them, which is how an edit is told from an
    // untouched box.
    OneToOnePage(Form_00_ogrenci_ana* form) : form_(form)
    {
        auto* l = new QVBoxLayout(this);
        auto* list = platform::ui::plainButton(this, QStringLiteral("Birebir Raporları"), QStringLiteral("birebirRapor"));
        l->addWidget(list, 0, Qt::AlignLeft);
        auto* f = new QFormLayout;
        // One loop over pointers to the two members gives both boxes the same limits. The
        // validator takes whole numbers from 0 to 9999 and, as a child of its box, is deleted with
        // it.
        for (QLineEdit** box : {&b1_, &b2_}) {
            *box = new QLineEdit(this);
            (*box)->setMaxLength(kFigureDigits);
            (*box)->setValidator(new QIntValidator(0, 9999, *box));
            (*box)->setMaximumWidth(fontMetrics().horizontalAdvance(QStringLiteral("000000")) + 12);
        }
        b1_->setObjectName(QStringLiteral("bbucret1"));
        b2_->setObjectName(QStringLiteral("bbucret2"));
        f->addRow(QStringLiteral("Özel Ders Saati Sayısı"), b1_);
        f->addRow(QStringLiteral("Grup Ders Saati Sayısı"), b2_);
        l->addLayout(f);
        save_ = platform::ui::plainButton(this, QStringLiteral("Kaydet"), QStringLiteral("birebirKaydet"));
        l->addWidget(save_, 0, Qt::AlignLeft);
        auto* sms = platform::ui::plainButton(this, QStringLiteral("Birebir SMS bilgisi"), QStringLiteral("birebirSms"));
        l->addWidget(sms, 0, Qt::AlignLeft);
        l->addStretch(1);
        // A false from buildOneToOneList is shown as an error only when g().hata is something
        // other than "0"; with "0" the click ends quietly. The preview opens in neither case.
        connect(list, &QPushButton::clicked, this, [this] {
            if (!buildOneToOneList(currentRecNo(form_->list()))) {
                if (g().hata != u"0") platform::ui::notice(this, g().hata);
                return;
            }
            previewLayout(this, QStringLiteral("birebir\\bbRAPOR2b"), kOneToOne);
        });
        // editingFinished comes on Enter or when a box loses focus, so the comparison does not run
        // at each key. Both boxes are compared whichever one fired. Typing 5 over a loaded 3 shows
        // the save button; typing the 3 back does not hide it again.
        for (QLineEdit* box : {b1_, b2_})
            connect(box, &QLineEdit::editingFinished, this, [this] {
                if (b1_->text() != shown1_ || b2_->text() != shown2_) save_->show();
            });
        connect(save_, &QPushButton::clicked, this, [this] { save(); });
    }
    // Loads the current row's figures whether or not the page is the one shown, with "0" for a
    // figure that is missing. Boxes and shown texts get the same value, so the edit handler sees
    // no difference afterwards; figures typed but not saved are replaced.
    void refreshRow(bool) override
    {
        const ResultSet& rs = form_->list();
        shown1_ = rowText(rs, QStringLiteral("bbucret1"));
        shown2_ = rowText(rs, QStringLiteral("bbucret2"));
        if (shown1_.isEmpty()) shown1_ = QStringLiteral("0");
        if (shown2_.isEmpty()) shown2_ = QStringLiteral("0");
        b1_->setText(shown1_);
        b2_->setText(shown2_);
    }

private:
    // Saves to the student who is current at the click, while the boxes hold what refreshRow
    // loaded last. The two belong together only if refreshRow runs on each row change; otherwise
    // one student's figures would land on another.
    void save()
    {
        const qint64 rec = currentRecNo(form_->list());
        if (rec <= 0) return;
        // Any answer but "0" is a failure. The method then leaves before the shown texts are
        // renewed, so the boxes still count as edited and the button stays for another try.
        if (saveOneToOneFigures(rec, b1_->text(), b2_->text()) != u"0") {
            platform::ui::warn(this, QStringLiteral("Kaydetme hatası"), g().hata);
            return;
        }
        shown1_ = b1_->text();
        shown2_ = b2_->text();
        save_->hide();
    }

    Form_00_ogrenci_ana* form_;
    QLineEdit* b1_ = nullptr;
    QLineEdit* b2_ = nullptr;
    QPushButton* save_ = nullptr;
    QString shown1_, shown2_;
};

// ---- page 7: SMS ---------------------------------------------------------------------

class MessagesPage : public RegisterPage {
public:
    // showMessages() finds the ticks and the output options by their position in boxes_ and
    // options_, so the order in which the loops below add them is part of the logic.
    MessagesPage(Form_00_ogrenci_ana* form) : form_(form)
    {
        auto* l = new QVBoxLayout(this);
        auto* ticks = new QHBoxLayout;
        // Positions 0 to 3 go into MessageTicks in this order. A person inserted or moved here has
        // to be moved there too.
        const QList<QPair<QString, QString>> persons{{QStringLiteral("Öğrenci"), QStringLiteral("smsOgrenci")},
                                                     {QStringLiteral("Anne"), QStringLiteral("smsAnne")},
                                                     {QStringLiteral("Baba"), QStringLiteral("smsBaba")},
                                                     {QStringLiteral("Veli"), QStringLiteral("smsVeli")}};
        for (const auto& [caption, name] : persons) {
            auto* c = new QCheckBox(caption, this);
            c->setObjectName(name);
            c->setChecked(true);
            boxes_ << c;
            ticks->addWidget(c);
        }
        ticks->addStretch(1);
        l->addLayout(ticks);
        auto* options = new QHBoxLayout;
        auto* group = new QButtonGroup(this);
        // "Yazıcı" has letters outside ASCII, so the plain literals are decoded explicitly as
        // UTF-8. The button group keeps one option on at a time, and the first is ticked below so
        // that there is a choice from the start.
        for (const char* caption : {"Ekran", "Yazıcı", "Excel"}) {
            auto* r = new QRadioButton(QString::fromUtf8(caption), this);
            r->setObjectName(QStringLiteral("sms_") + QString::fromUtf8(caption));
            group->addButton(r);
            options->addWidget(r);
            options_ << r;
        }
        options_[0]->setChecked(true);
        options->addStretch(1);
        l->addLayout(options);
        auto* show = platform::ui::plainButton(this, QStringLiteral("Öğrenciye Gönderilmiş Tüm Mesajlar "), QStringLiteral("smsMesajlar"));
        l->addWidget(show, 0, Qt::AlignLeft);
        l->addStretch(1);
        connect(show, &QPushButton::clicked, this, [this] { showMessages(); });
    }

private:
    // Has the current student's messages built for the ticked persons and then turns to the chosen
    // output. sinif and no are copied before the build, so they belong to the clicked row even if
    // the build moves the list.
    void showMessages()
    {
        ResultSet& list = form_->list();
        if (currentRecNo(list) <= 0) return;
        const MessageTicks ticks{boxes_[0]->isChecked(), boxes_[1]->isChecked(), boxes_[2]->isChecked(), boxes_[3]->isChecked()};
        const QString sinif = rowText(list, QStringLiteral("sinif"));
        const QString no = rowText(list, QStringLiteral("no"));
        if (!buildStudentMessages(list, list.current(), ticks)) return;
        if (options_[0]->isChecked()) {
            form_->openForm(QStringLiteral("smssonuc"));
        } else if (options_[1]->isChecked()) {
            // sinif reaches the layout through this global, so it must be set before the preview
            // is opened.
            g().degisken2 = sinif;
            // The number goes to the layout as its own variable: degisken3 is not a layout global.
            previewLayout(this, QStringLiteral("webyazici1\\SMSogrenci"), kSentMessages, {{QStringLiteral("degisken3"), no}});
        }
    }

    Form_00_ogrenci_ana* form_;
    QList<QCheckBox*> boxes_;
    QList<QRadioButton*> options_;
};

// ---- page 9: Kontrol -----------------------------------------------------------------

class CheckPage : public RegisterPage {
public:
    // The upper grid shows the student's season flags, the lower one kCheckLines lines of records
    // found under the same name. runCheck() fills both, and the buttons of a line later read their
    // record number back from the texts on the screen.
    CheckPage(Form_00_ogrenci_ana* form) : form_(form)
    {
        auto* l = new QVBoxLayout(this);
        auto* seasons = new QGridLayout;
        // Column i stands for one season: i = 0 is captioned 2021 and named kontrol_sezon21, i = 4
        // is 2025 and kontrol_sezon25. runCheck() builds the list's column names from the same 21
        // + i, so both loops must change together.
        for (int i = 0; i < 5; ++i) {
            seasons->addWidget(new QLabel(QString::number(2021 + i), this), 0, i);
            auto* flag = platform::ui::displayField(this, QStringLiteral("kontrol_sezon%1").arg(21 + i));
            flags_ << flag;
            seasons->addWidget(flag, 1, i);
        }
        name_ = platform::ui::displayField(this, QStringLiteral("kontrol_ad"));
        rec_ = platform::ui::displayField(this, QStringLiteral("kontrol_kayit"));
        seasons->addWidget(name_, 0, 5);
        seasons->addWidget(rec_, 1, 5);
        l->addLayout(seasons);
        auto* check = platform::ui::plainButton(this, QStringLiteral("Kontrol"), QStringLiteral("kontrol"));
        l->addWidget(check, 0, Qt::AlignLeft);
        auto* lines = new QGridLayout;
        const QStringList heads{QStringLiteral("Kayıt No"), QStringLiteral("Grup"), QStringLiteral("Sezon"),
                                QStringLiteral("Kurum"), QStringLiteral("Muhasebe")};
        for (int c = 0; c < heads.size(); ++c) lines->addWidget(new QLabel(heads[c], this), 0, c);
        auto* choice = new QButtonGroup(this);
        for (int i = 0; i < kCheckLines; ++i) {
            QList<QLineEdit*> cells;
            for (int c = 0; c < 5; ++c) {
                auto* e = platform::ui::displayField(this, QStringLiteral("kontrol_%1_%2").arg(i + 1).arg(c + 1));
                cells << e;
                lines->addWidget(e, i + 1, c);
            }
            cells_ << cells;
            auto* fee = platform::ui::plainButton(this, QStringLiteral("Muhasebe"), QStringLiteral("kontrolMuhasebe%1").arg(i + 1));
            // i is captured by value, so each button keeps its own line after the loop has ended;
            // a reference would dangle.
            connect(fee, &QPushButton::clicked, this, [this, i] { showFee(lineRec(i)); });
            lines->addWidget(fee, i + 1, 5);
            auto* option = new QRadioButton(this);
            option->setObjectName(QStringLiteral("kontrolSecim%1").arg(i + 1));
            // The line index is the button's id, which idClicked hands back to the handler below.
            choice->addButton(option, i);
            lines->addWidget(option, i + 1, 6);
            auto* record = platform::ui::plainButton(this, QString(), QStringLiteral("kontrolKayit%1").arg(i + 1));
            connect(record, &QPushButton::clicked, this, [this, i] { showFee(recordOf(i)); });
            records_ << record;
            lines->addWidget(record, i + 1, 7);
        }
        l->addLayout(lines);
        auto* codeRow = new QHBoxLayout;
        codeRow->addWidget(new QLabel(QStringLiteral("Kod"), this));
        code_ = new QLineEdit(this);
        code_->setObjectName(QStringLiteral("kontrolKod"));
        code_->setEchoMode(QLineEdit::Password);
        codeRow->addWidget(code_);
        codeRow->addStretch(1);
        l->addLayout(codeRow);
        l->addStretch(1);
        connect(check, &QPushButton::clicked, this, [this] { runCheck(); });
        // The chosen line's record number becomes the caption of every button in records_, so
        // after a choice they all lead to that one record. An empty line gives empty captions.
        connect(choice, &QButtonGroup::idClicked, this, [this](int i) {
            const QString rec = cells_[i][0]->text();
            for (QPushButton* b : records_) b->setText(rec);
        });
    }

private:
    // The number is read back from the displayed text, here and in recordOf(). An empty text
    // converts to 0, and showFee() passes that on to mayOpenCheckedRecord().
    qint64 lineRec(int i) const { return cells_[i][0]->text().toLongLong(); }
    qint64 recordOf(int i) const { return records_[i]->text().toLongLong(); }
    // The cells are cleared before anything else, so a missing student, a failed read or a shorter
    // result leaves no lines of an earlier check behind.
    void runCheck()
    {
        for (auto& cells : cells_)
            for (QLineEdit* e : cells) e->clear();
        const ResultSet& list = form_->list();
        if (currentRecNo(list) <= 0) return;
        name_->setText(rowText(list, QStringLiteral("adisoyadi")));
        rec_->setText(rowText(list, QStringLiteral("rec_no")));
        for (int i = 0; i < 5; ++i) flags_[i]->setText(rowText(list, QStringLiteral("sezon%1").arg(21 + i)));
        QList<CheckLine> lines;
        if (!readSameName(rowText(list, QStringLiteral("adisoyadi")), lines)) {
            platform::ui::notice(this, g().hata);
            return;
        }
        // Each record found takes the line of the same index, so lines may hold at most
        // kCheckLines entries. The five values follow the order of the headings.
        for (int i = 0; i < lines.size(); ++i) {
            const CheckLine& c = lines[i];
            const QStringList values{QString::number(c.recNo), QString::number(c.group), QString::number(c.season),
                                     QString::number(c.institution), QString::number(c.feeRows)};
            for (int k = 0; k < 5; ++k) cells_[i][k]->setText(values[k]);
        }
    }
    // Every button that shows a record's fee rows asks for the access code.
    void showFee(qint64 rec)
    {
        // A non-empty text here stops the click with a notice, before the typed code is looked at.
        const QString missing = core::accessCodeMissing(core::installSettings().controlAccessCode, QStringLiteral("control"));
        if (!missing.isEmpty()) {
            platform::ui::notice(this, missing);
            return;
        }
        // The typed code, the configured code and the record number are judged together; a refusal
        // ends the click without a message.
        if (!mayOpenCheckedRecord(code_->text(), core::installSettings().controlAccessCode, rec)) return;
        // The rows go into the kShownRows cursor, and showRows is then called with only a title,
        // so the read has to come first. A failed read shows g().hata and opens nothing.
        ResultSet& shown = platform::cursor(kShownRows);
        if (!readFeeRows(rec, shown)) {
            platform::ui::notice(this, g().hata);
            return;
        }
        showRows(this, QStringLiteral("Muhasebe"));
    }

    Form_00_ogrenci_ana* form_;
    QList<QLineEdit*> flags_;
    QLineEdit* name_ = nullptr;
    QLineEdit* rec_ = nullptr;
    // Indexed by line, then by column in the order of the headings. The constructor fills it once,
    // and the handlers rely on each line being there.
    QList<QList<QLineEdit*>> cells_;
    QList<QPushButton*> records_;
    QLineEdit* code_ = nullptr;
};

// Runs during static initialisation and enters the four factories by page number. Everything else
// here is in an unnamed namespace, so this is the only way to reach the pages. The && chain stops
// at the first refused number. The pages are created without a parent, so whoever calls a factory
// has to take ownership.
[[maybe_unused]] const bool registered =
    registerRegisterPage(5, [](Form_00_ogrenci_ana* f) -> RegisterPage* { return new AttendancePage(f); }) &&
    registerRegisterPage(6, [](Form_00_ogrenci_ana* f) -> RegisterPage* { return new OneToOnePage(f); }) &&
    registerRegisterPage(7, [](Form_00_ogrenci_ana* f) -> RegisterPage* { return new MessagesPage(f); }) &&
    registerRegisterPage(9, [](Form_00_ogrenci_ana* f) -> RegisterPage* { return new CheckPage(f); });

}  // namespace

}  // namespace students::forms
