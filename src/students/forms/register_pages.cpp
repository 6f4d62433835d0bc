// The register's pages "Veli", "Öğrenci Bilgileri", "Filtreler", "Sınavlar" and
// "Sil / Taşı": the parents and the other data of the current student with the buttons that
// edit them, the board of count buttons, and the group and season moves.

#include "core/globals.h"
#include "core/opf.h"
#include "platform/table/resultset.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "students/forms/00_ogrenci_ana.h"
#include "students/forms/register_widgets.h"
#include "students/field_groups.h"
#include "students/moves.h"
#include "students/register.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

using core::g;
using platform::ResultSet;

namespace students::forms {

namespace {

struct Caption {
    QString text;
    QStringList columns;
};

// The text of a column of the current row; empty without a student.
QString rowText(const ResultSet& rs, const QString& column)
{
    // A row of -1 stands for "no student". That, a column the result set does not have, and a null
    // value all give an empty text, so callers can pass a column name without checking it first.
    const int row = currentRecNo(rs) > 0 ? rs.current() : -1;
    const int c = rs.columnIndex(column);
    if (row < 0 || c < 0 || rs.isNull(row, c)) return {};
    // Numeric columns show their whole part only: 12.75 is displayed as 12.
    if (rs.column(c).isNumeric()) return QString::number(rs.number(row, c).wholePart());
    return rs.text(row, c).trimmed();
}

QString fieldLabel(int n) { return fieldCaption(n); }

// A page of display boxes: one box a column, filled from the current row.
class DisplayPage : public RegisterPage {
public:
    DisplayPage(Form_00_ogrenci_ana* form, QWidget* parent) : RegisterPage(parent), form_(form) {}

    // A page that is not active keeps its old text, which saves filling boxes nobody sees. It is
    // brought up to date by the next call with `active` true.
    void refreshRow(bool active) override
    {
        if (!active) return;
        fill();
    }

protected:
    // Creates the box and files it under its column name, which is how fill() finds it later. A
    // column may be used once a page: a second box for it would replace the first in the map, and
    // the first would no longer be filled.
    QLineEdit* box(const QString& column)
    {
        QLineEdit* e = platform::ui::displayField(this, QStringLiteral("sayfa_") + column);
        boxes_.insert(column, e);
        return e;
    }
    // Puts several columns side by side in one form row. The layout has no parent yet, so the
    // caller must add it to another layout.
    QHBoxLayout* boxes(const QStringList& columns)
    {
        auto* row = new QHBoxLayout;
        for (const QString& c : columns) row->addWidget(box(c));
        return row;
    }
    virtual void fill()
    {
        const ResultSet& rs = form_->list();
        for (auto it = boxes_.begin(); it != boxes_.end(); ++it) {
            // The map key is the column name, so one loop serves every box. Without a student each
            // box is cleared, because rowText then returns an empty text.
            it.value()->setText(rowText(rs, it.key()));
            // Moves the cursor to the start so that a long value shows its beginning instead of
            // its end.
            it.value()->setCursorPosition(0);
        }
    }
    // Writes the record number to `rec` in either case; it may be used only when the result is
    // true, which means it is above zero.
    bool current(qint64& rec) const
    {
        rec = currentRecNo(form_->list());
        return rec > 0;
    }

