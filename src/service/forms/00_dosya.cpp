/*
 * Builds the transfer screen, whose grouped buttons either run one step of the TransferRun or put
 * old or server rows into one grid. button() wraps these actions: it shows a busy dialog, lets the
 * run report rows through onRow, and copies the run's counters and texts into the boxes when the
 * action ends. Transfer steps answer with a status text in which "0" is the clean result, and may
 * leave a list of records not written. The views end in showRows(), which refills the cursor that
 * the grid's model reads.
 */
#include "service/forms/00_dosya.h"

#include "core/globals.h"
#include "core/install_settings.h"
#include "core/opf.h"
#include "platform/ui/messages.h"
#include "platform/ui/resultset_model.h"
#include "platform/ui/widgets.h"
#include "service/file_control.h"
#include "service/forms/table_window.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using core::g;
using platform::ResultSet;

namespace service::forms {

namespace {
// The cursor behind the grid. Server reads go to another cursor first, so a read that fails leaves
// the rows on show as they were.
const char* const kView = "aktarim_gorunum";
}

// The action and caption are captured by value because the click comes long after the caller's
// locals are gone. The action runs on the interface thread, inside the click, so nothing repaints
// unless onRow handles events.
QPushButton* Form_00_dosya::button(QWidget* parent, const QString& caption, const QString& name, std::function<void()> action)
{
    auto* b = platform::ui::plainButton(parent, caption, name);
    connect(b, &QPushButton::clicked, this, [this, action, caption] {
        // A transfer may walk thousands of rows: a busy dialog shows it is working.
        QProgressDialog busy(caption, QString(), 0, 0, this);
        busy.setObjectName(QStringLiteral("ilerleme"));
        busy.setWindowTitle(caption);
        // With no cancel button the user cannot break off a transfer halfway from this dialog.
        busy.setCancelButton(nullptr);
        // Once shown, the dialog keeps input from this screen while processEvents() runs inside
        // the action.
        busy.setWindowModality(Qt::WindowModal);
        busy.setMinimumDuration(500);
        int rows = 0;
        run_->onRow = [&] {
            // Only each fiftieth row refreshes the screen, to keep the walk fast: a run of 120
            // rows updates at 50 and 100, and the last 20 appear with the showBoxes() after the
            // action.
            if (++rows % 50 == 0) {
                busy.setValue(0);
                showBoxes();
                QApplication::processEvents();
            }
        };
        action();
        // The callback holds references to `busy` and `rows`, which end with this click, so it
        // must be emptied before the lambda returns.
        run_->onRow = {};
        busy.reset();
        showBoxes();
    });
    return b;
}

// The run is made in the initialiser list because showBoxes() and the button actions read it. The
// same run serves every button, so its counters and texts carry over from one action to the next
// until a step changes them.
Form_00_dosya::Form_00_dosya(QWidget* parent) : Form(parent), run_(std::make_unique<service::TransferRun>())
{
    setObjectName(QStringLiteral("00_dosya"));
    setEscCloses(true);
    setWindowTitle(QStringLiteral("Aktarım İşlemleri"));
    auto& G = g();

    auto* top = new QVBoxLayout(this);
    // The institution number is padded to ten places: "12" gets eight spaces in front, and a
    // longer text is kept whole.
    auto* title = new QLabel(G.ak_kurum + QStringLiteral("  ") + G.ak_kurum_a.toString().trimmed().rightJustified(10) +
                                 QStringLiteral("  ") + G.databasee.toString(),
                             this);
    QFont f = title->font();
    f.setBold(true);
    title->setFont(f);
    top->addWidget(title);

    auto* codeRow = new QHBoxLayout;
    top->addLayout(codeRow);
    codeRow->addWidget(new QLabel(QStringLiteral("Yetkili Şifresi"), this));
    code_ = new QLineEdit(QStringLiteral("0"), this);
    code_->setObjectName(QStringLiteral("sifre"));
    code_->setValidator(new QIntValidator(0, 999999, code_));
    platform::ui::limitTyping(code_, 6);
    code_->setEchoMode(QLineEdit::Password);
    codeRow->addWidget(code_);
    codeRow->addStretch(1);

    auto* groups = new QHBoxLayout;
    top->addLayout(groups);
    auto group = [&](const QString& caption) {
        auto* box = new QGroupBox(caption, this);
        auto* l = new QVBoxLayout(box);
        groups->addWidget(box);
        return std::make_pair(box, l);
    };
    // Reads the box at the moment of the click, not now. It holds only `this`, so the copies kept
    // in the actions stay usable after the constructor ends.
    auto code = [this] { return code_->text(); };
    {
        auto [box, l] = group(QStringLiteral("Öğrenci ve Sınıf"));
        l->addWidget(button(box, QStringLiteral("ÖĞRENCİ AKTAR"), QStringLiteral("ogrenciaktar"), [this, code] {
            // The two messages are independent: records not written are listed even when the
            // status is "0".
            const QString s = run_->students(code());
            if (s != u"0") platform::ui::notice(this, s, 2);
            if (!run_->notWritten.isEmpty())
                platform::ui::inform(this, windowTitle(),
                                     QStringLiteral("Yazılmayan kayıtlar:\n") + run_->notWritten.join(QLatin1Char('\n')));
        }));
        l->addWidget(button(box, QStringLiteral("eksik sınıf tamamla"), QStringLiteral("siniftamamla"), [this, code] {
            const QString s = run_->completeClasses(code());
            // A clean run shows its result at once, as the class rows under ak_kosul_c. Any other
            // status is told and the grid is left alone.
            if (s == u"0") serverView(g().sql_sinif, {g().ak_kosul_c}, QStringLiteral("sinifadi"), QString(), false);
            else platform::ui::notice(this, s, 2);
        }));
        l->addWidget(button(box, QStringLiteral("SQL öğrenci"), QStringLiteral("sqlogrenci"), [this] {
            serverView(g().sql_ogrenci, {g().ak_kosul_a_s, g().ak_kosul_o}, QStringLiteral("adisoyadi"),
                       QStringLiteral("sql öğrenci dosyası açılamadı"), true);
            file_->setText(g().sql_ogrenci);
            key_->setText(g().ak_kosul_c);
        }));
        l->addWidget(button(box, QStringLiteral("SQL öğrenci (tüm)"), QStringLiteral("sqlogrencitum"), [this] {
            serverView(g().sql_ogrenci, {}, QString(), QStringLiteral("sql öğrenci dosyası açılamadı"), true);
        }));
        l->addWidget(button(box, QStringLiteral("DBF öğrenci"), QStringLiteral("dbfogrenci"),
                            [this] { oldView(QStringLiteral("ogrenci"), QStringLiteral("Öğrenci Kullanımda")); }));
        l->addWidget(button(box, QStringLiteral("SQL SINIF"), QStringLiteral("sqlsinif"), [this] {
            // The empty failure text makes a read without result pass in silence.
            serverView(g().sql_sinif, {g().ak_kosul_c}, QStringLiteral("sinifadi"), QString(), false);
        }));
        l->addStretch(1);
    }
    {
        auto [box, l] = group(QStringLiteral("Öğretmen"));
        l->addWidget(button(box, QStringLiteral("Öğretmen Aktar"), QStringLiteral("ogretmenaktar"), [this, code] {
            // An empty status also counts as nothing to tell here, unlike in the student transfer.
            const QString s = run_->teachers(code());
            if (!s.isEmpty() && s != u"0") platform::ui::notice(this, s, 2);
        }));
        l->addWidget(button(box, QStringLiteral("SABITLER"), QStringLiteral("sabitler"), [this] {
            serverView(g().sql_demir, {}, QString(), QString(), false);
        }));
        l->addStretch(1);
    }
    {
        auto [box, l] = group(QStringLiteral("Gelir Gider"));
        l->addWidget(button(box, QStringLiteral("Gidergelir aktar"), QStringLiteral("gidergeliraktar"),
                            [this, code] { finish(run_->ledger(code()), true); }));
        l->addWidget(button(box, QStringLiteral("DBF gidgeltanim"), QStringLiteral("dbfgidgeltanim"),
                            [this] { oldView(QStringLiteral("gidergelir"), QStringLiteral("Gidergelir tanım Kullanımda")); }));
        l->addWidget(button(box, QStringLiteral("DBF gidgel"), QStringLiteral("dbfgidgel"),
                            [this] { oldView(QStringLiteral("ggider"), QStringLiteral("Gider tanım Kullanımda")); }));
        l->addWidget(button(box, QStringLiteral("SQL gidgel"), QStringLiteral("sqlgidgel"), [this] {
            serverView(g().sql_gg, {}, QString(), QStringLiteral("sql gidergelir dosyası açılamadı"), true);
        }));
        l->addStretch(1);
    }
    {
        auto [box, l] = group(QStringLiteral("Muhasebe"));
        l->addWidget(button(box, QStringLiteral("MUHOGRENCİ3 aktar"), QStringLiteral("muhogrenciaktar"),
                            [this, code] { finish(run_->fees(code()), true); }));
        l->addWidget(button(box, QStringLiteral("MUHODEME2 aktar"), QStringLiteral("muhodemeaktar"),
                            [this, code] { finish(run_->payments(code()), true); }));
        l->addWidget(button(box, QStringLiteral("SQL MUHASEBE"), QStringLiteral("sqlmuhasebe"), [this] {
            serverView(g().sql_muh, {}, QString(), QStringLiteral("sql muhogrenci3 dosyası açılamadı"), true);
        }));
        l->addWidget(button(box, QStringLiteral("dbf muhogrenci3"), QStringLiteral("dbfmuhogrenci"),
                            [this] { oldView(QStringLiteral("muhogrenci3"), QStringLiteral("MuhÖğrenci Kullanımda")); }));
        l->addWidget(button(box, QStringLiteral("dbf MUHODEME2"), QStringLiteral("dbfmuhodeme"),
                            [this] { oldView(QStringLiteral("muhodeme2"), QStringLiteral("MuhÖdeme Kullanımda")); }));
        l->addStretch(1);
    }
    {
        auto [box, l] = group(QStringLiteral("Görüşme ve Birebir"));
        // Takes the address of the member so that the button is looked up at click time, after
        // button() has returned and the member is set. A failed run returns early and leaves the
        // button enabled for another try; a clean one disables it for as long as this screen is
        // open.
        auto interview = [this, code](int kind, QPushButton** self) {
            const QString s = run_->interviews(code(), kind);
            if (s != u"0") {
                platform::ui::notice(this, s, 2);
                return;
            }
            (*self)->setEnabled(false);
            ResultSet rows = run_->withMarks(kind == 2 ? QStringLiteral("r_ogrenci") : QStringLiteral("v_ogrenci"));
            showTableWindow(this, rows, (*self)->text());
        };
        interviews_ = button(box, QStringLiteral("Görüşme Aktar"), QStringLiteral("gorusmeaktar"),
                             [interview, this] { interview(1, &interviews_); });
        notes_ = button(box, QStringLiteral("Rehberlik Aktar"), QStringLiteral("rehberlikaktar"),
                        [interview, this] { interview(2, &notes_); });
        l->addWidget(interviews_);
        l->addWidget(notes_);
        // Passes false, so a clean "0" is not announced; ledger, fees and payments pass true and
        // show it.
        l->addWidget(button(box, QStringLiteral("Birebir Aktar"), QStringLiteral("birebiraktar"),
                            [this, code] { finish(run_->lessons(code()), false); }));
        l->addStretch(1);
    }

    auto* counts = new QGridLayout;
    top->addLayout(counts);
    const QStringList heads{QStringLiteral("Yeni Kayıt"), QStringLiteral("Değişiklik"), QStringLiteral("Toplam")};
    for (int c = 0; c < 3; ++c) counts->addWidget(new QLabel(heads[c], this), 0, c);
    // The order must match the `values` array in showBoxes(), which fills the boxes by index
    // alone.
    static const char* const names[] = {"ebil_y", "ebil_d", "ebil_t", "etak_y", "etak_d",
                                        "etak_t", "epes_y", "epes_d", "epes_t", "etop"};
    // Nine boxes fill three rows of three below the headings: i = 4 (etak_d) goes to row 1 + 4 / 3
    // = 2, column 4 % 3 = 1. The tenth, etop, stands apart in row 1, column 3.
    for (int i = 0; i < 10; ++i) {
        auto* box = platform::ui::displayField(this, QString::fromLatin1(names[i]));
        counters_ << box;
        if (i < 9) counts->addWidget(box, 1 + i / 3, i % 3);
        else counts->addWidget(box, 1, 3);
    }
    progress_ = platform::ui::displayField(this, QStringLiteral("ilerleme"));
    file_ = platform::ui::displayField(this, QStringLiteral("dosya"));
    key_ = platform::ui::displayField(this, QStringLiteral("anahtar"));
    match_ = platform::ui::displayField(this, QStringLiteral("eslesen"));
    auto* status = new QGridLayout;
    top->addLayout(status);
    status->addWidget(progress_, 0, 0);
    status->addWidget(file_, 0, 1);
    status->addWidget(key_, 1, 0);
    status->addWidget(match_, 1, 1);

    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("tablo"));
    model_ = new platform::ui::ResultSetModel(this);
    // The cursor is found by name and may hold columns from an earlier opening, so it is emptied
    // before the model gets it.
    platform::cursor(QString::fromLatin1(kView)).setColumns({});
    model_->setResultSet(&platform::cursor(QString::fromLatin1(kView)));
    grid_->setModel(model_);
    platform::ui::setupGrid(grid_, model_);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionMode(QAbstractItemView::NoSelection);
    top->addWidget(grid_, 1);
    top->addWidget(makeCloseButton(), 0, Qt::AlignRight);

