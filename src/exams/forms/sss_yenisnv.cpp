/*
 * Edits the definition of an exam, new or existing. definitionOpen supplies an ExamDefinition that
 * fills the widgets, input() gathers them into a fresh one, and save() passes that to
 * definitionSave. The PDF fields exchange their references with the pool and preview forms through
 * the global havuz_ad. View-only rights block saving and picking from the pool, while an online
 * exam locks the name and note and hides the wrong-answer choices.
 */
#include "exams/forms/sss_yenisnv.h"

#include "core/globals.h"
#include "platform/ui/entered_text.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

using core::g;

namespace sinav::forms {

namespace {

const QString kTint = QStringLiteral("background-color: rgb(255, 204, 204);");
const QString kDateTime = QStringLiteral("dd.MM.yyyy HH:mm");

[[maybe_unused]] const bool registered = platform::ui::registerForm(
    QStringLiteral("sss_yenisnv"), [](QWidget* parent) { return new Form_sss_yenisnv(parent); });

}  // namespace

Form_sss_yenisnv::Form_sss_yenisnv(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("sss_yenisnv"));
    auto& G = g();
    // Both conditions are needed: the origin must be "o" and sql_yer must be non-zero. With
    // sql_yer at 0 the exam is edited like an ordinary one.
    online_ = G.gelen.toString() == u"o" && G.sql_yer.toLongLong() != 0;
    const bool viewOnly = zuvRights().viewOnly;
    const ExamDefinition d = definitionOpen(QDateTime::currentDateTime());
    // Kept because the lesson list is built for exam type 5 alone; for other types input() returns
    // this value, so saving does not lose it.
    konuno_ = d.konuno;
    const int type = G.ak_sinav.toInt();
    // An id of 0 means the exam does not exist yet, so the heading speaks of a new exam instead of
    // a change to a named one.
    const QString heading = G.ak_sinav_id.toLongLong() == 0
                                ? QStringLiteral("YENİ SINAV TANIMLA")
                                : G.ak_sinav_ad.toString().trimmed() + QStringLiteral(" SINAV BİLGİ DEĞİŞİKLİĞİ");
    setWindowTitle(heading);

    auto* top = new QVBoxLayout(this);
    // Exam types count from 1 and the list from 0. value() gives an empty text for an index
    // outside the list, so type 0 leaves the label blank.
    auto* typeName = new QLabel(G.r_sinavlar.value(type - 1), this);
    top->addWidget(typeName);
    if (G.ak_sinif.toInt() > 0) top->addWidget(new QLabel(QString::number(G.ak_sinif.toInt()) + QStringLiteral(". SINIFLAR"), this));
    auto* head = new QLabel(heading, this);
    QFont f = head->font();
    f.setBold(true);
    head->setFont(f);
    top->addWidget(head);

    auto* form = new QFormLayout;
    top->addLayout(form);
    name_ = new QLineEdit(d.sinavadi, this);
    name_->setObjectName(QStringLiteral("sinavadi"));
    platform::ui::limitTyping(name_, kExamNameMax);
    name_->setReadOnly(online_);
    form->addRow(QStringLiteral("Sınav Adı"), name_);
    note_ = new QLineEdit(d.aciklama, this);
    note_->setObjectName(QStringLiteral("aciklama"));
    platform::ui::limitTyping(note_, kExamNoteMax);
    note_->setReadOnly(online_);
    form->addRow(QStringLiteral("Açıklama "), note_);

    auto* penaltyBox = new QGroupBox(QStringLiteral("Yanlış Cevaplar"), this);
    auto* penaltyLayout = new QVBoxLayout(penaltyBox);
    auto* group = new QButtonGroup(this);
    const QStringList choices = penaltyChoices();
    for (int i = 0; i < choices.size(); ++i) {
        auto* r = new QRadioButton(choices[i], penaltyBox);
        r->setObjectName(QStringLiteral("dogyan%1").arg(i));
        group->addButton(r, i);
        penaltyLayout->addWidget(r);
        penalty_ << r;
    }
    // The button index is the stored dogyan code. A code outside the range is pulled to the
    // nearest end, 7 to 4 for example; penaltyChoices() must therefore supply at least five
    // entries.
    penalty_[std::clamp(d.dogyan, 0, 4)]->setChecked(true);
    // Hidden but still ticked, so input() reads the stored choice back when an online exam is
    // saved.
    penaltyBox->setVisible(!online_);
    top->addWidget(penaltyBox);