    Form_00_ogrenci_ana* form_;
    QMap<QString, QLineEdit*> boxes_;
};

// ---- page 1: Veli --------------------------------------------------------------------

class ParentsPage : public DisplayPage {
public:
    // The three groups share one builder and differ by column prefix: "baba" with "adi" reads the
    // column "babaadi", "anne" with "adi" reads "anneadi".
    ParentsPage(Form_00_ogrenci_ana* form, QWidget* parent) : DisplayPage(form, parent)
    {
        auto* l = new QHBoxLayout(this);
        l->addWidget(group(QStringLiteral("Baba"), QStringLiteral("baba")));
        l->addWidget(group(QStringLiteral("Anne"), QStringLiteral("anne")));
        l->addWidget(group(QStringLiteral("Veli"), QStringLiteral("akra")));
    }

private:
    QWidget* group(const QString& caption, const QString& p)
    {
        auto* w = new QGroupBox(this);
        auto* v = new QVBoxLayout(w);
        auto* head = platform::ui::plainButton(w, caption, QStringLiteral("veliButon_") + p);
        // The three head buttons do the same thing: the form is opened for the student, and
        // nothing tells it which group was clicked.
        connect(head, &QPushButton::clicked, this, [this] { openParents(); });
        v->addWidget(head);
        auto* f = new QFormLayout;
        f->addRow(QStringLiteral("Ad soyad"), box(p + QStringLiteral("adi")));
        f->addRow(QStringLiteral("TC Kimlik"), box(p + QStringLiteral("tc")));
        f->addRow(QStringLiteral("Cep/İş Tel"), boxes({p + QStringLiteral("tel2"), p + QStringLiteral("tel1")}));
        f->addRow(QStringLiteral("Meslek"), box(p + QStringLiteral("mes")));
        f->addRow(QStringLiteral("Eğitim Seviye"), box(p + QStringLiteral("egt")));
        f->addRow(QStringLiteral("Doğum Yeri"), box(p + QStringLiteral("dy")));
        f->addRow(QStringLiteral("Doğum Tarihi"), box(p + QStringLiteral("dt")));
        f->addRow(QStringLiteral("Mail adresi"), box(p + QStringLiteral("mail")));
        // This group alone has two more columns, shown without a caption.
        if (p == u"akra") {
            f->addRow(QString(), box(QStringLiteral("akraadres")));
            f->addRow(QString(), box(QStringLiteral("akrayakin")));
        }
        v->addLayout(f);
        v->addStretch(1);
        return w;
    }
    void openParents()
    {
        qint64 rec = 0;
        if (!current(rec)) return;
        // The form is opened by name and takes no arguments, so the record number goes through the
        // globals. Both must be set before openForm.
        g().sql_yer = rec;
        g().ogr_sql_yer = rec;
        form_->openForm(QStringLiteral("00_ogrenci_sor2"));
    }
};

// ---- page 2: Öğrenci Bilgileri -------------------------------------------------------

class DetailsPage : public DisplayPage {
public:
    DetailsPage(Form_00_ogrenci_ana* form, QWidget* parent) : DisplayPage(form, parent)
    {
        // Two columns of rows, laid out row by row so that the keyboard reads them in order.
        struct Row {
            QString caption;
            QStringList columns;
            QString mode;  // the pencil's group; empty = no pencil
            int label = -1;  // user-defined field 0..4
        };
        // An entry without columns is the password row, which the lambda below treats apart. An
        // empty third value means that the row gets no pencil; such a row can still belong to the
        // group of the pencil above it.
        const QList<Row> left{
            {QStringLiteral("İnternet Kullanıcı"), {QStringLiteral("hihs")}, QStringLiteral("sifre")},
            {QStringLiteral("İnternet Şifre"), {}, {}},
            {QStringLiteral("Danışman Öğretmeni"), {QStringLiteral("danisman")}, QStringLiteral("danisman")},
            {QStringLiteral("Geldiği Okul "), {QStringLiteral("gelokul2")}, QStringLiteral("okul")},
            {QStringLiteral("Geldiği Okul No/Sınıf"), {QStringLiteral("gelokulno"), QStringLiteral("gelokulsin")}, {}},
            {QStringLiteral("Burs Oranı"), {QStringLiteral("bursoran")}, QStringLiteral("burs")},
            {QStringLiteral("Ayrılış Tarihi"), {QStringLiteral("aytar")}, QStringLiteral("aytar")},
            {QStringLiteral("Servis Plaka"), {QStringLiteral("servisplk")}, QStringLiteral("servis")},
            {QStringLiteral("Servis Güzergah"), {QStringLiteral("servis")}, {}},
        };
        // Entries with a fourth value take their caption from the user-defined field of that
        // number, and their own caption stays empty.
        const QList<Row> right{
            {QStringLiteral("Sınıfı  - 2"), {QStringLiteral("sinif2")}, QStringLiteral("pelu")},
            {QStringLiteral("Sınıfı  - 3"), {QStringLiteral("sinif3")}, {}},
            {QStringLiteral("Ders - 1"), {QStringLiteral("sinif1")}, {}},
            {QStringLiteral("Ders - 2"), {QStringLiteral("sinif5")}, {}},
            {QStringLiteral("Ders - 3"), {QStringLiteral("sinif4")}, {}},
            {QStringLiteral("Yurt Blok/Kat/Oda"), {QStringLiteral("yurtblok"), QStringLiteral("yurtkat"), QStringLiteral("yurtoda")},
             QStringLiteral("yurt")},
            {QString(), {QStringLiteral("hax1")}, QStringLiteral("bilgi"), 0},
            {QString(), {QStringLiteral("hax2")}, {}, 1},
            {QString(), {QStringLiteral("hax3")}, {}, 2},
            {QString(), {QStringLiteral("hax4")}, {}, 3},
            {QString(), {QStringLiteral("gelokul")}, {}, 4},
        };
        auto* grid = new QGridLayout(this);
        // Each side uses three grid columns: label, boxes, pencil. The left side starts at 0 and
        // the right side at 3, so a right-hand row has its boxes in column 4 and its pencil in
        // column 5.
        auto add = [this, grid](const Row& r, int row, int column) {
            auto* lab = new QLabel(r.label >= 0 ? fieldLabel(r.label) : r.caption, this);
            if (r.label >= 0) {
                // Object names count from 1 while field numbers count from 0: field 0 becomes
                // "soru1".
                lab->setObjectName(QStringLiteral("soru%1").arg(r.label + 1));
                // fill() uses the position in this list as the field number. The labelled rows
                // must therefore be added in the order 0, 1, 2, 3, 4 with no gap, or captions
                // would move to the wrong rows on the first refresh.
                labels_ << lab;
            }
            grid->addWidget(lab, row, column);
            if (r.columns.isEmpty()) {
                // This box is kept out of boxes_, so the general fill never writes the stored text
                // into it. There is one pointer for it, so the tables may hold only one row
                // without columns, and fill() needs that row to exist.
                password_ = platform::ui::displayField(this, QStringLiteral("sayfa_sbh_aks"));
                grid->addWidget(password_, row, column + 1);
            } else {
                grid->addLayout(boxes(r.columns), row, column + 1);
            }
            if (!r.mode.isEmpty()) grid->addWidget(pencil(r.mode), row, column + 2);
        };
        // The sides differ in length: 9 rows on the left and 11 on the right give 11 passes, and
        // the last two add only a right-hand row.
        const int rows = int(std::max(left.size(), right.size()));
        for (int i = 0; i < rows; ++i) {
            if (i < left.size()) add(left[i], i, 0);
            if (i < right.size()) add(right[i], i, 3);
        }
        grid->setColumnStretch(1, 1);
        grid->setColumnStretch(4, 1);
        // Row index `rows` lies just below the last filled row; giving it the stretch keeps the
        // rows together at the top.
        grid->setRowStretch(rows, 1);
    }

private:
    // One form serves every pencil. The mode tells it which group of fields to edit, and it
    // travels with the record number through the globals, set before the form opens.
    QPushButton* pencil(const QString& mode)
    {
        auto* b = platform::ui::plainButton(this, QStringLiteral("✎"), QStringLiteral("kalem_") + mode);
        b->setToolTip(QStringLiteral("Düzenle"));
        // The width follows the font, so the button stays narrow but still fits its sign when the
        // text size changes.
        b->setFixedWidth(b->fontMetrics().horizontalAdvance(QStringLiteral("MM")) + 12);
        connect(b, &QPushButton::clicked, this, [this, mode] {
            qint64 rec = 0;
            // The student is looked up at the click and not when the button is made, so the pencil
            // edits the row that is current now and does nothing on an empty list.
            if (!current(rec)) return;
            g().ogr_sql_yer = rec;
            g().aktifform = mode;
            form_->openForm(QStringLiteral("00_ogrenci_sifre"));
        });
        return b;
    }
    void fill() override
    {
        DisplayPage::fill();
        // Shows that a password exists without showing it. The five stars are the same for every
        // password, so its length is not visible either.
        password_->setText(rowText(form_->list(), QStringLiteral("sbh_aks")).isEmpty() ? QString() : QStringLiteral("*****"));
        // The captions are read again on each refresh, so a renamed user-defined field appears
        // without building the page anew.
        for (int n = 0; n < labels_.size(); ++n) labels_[n]->setText(fieldLabel(n));
    }

