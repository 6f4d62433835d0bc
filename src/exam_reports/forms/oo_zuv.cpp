/*
 * Lists the exams held in the cur_osinav cursor for one student and, for each row, starts the exam
 * if it is open or shows the result card if not. The constructor loads the list and builds the
 * screen; a click in the last column or on the button below the grid ends in go(), which makes
 * that row the cursor's current one and opens the next form by name. Starting an exam disables the
 * button, and activate() enables it again. chooseSet() switches the global set and has reload()
 * fill the list anew, going back to the former set if that fails.
 */
#include "exam_reports/forms/oo_zuv.h"

#include "core/globals.h"
#include "exam_reports/student_exams.h"
#include "platform/table/decimal.h"
#include "platform/table/resultset.h"
#include "platform/ui/messages.h"
#include "platform/ui/resultset_model.h"
#include "platform/ui/widgets.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

using core::g;

namespace {

const QString kList = QStringLiteral("cur_osinav");
// Zero-based place of "tus1" in the column list the constructor gives the model. If a column is
// moved or added before it there, this number has to follow, or clicks and captions land on the
// wrong column.
constexpr int kGoColumn = 5;

// Only a "renk" whose whole part is 1 counts as open. A negative row, a missing column or a null
// gives false, so callers may pass -1 for "no row".
bool examOpen(const platform::ResultSet& rs, int row)
{
    const int c = rs.columnIndex(u"renk");
    return row >= 0 && c >= 0 && !rs.isNull(row, c) && rs.number(row, c).wholePart() == 1;
}

QString goCaption(const platform::ResultSet& rs, int row)
{
    return examOpen(rs, row) ? QStringLiteral("Sınava Başla") : QStringLiteral("Sonuç Karnesi");
}

// The list; the "Git" column names what its button does on the row.
class ExamListModel : public platform::ui::ResultSetModel {
public:
    using ResultSetModel::ResultSetModel;
    // The caption is worked out from the row's state, so the stored "tus1" text is not shown.
    // rowOf() turns the grid row into the result set row that examOpen() needs.
    QVariant data(const QModelIndex& index, int role) const override
    {
        // reload() detaches the result set for a while, so it is tested before it is dereferenced.
        if (index.column() == kGoColumn && resultSet()) {
            if (role == Qt::DisplayRole) return goCaption(*resultSet(), rowOf(index.row()));
            if (role == Qt::EditRole) return {};
        }
        return ResultSetModel::data(index, role);
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        return ResultSetModel::flags(index) & ~Qt::ItemIsEditable;
    }
};

}  // namespace

Form_oo_zuv::Form_oo_zuv(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("oo_zuv"));
    setWindowTitle(QStringLiteral("Online Sınav"));
    // The list is loaded before the model is bound to it below. A failure is only remembered here,
    // and the screen is still built so that its message has a parent window.
    const bool loaded = sinav::studentExamsLoad();
    const auto& G = g();

    auto* top = new QVBoxLayout(this);
    auto* product = new QLabel(QStringLiteral("VELMORA EĞİTİM OTOMASYONU"), this);
    QFont f = product->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.3);
    product->setFont(f);
    top->addWidget(product);
    auto* student = new QLabel(G.ak_ono.toString().trimmed() + QStringLiteral("  ") + G.ak_oad.toString().trimmed(), this);
    student->setObjectName(QStringLiteral("ogrenci"));
    top->addWidget(student);
    top->addWidget(new QLabel(G.ak_kurum, this));
    auto* info = new QHBoxLayout;
    info->addWidget(new QLabel(QStringLiteral("Sınıf Seviyesi :"), this));
    level_ = new QLabel(QString::number(platform::Decimal::fromVariant(G.ak_osev).wholePart()), this);
    level_->setObjectName(QStringLiteral("seviye"));
    info->addWidget(level_);
    info->addSpacing(20);
    info->addWidget(new QLabel(QStringLiteral("Sınıfı :"), this));
    auto* cls = new QLabel(G.ak_osin.toString().trimmed(), this);
    cls->setObjectName(QStringLiteral("sinif"));
    info->addWidget(cls);
    info->addStretch(1);
    top->addLayout(info);

    model_ = new ExamListModel(this);
    model_->setResultSet(&platform::cursor(kList), {{QStringLiteral("rec_no"), QStringLiteral("Sınav No"), 70},
                                                   {QStringLiteral("sinavadi"), QStringLiteral("Sınav Adı"), 150},
                                                   {QStringLiteral("aciklama"), QStringLiteral("Açıklama"), 220},
                                                   {QStringLiteral("saat1"), QStringLiteral("Başlangıç"), 130},
                                                   {QStringLiteral("saat2"), QStringLiteral("Bitiş"), 130},
                                                   {QStringLiteral("tus1"), QStringLiteral("Git"), 110}});
    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("liste"));
    platform::ui::setupGrid(grid_, model_);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    top->addWidget(grid_, 1);
    connect(grid_, &QTableView::clicked, this, [this](const QModelIndex& i) {
        if (i.column() == kGoColumn) go(i.row());
    });
    // A view has a selection model only after a model is set, so this connection has to follow
    // setupGrid().
    connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { rowChanged(); });

    auto* buttons = new QHBoxLayout;
    git_ = platform::ui::plainButton(this, QStringLiteral("Sınava Başla"), QStringLiteral("git"));
    connect(git_, &QPushButton::clicked, this, [this] {
        const QModelIndex i = grid_->currentIndex();
        // Without a selected row the button means the first one; go() drops the call if that row
        // does not exist.
        go(i.isValid() ? i.row() : 0);
    });
    buttons->addWidget(git_);
    QPushButton* pass = platform::ui::plainButton(this, QStringLiteral("Şifre Değiştir"), QStringLiteral("sifre"));
    connect(pass, &QPushButton::clicked, this, &Form_oo_zuv::changePassword);
    buttons->addWidget(pass);
    QPushButton* twelve = platform::ui::plainButton(this, QStringLiteral("12 Ders Sınavlar"), QStringLiteral("oniki"));
    connect(twelve, &QPushButton::clicked, this, [this] { chooseSet(1); });
    buttons->addWidget(twelve);
    QPushButton* all = platform::ui::plainButton(this, QStringLiteral("Tüm Sınavlar"), QStringLiteral("tum"));
    connect(all, &QPushButton::clicked, this, [this] { chooseSet(0); });
    buttons->addWidget(all);
    buttons->addStretch(1);
    buttons->addWidget(makeCloseButton());
    top->addLayout(buttons);
    resize(900, 520);
    grid_->setFocus();

    if (!loaded) {
        // The text is copied now because the shared hata may have changed by the time the timer
        // runs.
        const QString message = g().hata;
        // The notice and the reject wait for the event loop, since a dialog cannot be closed from
        // its own constructor before it is shown. With the form as context, the call is dropped if
        // the form is destroyed first.
        QTimer::singleShot(0, this, [this, message] {
            platform::ui::notice(this, message, 3);
            reject();
        });
        return;
    }
    platform::ui::syncCurrent(grid_, model_);
    // Called by hand because no row change signal comes if the current row is already the right
    // one.
    rowChanged();
}