    // Needs all ten counters and the four status boxes, so it can only run after they are created.
    showBoxes();
    code_->setFocus();
    resize(1100, 720);
}

// Copies the state of the run to the boxes. It is called during a walk as well as after it, so it
// must stay cheap and must not change the run.
void Form_00_dosya::showBoxes()
{
    const auto& n = run_->n;
    const int values[] = {n.ebil_y, n.ebil_d, n.ebil_t, n.etak_y, n.etak_d, n.etak_t, n.epes_y, n.epes_d, n.epes_t, n.etop};
    for (int i = 0; i < 10; ++i) counters_[i]->setText(QString::number(values[i]));
    progress_->setText(run_->progress);
    file_->setText(run_->file);
    key_->setText(run_->key);
    match_->setText(run_->match);
}

// The rows are moved into the existing cursor object, so the address the model holds stays the
// same. The model is still given the set again, because the new rows may have quite different
// columns.
void Form_00_dosya::showRows(ResultSet rows)
{
    ResultSet& view = platform::cursor(QString::fromLatin1(kView));
    view = std::move(rows);
    view.goFirst();
    model_->setResultSet(&view);
    model_->refresh();
}

// With noticeWhenClean a status of "0" is shown like any other; without it "0" stays silent. The
// list of unwritten records appears in both cases.
void Form_00_dosya::finish(const QString& status, bool noticeWhenClean)
{
    if (status != u"0" || noticeWhenClean) platform::ui::notice(this, status, 2);
    if (!run_->notWritten.isEmpty())
        platform::ui::inform(this, windowTitle(), QStringLiteral("Yazılmayan kayıtlar:\n") + run_->notWritten.join(QLatin1Char('\n')));
}