    auto* onlineForm = new QFormLayout;
    top->addLayout(onlineForm);
    open_ = new QComboBox(this);
    open_->setObjectName(QStringLiteral("renk"));
    open_->addItems({QStringLiteral("AÇIK"), QStringLiteral("KAPALI")});
    // A renk of 1 means open and any other value is shown as closed. input() writes back 1 or 2
    // accordingly.
    open_->setCurrentIndex(d.renk == 1 ? 0 : 1);
    // Connected after the first index is set, so the starting colour comes from the colourOnline()
    // call at the end of the constructor.
    connect(open_, &QComboBox::currentIndexChanged, this, [this] { colourOnline(); });
    onlineForm->addRow(QStringLiteral("Online Öğrenci Girişi"), open_);
    // An exam without a valid stored time starts from the present moment; the end time below
    // follows the same rule.
    start_ = new QDateTimeEdit(d.saat1.isValid() ? d.saat1 : QDateTime::currentDateTime(), this);
    start_->setObjectName(QStringLiteral("saat1"));
    start_->setDisplayFormat(kDateTime);
    onlineForm->addRow(QStringLiteral("Başlama Tarih ve Saati"), start_);
    end_ = new QDateTimeEdit(d.saat2.isValid() ? d.saat2 : QDateTime::currentDateTime(), this);
    end_->setObjectName(QStringLiteral("saat2"));
    end_->setDisplayFormat(kDateTime);
    onlineForm->addRow(QStringLiteral("Bitiş Tarih Saati"), end_);

    const QString texts[2] = {d.sinavlinka.text(), d.sinavlinkb.text()};
    // Index 0 is sinavlinka and index 1 is sinavlinkb, and the lambdas capture it by value. The
    // object names of the buttons count from 1, so field 0 belongs to havuz1, onizleme1, temizle1
    // and link1.
    for (int i = 0; i < 2; ++i) {
        auto* row = new QHBoxLayout;
        pdf_[i] = new QLineEdit(texts[i], this);
        pdf_[i]->setObjectName(QStringLiteral("sinavlink%1").arg(i == 0 ? u'a' : u'b'));
        platform::ui::limitTyping(pdf_[i], 150);
        // Read-only stops typing but not calls from code, so the pool's setText() and the clear
        // button still work on the field.
        pdf_[i]->setReadOnly(true);
        row->addWidget(pdf_[i], 1);
        QPushButton* pool = platform::ui::plainButton(this, QStringLiteral("Havuzdan PDF Al"), QStringLiteral("havuz%1").arg(i + 1));
        connect(pool, &QPushButton::clicked, this, [this, i] { fromPool(i); });
        if (viewOnly) {
            pool->setEnabled(false);
            pool->setStyleSheet(kTint);
        }
        row->addWidget(pool);
        QPushButton* show = platform::ui::plainButton(this, QStringLiteral("PDF Önizleme"), QStringLiteral("onizleme%1").arg(i + 1));
        connect(show, &QPushButton::clicked, this, [this, i] { preview(i); });
        row->addWidget(show);
        QPushButton* clear = platform::ui::plainButton(this, QStringLiteral("x"), QStringLiteral("temizle%1").arg(i + 1));
        connect(clear, &QPushButton::clicked, pdf_[i], &QLineEdit::clear);
        row->addWidget(clear);
        QPushButton* link = platform::ui::plainButton(this, QStringLiteral("PDF link girişi"), QStringLiteral("link%1").arg(i + 1));
        // Each click switches between typing allowed and typing locked; the text in the field is
        // left as it is. The pointer is copied into the lambda, so it does not depend on the loop
        // variable.
        connect(link, &QPushButton::clicked, pdf_[i], [e = pdf_[i]] { e->setReadOnly(!e->isReadOnly()); });
        row->addWidget(link);
        onlineForm->addRow(QStringLiteral("PDF Dosya - %1").arg(i + 1), row);
    }
    auto* poolNote = new QLabel(QStringLiteral("Havuzda bulundurabileceğiniz PDF dosyaların boyutu en fazla 8 MB olabilir.  "), this);
    onlineForm->addRow(poolNote);
    auto* linkNote = new QLabel(QStringLiteral("8 MB üzerindeki PDF dosyalarınıziçin \"PDF link girişi\" tıklayarak internet üzerindeki "
                                               "herhangi bir siteye koyacağınız PDF dosyasının linkini yazabilirsiniz."),
                                this);
    linkNote->setWordWrap(true);
    onlineForm->addRow(linkNote);