void Form_oo_zuv::rowChanged()
{
    const platform::ResultSet& rs = platform::cursor(kList);
    // A disabled button carries the "please wait" text of a started exam, which a row change must
    // not overwrite.
    if (!git_->isEnabled()) return;
    git_->setText(goCaption(rs, rs.hasCurrent() ? rs.current() : -1));
}

void Form_oo_zuv::activate()
{
    // Undoes what go() did when it started an exam. Enabling has to come before rowChanged(),
    // which returns at once while the button is disabled.
    git_->setEnabled(true);
    git_->setText(QStringLiteral("Sınava Başla"));
    model_->refresh();
    platform::ui::syncCurrent(grid_, model_);
    rowChanged();
}

void Form_oo_zuv::go(int gridRow)
{
    const int row = model_->rowOf(gridRow);
    if (row < 0) return;
    // openForm() carries only a form name, so the chosen row is put into the shared cursor before
    // a form is opened.
    platform::cursor(kList).setCurrent(row);
    const platform::ResultSet& rs = platform::cursor(kList);
    if (examOpen(rs, row)) {
        // A non-empty answer is the reason for the refusal: it is shown and no form opens. An
        // empty one means the exam may start.
        const QString refused = sinav::studentExamStart(row, sinav::studentNow());
        if (!refused.isEmpty()) {
            platform::ui::notice(this, refused, 3);
            return;
        }
        git_->setText(QStringLiteral("Lütfen Bekleyiniz"));
        git_->setEnabled(false);
        openForm(QStringLiteral("oo_online"));
        return;
    }
    const QString refused = sinav::studentExamCard(row);
    if (!refused.isEmpty()) {
        platform::ui::notice(this, refused, 3);
        return;
    }
    openForm(QStringLiteral("sss_puansira"));
}

// The values travel in the shared degisken slots, as openForm() takes no arguments for the form.
// They are all set before the call, and degisken3 is emptied so that no earlier value remains in
// it.
void Form_oo_zuv::changePassword()
{
    auto& G = g();
    G.degisken4 = G.ak_oid;
    G.degisken1 = G.ak_oad;
    G.degisken2 = G.ak_otc;
    G.degisken3 = QString();
    G.degisken5 = 9;
    openForm(QStringLiteral("00_kullan4"));
}

void Form_oo_zuv::chooseSet(int set)
{
    auto& G = g();
    if (G.oniki == set) return;
    const int before = G.oniki;
    G.oniki = set;
    reload();
    // "*" in hata stands for a load without error; other text is the message to show.
    if (G.hata == u"*") return;
    // The exam rows of the other set cannot be read: say so and stay on the set shown.
    const QString message = G.hata;
    // The message was copied first because the second reload() may overwrite hata. The notice
    // comes last, when the former list is already back behind it.
    G.oniki = before;
    reload();
    platform::ui::notice(this, message, 3);
}

void Form_oo_zuv::reload()
{
    // The columns are read before the model is detached, so the same layout can be given back
    // afterwards.
    const QList<platform::ui::GridColumn> columns = model_->gridColumns();
    // The model lets go of the cursor while it is refilled, so the grid cannot read rows that are
    // being replaced.
    model_->setResultSet(nullptr, columns);
    sinav::studentExamsLoad();
    model_->setResultSet(&platform::cursor(kList), columns);
    model_->refresh();
    platform::ui::syncCurrent(grid_, model_);
    level_->setText(QString::number(platform::Decimal::fromVariant(g().ak_osev).wholePart()));
    rowChanged();
}

namespace {
// The initializer runs at program start and makes the form known under the name that openForm()
// takes. Nothing reads the variable itself.
[[maybe_unused]] const bool registered = platform::ui::registerForm(
    QStringLiteral("oo_zuv"), [](QWidget* parent) { return new Form_oo_zuv(parent); });
}