// The checks run in a fixed order: a code missing from the settings is told, a wrong typed code
// ends the call silently, and only then is the table read. A result below 1 leaves the grid
// unchanged.
void Form_00_dosya::serverView(const QString& table, const QStringList& conditions, const QString& order,
                               const QString& failure, bool showStatement)
{
    const QString missing = core::accessCodeMissing(core::installSettings().transferAccessCode, QStringLiteral("transfer"));
    if (!missing.isEmpty()) {
        platform::ui::notice(this, missing);
        return;
    }
    if (!core::accessCodeMatches(core::installSettings().transferAccessCode, code_->text())) return;
    if (opf::sql_oku(QString(), table, QStringLiteral("aktarim_sql"), order, conditions) < 1) {
        if (!failure.isEmpty()) platform::ui::notice(this, failure, 2);
        return;
    }
    // A copy, so that blanking and moving the rows does not disturb the cursor that was read.
    ResultSet rows = platform::cursor(QStringLiteral("aktarim_sql"));
    // Must come before showRows(), since nothing later on the way to the grid removes login
    // passwords. The table name decides which columns are blanked.
    service::hidePasswords(rows, table);
    if (showStatement) {
        QString where = conditions.join(QStringLiteral(" AND "));
        // For display only: conditions "a" and "b" on table T read "SELECT * FROM T WHERE a AND
        // b", and the sort order is left out. The text is stored in the run because the
        // showBoxes() after the action would otherwise put the former text back.
        run_->progress = QStringLiteral("SELECT * FROM ") + table + (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where);
        progress_->setText(run_->progress);
    }
    showRows(std::move(rows));
}

void Form_00_dosya::oldView(const QString& name, const QString& busy)
{
    // Taken before withMarks(), which may change the run's current file. It is true only when this
    // same table was the last one the run had in hand.
    const bool wasOpen = !run_->file.isEmpty() && run_->file == run_->path(name);
    ResultSet rows = run_->withMarks(name);
    if (rows.columnCount() == 0) return;  // the file box says why
    // Replaces the progress text only once the rows have been read, so a failed read keeps its own
    // message.
    if (wasOpen) run_->progress = busy;
    showRows(std::move(rows));
}

namespace {
// The initialiser runs during static initialisation and enters the form under its name, by which
// it can then be opened. Nothing reads the variable, hence maybe_unused.
[[maybe_unused]] const bool registered =
    platform::ui::registerForm(QStringLiteral("00_dosya"), [](QWidget* p) { return new Form_00_dosya(p); });
}

}  // namespace service::forms