    minutes_ = new QSpinBox(this);
    minutes_->setObjectName(QStringLiteral("darum_b"));
    minutes_->setRange(0, kMinutesMax);
    minutes_->setValue(std::clamp(d.darum_b, 0, kMinutesMax));
    onlineForm->addRow(QStringLiteral("Öğrencinin Sınavda bulunabileceği maksimum dakika"), minutes_);
    onlineForm->addRow(new QLabel(QStringLiteral("Bu değer 0 girilirse Öğrenci dakika bazlı bir sınırlama uygulanmaz"), this));

    // For other exam types lesson_ stays null, and input() tests for that.
    if (type == 5) {
        lesson_ = new QComboBox(this);
        lesson_->setObjectName(QStringLiteral("konuno"));
        lesson_->addItem(QStringLiteral("..."), 0);
        // The item data is the lesson's position counted from 1, and this is what konuno stores:
        // the third lesson carries 3, and the "..." entry carries 0 for no lesson.
        for (int n = 1; n <= G.adersler.size(); ++n) lesson_->addItem(G.adersler.at(n - 1), n);
        // A stored position the lesson list does not reach stays as stored, shown by its number.
        lesson_->setCurrentIndex(0);
        platform::ui::selectStored(lesson_, d.konuno, QString::number(d.konuno));
        onlineForm->addRow(QStringLiteral("Konu Kazanım Havuzu"), lesson_);
    }

    save_ = addSaveRow(top, [this] { save(); }, QStringLiteral("kaydet"));
    // The greyed button is the visible half of the rule; save() asks for the rights again before
    // it writes.
    if (viewOnly) {
        save_->setEnabled(false);
        save_->setStyleSheet(kTint);
    }
    colourOnline();
    name_->setFocus();
}

void Form_sss_yenisnv::colourOnline()
{
    open_->setStyleSheet(open_->currentIndex() == 0 ? QStringLiteral("background-color: rgb(0, 255, 0);")
                                                    : QStringLiteral("background-color: rgb(251, 145, 130);"));
}

// Builds a new ExamDefinition from the widgets, so fields not set here keep their default values
// and not those that definitionOpen returned.
ExamDefinition Form_sss_yenisnv::input() const
{
    ExamDefinition d;
    d.sinavadi = name_->text();
    d.aciklama = note_->text();
    // The buttons share an exclusive group, so one index at most is found, and that index is the
    // dogyan code.
    for (int i = 0; i < penalty_.size(); ++i)
        if (penalty_[i]->isChecked()) d.dogyan = i;
    d.renk = open_->currentIndex() == 0 ? 1 : 2;
    d.saat1 = start_->dateTime();
    d.saat2 = end_->dateTime();
    d.sinavlinka = platform::ui::entered(pdf_[0]);
    d.sinavlinkb = platform::ui::entered(pdf_[1]);
    d.darum_b = minutes_->value();
    // Takes the position from the item data, not from the list index, so a stored position beyond
    // the lesson list can still be returned as it was.
    d.konuno = lesson_ ? lesson_->currentData().toInt() : konuno_;
    return d;
}

// Closes the form when definitionSave() answers "0". Otherwise the message in the global hata is
// shown and the form stays open with the entries intact.
void Form_sss_yenisnv::save()
{
    if (zuvRights().viewOnly) return;
    if (definitionSave(input()) == u"0") {
        accept();
        return;
    }
    platform::ui::warn(this, QStringLiteral("Kaydetme hatası"), g().hata);
}

void Form_sss_yenisnv::fromPool(int field)
{
    if (zuvRights().viewOnly) return;
    QLineEdit* e = pdf_[field];
    // havuz_ad works in both directions: it carries the current reference to the pool form and is
    // read again as soon as openForm() returns. This relies on openForm() returning after the user
    // has finished there. pickedReference() then settles the new text from the old one and the
    // value left in havuz_ad.
    g().havuz_ad = e->text().trimmed();
    openForm(QStringLiteral("sss_pdf"));
    e->setText(pickedReference(e->text(), g().havuz_ad.toString()));
}

void Form_sss_yenisnv::preview(int field)
{
    // Set before the empty check, so an empty field also replaces the reference left by an earlier
    // pick or preview; the preview form is then not opened.
    g().havuz_ad = pdf_[field]->text();
    if (pdf_[field]->text().isEmpty()) return;
    openForm(QStringLiteral("sss_pdftest"));
}

}  // namespace sinav::forms