    QLineEdit* password_ = nullptr;
    QList<QLabel*> labels_;
};

// ---- page 3: Filtreler ---------------------------------------------------------------

class FiltersPage : public RegisterPage {
public:
    FiltersPage(Form_00_ogrenci_ana* form, QWidget* parent) : RegisterPage(parent), form_(form)
    {
        // Each pair is a caption and the column it stands for. The "gelokul" button takes its
        // caption from user-defined field 4, or "Geldiği Okul" when that setting is blank.
        // Captions are read once, when the page is built.
        const QList<QPair<QString, QString>> buttons{
            {QStringLiteral("SINIF ADI"), QStringLiteral("sinif")},
            {QStringLiteral("Sınıf Seviye"), QStringLiteral("seviye")},
            {QStringLiteral("Alan / Bölüm"), QStringLiteral("bolum")},
            {g().sorucevap[4][0].toString().trimmed().isEmpty() ? QStringLiteral("Geldiği Okul") : fieldLabel(4),
             QStringLiteral("gelokul")},
            {QStringLiteral("Kayıt Tarihi"), QStringLiteral("kayittar")},
            {fieldLabel(0), QStringLiteral("hax1")},
            {fieldLabel(1), QStringLiteral("hax2")},
            {fieldLabel(2), QStringLiteral("hax3")},
            {fieldLabel(3), QStringLiteral("hax4")},
            {QStringLiteral("Kayıt Türü"), QStringLiteral("kayittur")},
            {QStringLiteral("Kan Gurubu"), QStringLiteral("ogrkan")},
            {QStringLiteral("Uyruk"), QStringLiteral("ulke")},
            {QStringLiteral("Nufus  İl"), QStringLiteral("nufil")},
            {QStringLiteral("Nufus  İlçe"), QStringLiteral("nufilce")},
            {QStringLiteral("Doğum Tarihi"), QStringLiteral("dogtar")},
            {QStringLiteral("Doğum Yılı"), QStringLiteral("dogyil")},
            {QStringLiteral("Danışman Öğretmeni"), QStringLiteral("danisman")},
            {QStringLiteral("Yurt Blok"), QStringLiteral("yurtblok")},
            {QStringLiteral("Yurt Kat"), QStringLiteral("yurtkat")},
            {QStringLiteral("Yurt Oda"), QStringLiteral("yurtoda")},
            {QStringLiteral("Adres İl"), QStringLiteral("ogradr3")},
            {QStringLiteral("Adres İlçe"), QStringLiteral("ogradr2")},
            {QStringLiteral("Doğum Yeri "), QStringLiteral("dogyer")},
            {QStringLiteral("Geldiği Okul"), QStringLiteral("gelokul2")},
            {QStringLiteral("Baba Eğitim"), QStringLiteral("babaegt")},
            {QStringLiteral("Baba Meslek"), QStringLiteral("babames")},
            {QStringLiteral("Anne Eğitim"), QStringLiteral("anneegt")},
            {QStringLiteral("Anne Meslek"), QStringLiteral("annemes")},
            {QStringLiteral("Veli Eğitim"), QStringLiteral("akraegt")},
            {QStringLiteral("Veli Meslek"), QStringLiteral("akrames")},
        };
        auto* grid = new QGridLayout(this);
        constexpr int kPerRow = 6;
        int i = 0;
        for (const auto& [caption, column] : buttons) {
            auto* b = platform::ui::plainButton(this, caption, QStringLiteral("suz_") + column);
            // The handler copies caption and column, since the list is gone once the constructor
            // returns. Both go into the globals before the form opens, because it is opened by
            // name alone.
            connect(b, &QPushButton::clicked, this, [this, caption, column] {
                g().suz_alan = column;
                g().suz_baslik = caption;
                form_->openForm(QStringLiteral("00_rapor"));
            });
            // Fills the board row by row, six to a row: the button with i = 7 lands in row 1,
            // column 1.
            grid->addWidget(b, i / kPerRow, i % kPerRow);
            ++i;
        }
        // Buttons of the board that have no action.
        for (const char* caption : {"Kayıt Gurubu", "Servis Aracı", "Servis Güzergah", "Kayıt Referans", "Kayıt Alan", "Veli Yakınlık"}) {
            // The counter runs on from the loop above, so these follow the working buttons without
            // a gap. They are disabled and have no object name.
            auto* b = platform::ui::plainButton(this, QString::fromUtf8(caption), QString());
            b->setEnabled(false);
            grid->addWidget(b, i / kPerRow, i % kPerRow);
            ++i;
        }
        // With 30 working and 6 disabled buttons i ends at 36, so the stretch goes to row 36 / 6 +
        // 1 = 7, below the last filled row 5, and pushes the board to the top.
        grid->setRowStretch(i / kPerRow + 1, 1);
    }

private:
    Form_00_ogrenci_ana* form_;
};

// ---- page 4: Sınavlar ----------------------------------------------------------------

class ExamsPage : public RegisterPage {
public:
    // Takes no form, because nothing on this page depends on the current student.
    explicit ExamsPage(QWidget* parent) : RegisterPage(parent)
    {
        auto* l = new QHBoxLayout(this);
        auto* options = new QGroupBox(this);
        auto* v = new QVBoxLayout(options);
        auto* group = new QButtonGroup(this);
        for (const char* caption : {"LGS", "TYT", "AYT", "Ders (Max 100 Soru)", "12 Ders Sınavlar", "Tarama Sınavları"}) {
            auto* r = new QRadioButton(QString::fromUtf8(caption), options);
            group->addButton(r);
            v->addWidget(r);
        }
        // One option is checked from the start, so the exclusive group never stands without a
        // choice.
        group->buttons().first()->setChecked(true);
        l->addWidget(options);
        auto* b = new QPushButton(QStringLiteral("Genel Sınav Raporları"), this);
        b->setEnabled(false);
        l->addWidget(b, 0, Qt::AlignTop);
        l->addStretch(1);
    }
};

// ---- page 8: Sil / Taşı --------------------------------------------------------------

class MovesPage : public RegisterPage {
public:
    MovesPage(Form_00_ogrenci_ana* form, QWidget* parent) : RegisterPage(parent), form_(form)
    {
        auto* l = new QVBoxLayout(this);
        for (GroupTarget t : {GroupTarget::Kayit, GroupTarget::Sil, GroupTarget::Aday}) {
            const GroupTargetInfo& info = groupTargetInfo(t);
            auto* b = platform::ui::plainButton(this, info.caption, QStringLiteral("tasi_") + info.procedureName);
            // The state depends on the student group in use when the page is built; it is not
            // worked out again when the current row changes.
            b->setEnabled(groupButtonEnabled(t, g().ogrencitur));
            connect(b, &QPushButton::clicked, this, [this, t] { siltasi(t); });
            l->addWidget(b);
        }
        auto* next = platform::ui::plainButton(this, QStringLiteral("Bir Sonraki Sezona Kopyala"), QStringLiteral("kopyaSonraki"));
        auto* prev = platform::ui::plainButton(this, QStringLiteral("Bir Önceki Sezona Kopyala"), QStringLiteral("kopyaOnceki"));
        auto* move = platform::ui::plainButton(this, QStringLiteral("Bis Sonraki sezona taşı"), QStringLiteral("sezonTasi"));
        connect(next, &QPushButton::clicked, this, [this] { copy(CopyDirection::Next); });
        connect(prev, &QPushButton::clicked, this, [this] { copy(CopyDirection::Previous); });
        connect(move, &QPushButton::clicked, this, [this] { moveSeason(); });
        l->addWidget(next);
        l->addWidget(prev);
        l->addWidget(move);
        l->addStretch(1);
    }

private:
    QString currentName() const { return rowText(form_->list(), QStringLiteral("adisoyadi")); }
    // Common gate for both moves: a current student and setting 4 equal to 1. When it fails the
    // handlers return before asking and without a message, unlike copy(), which reports its
    // refusal.
    bool mayMove(qint64& rec) const
    {
        rec = currentRecNo(form_->list());
        return rec > 0 && g().matfen.value(4).toInt() == 1;
    }
    // The student left the list: the follower becomes current, the count goes down.
    void removed()
    {
        ResultSet& rs = form_->list();
        // The position must be read before removeRow, while the row still has one. After the
        // removal the follower stands at the same position: removing position 4 of 10 makes the
        // old position 5 current, and removing the last, 9, falls back to 8.
        const int pos = rs.positionOf(rs.current());
        rs.removeRow(rs.current());
        // An empty list has no row to go to, so the current row is set to -1, which the pages show
        // as "no student".
        if (rs.count() == 0) rs.setCurrent(-1);
        else rs.goPosition(std::min(std::max(pos, 0), rs.count() - 1));
        // The form is told and redrawn only after the new current row is settled. The row refresh
        // comes last, so the panels show the follower and not the student who left.
        form_->rowRemoved();
        form_->redraw();
        form_->grid()->setFocus();
        form_->refreshRow();
    }
    // The row leaves the list on screen only after the database move has succeeded. A "no" leaves
    // everything as it was, and a failed move shows a notice and keeps the row.
    void siltasi(GroupTarget t)
    {
        qint64 rec = 0;
        if (!mayMove(rec)) return;
        if (platform::ui::ask(this, kMoveTitle, groupMoveQuestion(currentName(), t)) != platform::ui::Answer::Yes) return;
        platform::Connection* c = opf::db();
        // A missing connection counts as a failed move; testing it first keeps the null pointer
        // from being dereferenced.
        if (!c || !moveToGroup(*c, g().sql_ogrenci, rec, t, g().ak_kurum_a)) {
            platform::ui::notice(this, kMoveFailed);
            return;
        }
        removed();
    }
    void moveSeason()
    {
        qint64 rec = 0;
        if (!mayMove(rec)) return;
        if (platform::ui::ask(this, kMoveTitle, seasonMoveQuestion(currentName())) != platform::ui::Answer::Yes) return;
        platform::Connection* c = opf::db();
        // Same order as siltasi(), with the following season as the target: from season 7 the
        // student goes to 8.
        if (!c || !moveToSeason(*c, g().sql_ogrenci, rec, g().ak_sezon + 1, g().ak_kurum_a)) {
            platform::ui::notice(this, kMoveFailed);
            return;
        }
        removed();
    }
    // Copying leaves the student in this list, so removed() is not called and the current row
    // stays.
    void copy(CopyDirection d)
    {
        const CopyTexts& texts = copyTexts(d);
        // This question has OK and Cancel buttons, so the answer to accept is Ok, where the moves
        // accept Yes.
        if (platform::ui::ask(this, texts.title, texts.question, platform::ui::Buttons::OkCancel) != platform::ui::Answer::Ok)
            return;
        const ResultSet& rs = form_->list();
        const qint64 rec = currentRecNo(rs);
        platform::Connection* c = opf::db();
        // Checked after the user has agreed, so a refusal always gives an answer. Copying needs
        // setting 3, moving needs setting 4; one does not grant the other.
        if (rec <= 0 || g().matfen.value(3).toInt() != 1 || !c) {
            platform::ui::notice(this, kCopyRefused);
            return;
        }
        // Next adds one and Previous takes one away: from season 7 the copy goes to 8 or 6. The
        // outcome, good or bad, is turned into the text of one notice.
        const int target = g().ak_sezon + (d == CopyDirection::Next ? 1 : -1);
        platform::ui::notice(this, copyOutcomeText(copyToSeason(*c, g().sql_ogrenci, rs, rs.current(), target), d));
    }

    Form_00_ogrenci_ana* form_;
};

// Registers the page factories during static initialization. The calls are joined by &&, so one
// that returns false stops those after it from being registered. Pages are made without a parent,
// so the code that calls a factory has to give the page one or delete it.
[[maybe_unused]] const bool registered =
    registerRegisterPage(1, [](Form_00_ogrenci_ana* f) -> RegisterPage* { return new ParentsPage(f, nullptr); }) &&
    registerRegisterPage(2, [](Form_00_ogrenci_ana* f) -> RegisterPage* { return new DetailsPage(f, nullptr); }) &&
    registerRegisterPage(3, [](Form_00_ogrenci_ana* f) -> RegisterPage* { return new FiltersPage(f, nullptr); }) &&
    registerRegisterPage(4, [](Form_00_ogrenci_ana*) -> RegisterPage* { return new ExamsPage(nullptr); }) &&
    registerRegisterPage(8, [](Form_00_ogrenci_ana* f) -> RegisterPage* { return new MovesPage(f, nullptr); });

}  // namespace

}  // namespace students::forms
