/*
 * Shows homework or question-solving records and leads to the forms that add, score and announce
 * them. The global rapor decides the kind once, in the constructor; the read, the headings and the
 * end column follow from it. load() copies the table's rows into the "cur_odev" cursor and adds
 * secim for the tick and bitis for the shown end. The buttons leave record numbers or a prepared
 * cursor in shared state and open the next form by name, so that state has to be written before
 * openForm().
 */
#include "one_to_one/forms/odev_gir2.h"

#include "core/globals.h"
#include "core/opf.h"
#include "one_to_one/sheets.h"
#include "platform/db/schema.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using core::g;
using platform::ColumnDef;
using platform::ResultSet;

namespace one_to_one::forms {

namespace {
const QString kOdev = QStringLiteral("cur_odev");
}

Form_odev_gir2::Form_odev_gir2(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("odev_gir2"));
    setEscCloses(true);
    auto& G = g();
    // Only the word SORU, in upper or lower case, gives 1; an empty or unknown rapor falls to 2,
    // homework. The number is also the kessilad value that the reads select on.
    kind_ = G.rapor.toString().compare(QStringLiteral("SORU"), Qt::CaseInsensitive) == 0 ? 1 : 2;
    G.a_kessilad = kind_;
    QString title = G.baslik.toString().trimmed();
    if (title.isEmpty()) title = kind_ == 1 ? QStringLiteral("Soru Çözüm İşlemleri") : QStringLiteral("Ödevlendirme İşlemleri");
    setWindowTitle(title);
    // Must precede the cursors this constructor fills, or they would be closed again. A reference
    // to a cursor taken before this call can't be relied on afterwards.
    platform::CursorRegistry::instance().closeAll();
    platform::cursor(QStringLiteral("CUR_DERS")) =
        ResultSet({ColumnDef::text(QStringLiteral("DERSAD"), 25), ColumnDef::numeric(QStringLiteral("DERSID"), 3)});
    platform::cursor(QStringLiteral("CUR_konu")) =
        ResultSet({ColumnDef::text(QStringLiteral("konuad"), 100), ColumnDef::numeric(QStringLiteral("konuid"), 5)});
    opf::sql_oku(QStringLiteral("konu_ad, rec_no, ders_kod, konu_kod"), G.sql_konu, QStringLiteral("cur_konu0"),
                 QStringLiteral("konu_ad"), {QStringLiteral("ders_kod > 0")});
    opf::sql_oku(QStringLiteral("sqlc1, rec_no"), G.sql_kart, QStringLiteral("cur_kart"), QStringLiteral("sqlc1"),
                 {G.ak_kosul_a, QStringLiteral("kessilad = :tur")}, {{QStringLiteral("tur"), kind_}});
    opf::sql_oku(QStringLiteral("adisoyadi, brans, brans2, brans3, brans4, nbrans, nbrans2, nbrans3, nbrans4, rec_no"),
                 G.sql_ogretmen, QStringLiteral("cur_hoca"), QStringLiteral("adisoyadi"), {G.ak_kosul_c});

    auto* top = new QVBoxLayout(this);
    // The list's columns (with the question sessions' wide headings) take nearly a small
    // screen's width: the window keeps thin side margins so that they stand whole.
    const QMargins m = top->contentsMargins();
    top->setContentsMargins(2, m.top(), 2, m.bottom());
    top->addWidget(new QLabel(QStringLiteral("Seçim yapmak için kayıt üzerinde çift tıklayınız"), this));
    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("liste"));
    model_ = new platform::ui::ResultSetModel(this);
    grid_->setModel(model_);
    // A double click on a row turns its tick over; on the tick itself each click does.
    connect(grid_, &QTableView::doubleClicked, this, [this](const QModelIndex& at) {
        if (at.column() != 0) toggle();
    });
    top->addWidget(grid_, 1);
    auto* buttons = new QHBoxLayout;
    auto* add = platform::ui::plainButton(
        this, kind_ == 1 ? QStringLiteral("Yeni Soru Çözüm Tanımla") : QStringLiteral("Yeni Ödev Tanımla"), QStringLiteral("yeni"));
    auto* scoreButton = platform::ui::plainButton(this, QStringLiteral("Puanlama"), QStringLiteral("puanlama"));
    auto* sms = platform::ui::plainButton(this, QStringLiteral("SMS gönder"), QStringLiteral("smsgonder"));
    connect(add, &QPushButton::clicked, this, [this] { newRecords(); });
    connect(scoreButton, &QPushButton::clicked, this, [this] { score(); });
    connect(sms, &QPushButton::clicked, this, [this] { sendSms(); });
    buttons->addWidget(add);
    buttons->addWidget(scoreButton);
    buttons->addWidget(sms);
    buttons->addStretch(1);
    buttons->addWidget(makeCloseButton());
    top->addLayout(buttons);
    load();
    grid_->setFocus();
}

