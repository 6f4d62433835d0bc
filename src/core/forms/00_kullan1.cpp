/*
 * Shows the accounts of the cursor "gorevli" in a grid with two buttons on each row and opens the
 * editors for them. The constructor loads the list, and a button click passes the chosen record to
 * the editor through the shared fields degisken1 to degisken5. These must therefore be filled
 * before openForm(). activate() redraws the grid from the cursor without loading it again.
 */
#include "core/forms/00_kullan1.h"

#include "core/globals.h"
#include "core/permissions.h"
#include "platform/table/decimal.h"
#include "platform/table/resultset.h"
#include "platform/ui/messages.h"
#include "platform/ui/resultset_model.h"

#include <QBrush>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

const QString kList = QStringLiteral("gorevli");
// Positions in the column list given to setResultSet(), counted from 0: tus1 is 3 and tus2 is 4.
// Reordering the columns there means changing these too.
constexpr int kButton1Column = 3;
constexpr int kButton2Column = 4;

// Gives 0 when the column is absent, so a missing kes_sil_ad matches neither 10 nor 20.
qint64 whole(const platform::ResultSet& rs, int row, const char16_t* column)
{
    const int c = rs.columnIndex(column);
    return c < 0 ? 0 : rs.number(row, c).wholePart();
}

bool supervisorRow(const platform::ResultSet& rs, int row) { return whole(rs, row, u"kes_sil_ad") == 10; }

// The list's grid: the supervisor's row in blue, the others in black.
class AccountModel : public platform::ui::ResultSetModel {
public:
    using ResultSetModel::ResultSetModel;
    QVariant data(const QModelIndex& index, int role) const override
    {
        // Only the text colour is decided here; other roles, and rows that rowOf() cannot map, go
        // to the base model.
        if (role == Qt::ForegroundRole && resultSet()) {
            const int row = rowOf(index.row());
            if (row >= 0) return QBrush(supervisorRow(*resultSet(), row) ? Qt::blue : Qt::black);
        }
        return ResultSetModel::data(index, role);
    }
};

}  // namespace

Form_00_kullan1::Form_00_kullan1(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("00_kullan1"));
    setWindowTitle(QStringLiteral(" KULLANICI TANIMLARI"));
    // Comes before loadAccounts(), because closing every cursor afterwards would also close the
    // list just loaded.
    platform::CursorRegistry::instance().closeAll();
    const bool read = core::loadAccounts();

    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral(" KULLANICI TANIMLARI"), this);
    QFont f = title->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.3);
    title->setFont(f);
    layout->addWidget(title);
    auto* kurum = new QLabel(core::g().ak_kurum, this);
    kurum->setObjectName(QStringLiteral("kurum"));
    layout->addWidget(kurum);

    model_ = new AccountModel(this);
    model_->setResultSet(&platform::cursor(kList), {{QStringLiteral("sirano"), QStringLiteral("Sira"), 50},
                                                    {QStringLiteral("uu8"), QStringLiteral("Adı Soyadı"), 240},
                                                    {QStringLiteral("gorev"), QString(), 110},
                                                    {QStringLiteral("tus1"), QString(), 130},
                                                    {QStringLiteral("tus2"), QString(), 130}});
    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("grid"));
    platform::ui::setupGrid(grid_, model_);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(grid_, 1);

    auto* buttons = new QHBoxLayout;
    add_ = new QPushButton(QStringLiteral("Yeni Kullanıcı Ekle"), this);
    add_->setObjectName(QStringLiteral("yeni"));
    add_->setAutoDefault(false);
    // After a failed read the list is not known: no account is added blindly.
    add_->setEnabled(read);
    connect(add_, &QPushButton::clicked, this, &Form_00_kullan1::newAccount);
    buttons->addWidget(add_);
    buttons->addStretch(1);
    buttons->addWidget(makeCloseButton());
    layout->addLayout(buttons);
    resize(720, 420);

    placeButtons();
    if (!read) platform::ui::notice(this, QStringLiteral("SQL HATA "), 3);
}

void Form_00_kullan1::activate()
{
    model_->refresh();
    placeButtons();
    platform::ui::syncCurrent(grid_, model_);
}

// Each button keeps its grid row and the record is looked up at click time. setIndexWidget()
// deletes the widget it replaces, so repeated calls from activate() do not pile up buttons.
void Form_00_kullan1::placeButtons()
{
    for (int r = 0; r < model_->rowCount(); ++r) {
        auto* edit = new QPushButton(QStringLiteral("Kullanıcı - Şifre"), grid_);
        edit->setObjectName(QStringLiteral("sifre%1").arg(r + 1));
        edit->setAutoDefault(false);
        connect(edit, &QPushButton::clicked, this, [this, r] { editAccount(r); });
        grid_->setIndexWidget(model_->index(r, kButton1Column), edit);
        auto* flags = new QPushButton(QStringLiteral("Yetkilendirme"), grid_);
        flags->setObjectName(QStringLiteral("yetki%1").arg(r + 1));
        flags->setAutoDefault(false);
        connect(flags, &QPushButton::clicked, this, [this, r] { editFlags(r); });
        grid_->setIndexWidget(model_->index(r, kButton2Column), flags);
    }
}

// Makes the record current and copies it to the shared fields. Returns false, with nothing
// changed, if the grid row has no record. setCurrent() must come first, since the field() calls
// name no row.
bool Form_00_kullan1::selectRow(int gridRow)
{
    platform::ResultSet& rs = platform::cursor(kList);
    const int row = model_->rowOf(gridRow);
    if (row < 0) return false;
    rs.setCurrent(row);
    auto& G = core::g();
    G.degisken1 = rs.field(u"uu8").toString();
    G.degisken2 = rs.field(u"uu6").toString();
    G.degisken3 = rs.field(u"uu7").toString();
    G.degisken4 = whole(rs, row, u"rec_no");
    return true;
}

void Form_00_kullan1::editAccount(int gridRow)
{
    if (!selectRow(gridRow)) return;
    // 00_kullan2 reads the value 1 as its mirror flag.
    core::g().degisken5 = 1;
    openForm(QStringLiteral("00_kullan2"));
}

// Opens only for rows whose kes_sil_ad is 20, so the supervisor's row (10) does nothing. The test
// precedes selectRow(), which leaves the shared fields untouched on a refused click.
void Form_00_kullan1::editFlags(int gridRow)
{
    const int row = model_->rowOf(gridRow);
    if (row < 0 || whole(platform::cursor(kList), row, u"kes_sil_ad") != 20) return;
    if (!selectRow(gridRow)) return;
    core::g().degisken5 = 20;
    openForm(QStringLiteral("00_kullan3"));
}

// Clears what an earlier edit left in the shared fields. The 0 in degisken4 tells 00_kullan2 that
// this is a new record.
void Form_00_kullan1::newAccount()
{
    auto& G = core::g();
    G.degisken1 = QString();
    G.degisken2 = QString();
    G.degisken3 = QString();
    G.degisken4 = 0;
    G.degisken5 = 1;
    openForm(QStringLiteral("00_kullan2"));
}

namespace {
// Registers the form's factory at program start, so that openForm() can find it by name.
[[maybe_unused]] const bool registered = platform::ui::registerForm(
    QStringLiteral("00_kullan1"), [](QWidget* parent) { return new Form_00_kullan1(parent); });
}