// Fetches the records anew and rebuilds the cursor, so the ticks go back to 0. Without a
// connection the list comes up empty but still with its columns.
void Form_odev_gir2::load()
{
    auto& G = g();
    ResultSet read;
    platform::Connection* c = opf::db();
    const QString table = G.sql_konusoru;
    if (c) {
        // ak_kosul_a is set into the statement as text, so the global parameters go along for the
        // names it may use, with the kind beside them as :tur.
        platform::Params p = opf::globalParams();
        p.append({QStringLiteral("tur"), kind_});
        c->query(QStringLiteral("SELECT * FROM %1 WHERE (%2) AND kessilad = :tur ORDER BY rec_no").arg(c->dialect().quote(table), G.ak_kosul_a),
                 p, read, platform::schema::find(table));
    }
    QList<ColumnDef> cols = read.columns();
    // When the read brought no columns, the schema's names stand in, all as text of width 30.
    // There are no rows to copy then, so the types have nothing to hold.
    if (cols.isEmpty())
        if (const platform::schema::Table* t = platform::schema::find(table))
            for (const auto& col : t->columns) cols << ColumnDef::text(col.name, 30);
    cols << ColumnDef::numeric(QStringLiteral("secim"), 1) << ColumnDef::text(QStringLiteral("bitis"), 10);
    ResultSet odev(cols);
    // The count before the two additions is also the index of secim: with 20 columns read, 0 to 19
    // are copied, secim is 20 and bitis 21.
    const int n = read.columnCount();
    for (int r = 0; r < read.rowCount(); ++r) {
        const int to = odev.appendRow();
        for (int k = 0; k < n; ++k)
            if (!read.isNull(r, k)) odev.setValue(to, k, read.value(r, k));
        odev.setValue(to, n, 0);
    }
    fillEnds(odev);
    ResultSet& cur = platform::cursor(kOdev);
    cur = std::move(odev);
    // Gives the cursor a current row, without which toggle() and score() return at once.
    cur.goFirst();
    // ks_saat1 holds the number of days for homework but the starting hour for question solving,
    // so the headings have to change with the kind.
    const bool hw = kind_ == 2;
    model_->setResultSet(&cur, {{QStringLiteral("secim"), QStringLiteral("İşlem ID No"), 70},
                                {QStringLiteral("ks_tar"), hw ? QStringLiteral("Ödev Başlama Tarihi") : QStringLiteral("Tarih"), 110},
                                {QStringLiteral("ks_saat1"), hw ? QStringLiteral("Ödev Gün Sayısı") : QStringLiteral("Soru Çözüm Başlama Saati"), 110},
                                {QStringLiteral("bitis"), hw ? QStringLiteral("Ödev Bitiş Tarihi") : QStringLiteral("Soru Çözüm Bitiş  Saati"), 110},
                                {QStringLiteral("ks_mekan"), QStringLiteral("Çalışma Yeri"), 90},
                                {QStringLiteral("ks_ders"), QStringLiteral("Ders Adı"), 90},
                                {QStringLiteral("ks_konu"), QStringLiteral("Ders Konusu"), 130},
                                {QStringLiteral("ks_oad"), QStringLiteral("Öğrenci Adı Soyadı"), 130},
                                {QStringLiteral("ks_osinif"), QStringLiteral("Sınıfı"), 50},
                                {QStringLiteral("ks_adet"), QStringLiteral("Soru/Konu Adedi"), 60},
                                {QStringLiteral("ks_puan"), QStringLiteral("Başarı Puanı"), 60},
                                {QStringLiteral("ks_smsid"), QStringLiteral("SMS Bildirimi"), 80},
                                {QStringLiteral("ks_tel1"), QStringLiteral("Telefon No"), 90}});
    model_->setRowColour([](const ResultSet& rs, int row) {
        return rs.number(row, rs.columnIndex(u"secim")).wholePart() == 1 ? QColor(116, 250, 206) : QColor(Qt::white);
    });
    platform::ui::setupGrid(grid_, model_);
    platform::ui::makeTickColumn(grid_, model_, 0);
}

// For homework ks_tar and the day count in ks_saat1 go through homeworkEnd(); for question solving
// ks_saat2 is copied, so 15:30 there shows as 15:30. bitis is added by load() and isn't read from
// the table, so it has to be worked out again for records that reach the cursor another way.
void Form_odev_gir2::fillEnds(ResultSet& rows) const
{
    const int end = rows.columnIndex(u"bitis"), from = rows.columnIndex(u"ks_tar"), saat1 = rows.columnIndex(u"ks_saat1"),
              saat2 = rows.columnIndex(u"ks_saat2");
    if (end < 0) return;
    for (int r = 0; r < rows.rowCount(); ++r) {
        if (rows.isRemoved(r)) continue;
        // A missing column and a null cell are treated alike, as no date or an empty text, so an
        // incomplete record doesn't stop the rest.
        const QDate start = from < 0 || rows.isNull(r, from) ? QDate() : rows.dateTime(r, from).date();
        const QString days = saat1 < 0 || rows.isNull(r, saat1) ? QString() : rows.text(r, saat1);
        const QString until = saat2 < 0 || rows.isNull(r, saat2) ? QString() : rows.text(r, saat2);
        rows.setValue(r, end, kind_ == 2 ? homeworkEnd(start, days).toString(QStringLiteral("dd/MM/yyyy")) : until);
    }
}

// Only bitis is rewritten and the table isn't read again, so the ticks survive, whereas load()
// would set them to 0.
void Form_odev_gir2::activate()
{
    // Records written or rescored by the batch form came back without their end: worked out
    // again for every row, as the load does.
    fillEnds(platform::cursor(kOdev));
    model_->refresh();
    grid_->setFocus();
}

// Turns over the cursor's current row, not the index that was double-clicked, so the grid has to
// have moved the cursor first. Any value but 1 becomes 1.
void Form_odev_gir2::toggle()
{
    ResultSet& cur = platform::cursor(kOdev);
    if (!cur.hasCurrent()) return;
    const int c = cur.columnIndex(u"secim");
    cur.setValue(cur.current(), c, cur.number(cur.current(), c).wholePart() == 1 ? 0 : 1);
    // The set's row number and the grid's can differ, hence the conversion. The whole row is
    // announced and not just the tick cell, because the row's colour depends on secim.
    const int at = model_->gridRowOf(cur.current());
    Q_EMIT model_->dataChanged(model_->index(at, 0), model_->index(at, model_->columnCount() - 1));
}

// odev_sqlyer is 0 for new records and a positive rec_no in score(), so the number left by an
// earlier scoring must be cleared before the next form opens.
void Form_odev_gir2::newRecords()
{
    auto& G = g();
    G.sinifdegisti = true;
    G.odev_sqlyer = 0;
    openForm(QStringLiteral("00_arapor1"));
}

// Takes the current row, whatever is ticked, and passes over one without a positive rec_no. The
// next form gets the record's number in odev_sqlyer, the student's in ogr_sqlyer, and the
// student's data as a one-row set in "maden"; if the student can't be read, it isn't opened.
void Form_odev_gir2::score()
{
    auto& G = g();
    ResultSet& cur = platform::cursor(kOdev);
    if (!cur.hasCurrent()) return;
    const qint64 rec = cur.number(cur.current(), cur.columnIndex(u"rec_no")).wholePart();
    if (rec <= 0) return;
    G.odev_sqlyer = rec;
    G.ogr_sqlyer = qlonglong(cur.number(cur.current(), cur.columnIndex(u"ks_oid")).wholePart());
    if (opf::sql_oku(QString(), G.sql_ogrenci, QStringLiteral("cur_ogrenci"), QString(), {QStringLiteral("rec_no = :ogr")},
                     {{QStringLiteral("ogr"), G.ogr_sqlyer}}) < 1) {
        platform::ui::notice(this, QStringLiteral("Öğrenci dosya hata"), 3);
        return;
    }
    const ResultSet& st = platform::cursor(QStringLiteral("cur_ogrenci"));
    // The columns follow this order from index 3 on, after sira, grup and ogr_id: no (k = 0) lands
    // in 3, adisoyadi in 4, sinif (k = 4) in 7. A name put in the middle shifts the later ones.
    const QStringList order{QStringLiteral("no"),       QStringLiteral("adisoyadi"), QStringLiteral("akraadi"),  QStringLiteral("ogkimno"),
                            QStringLiteral("sinif"),    QStringLiteral("ogradr1"),   QStringLiteral("ogradr2"),  QStringLiteral("ogradr3"),
                            QStringLiteral("ograd"),    QStringLiteral("ogrsoy"),    QStringLiteral("dogtar"),   QStringLiteral("dogyer"),
                            QStringLiteral("yurtkat"),  QStringLiteral("yurtoda"),   QStringLiteral("kayittar"), QStringLiteral("gelokul2"),
                            QStringLiteral("gelokulsin"), QStringLiteral("cins"),    QStringLiteral("ogrtel1"),  QStringLiteral("ogrtel2"),
                            QStringLiteral("akratel2"), QStringLiteral("annetel2"),  QStringLiteral("babatel2"), QStringLiteral("rec_no"),
                            QStringLiteral("akraadres"), QStringLiteral("akratc")};
    QList<ColumnDef> cols{ColumnDef::numeric(QStringLiteral("sira"), 5), ColumnDef::text(QStringLiteral("grup"), 15),
                          ColumnDef::numeric(QStringLiteral("ogr_id"), 10)};
    for (const QString& c : order) {
        // A field the student set lacks still gets a column, as text of width 30, and stays
        // unfilled, so the positions don't depend on what was read.
        const int i = st.columnIndex(c);
        cols << (i >= 0 ? ColumnDef{c, st.column(i).type, st.column(i).width, st.column(i).precision, st.column(i).scale}
                        : ColumnDef::text(c, 30));
    }
    ResultSet maden(cols);
    if (st.rowCount() > 0) {
        const int r = maden.appendRow();
        maden.setValue(r, 0, 1);
        maden.setValue(r, 1, st.text(0, st.columnIndex(u"sinif")));
        maden.setValue(r, 2, st.value(0, st.columnIndex(u"rec_no")));
        for (int k = 0; k < order.size(); ++k) {
            const int i = st.columnIndex(order[k]);
            if (i >= 0 && !st.isNull(0, i)) maden.setValue(r, 3 + k, st.value(0, i));
        }
    }
    platform::cursor(QStringLiteral("maden")) = std::move(maden);
    openForm(QStringLiteral("00_arapor2"));
}

void Form_odev_gir2::sendSms()
{
    auto& G = g();
    // Read again at each sending, because score() leaves a single student in this cursor and the
    // constructor doesn't fill it.
    opf::sql_oku(QStringLiteral("no, sinif, adisoyadi, ogrtel2, akratel2, annetel2, babatel2, rec_no"), G.sql_ogrenci,
                 QStringLiteral("cur_ogrenci"), QStringLiteral("adisoyadi"), {G.ak_kosul_a_s});
    G.mesajkim = kind_ == 1 ? QStringLiteral("soru") : QStringLiteral("odev1");
    const ResultSet& cur = platform::cursor(kOdev);
    QList<ColumnDef> cols = cur.columns();
    // dbfyer carries the row's place in cur_odev, counted from 1: ticks on rows 0 and 3 give 1 and
    // 4. It ties the copy to the list, so the loop must walk raw rows and not grid positions.
    cols << ColumnDef::numeric(QStringLiteral("dbfyer"), 6);
    ResultSet m(cols);
    const int sec = cur.columnIndex(u"secim");
    for (int r = 0; r < cur.rowCount(); ++r) {
        if (cur.number(r, sec).wholePart() != 1) continue;
        const int to = m.appendRow();
        for (int k = 0; k < cur.columnCount(); ++k)
            if (!cur.isNull(r, k)) m.setValue(to, k, cur.value(r, k));
        m.setValue(to, cur.columnCount(), r + 1);
    }
    // With nothing ticked the set has its columns but no rows, and the SMS form is opened all the
    // same.
    platform::cursor(QStringLiteral("cur_odevm")) = std::move(m);
    openForm(QStringLiteral("sms4"));
    model_->refresh();
}

namespace {
// The initialiser does the work: it registers the form under its name during static
// initialisation, so that it can be opened by string. The bool itself isn't read.
[[maybe_unused]] const bool registered =
    platform::ui::registerForm(QStringLiteral("odev_gir2"), [](QWidget* p) { return new Form_odev_gir2(p); });
}

}  // namespace one_to_one::forms
