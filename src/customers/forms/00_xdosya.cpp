/*
 * Drives a Provisioning object step by step and shows its state. Each button calls one of its
 * methods, then refresh() copies marks, captions, results, statement and log from the object back
 * into the widgets, so the form keeps hardly any state of its own. A server check comes first: the
 * branch value, login, ownership and test buttons stay disabled until the object reports itself as
 * checked. Branch values are edited in one shared panel, which edit() fills and saveEdit() writes.
 * The log grid reads the named result set "islemler", which refresh() replaces and the destructor
 * closes.
 */
#include "customers/forms/00_xdosya.h"

#include "core/globals.h"
#include "customers/forms/customer_widgets.h"
#include "customers/provisioning.h"
#include "platform/table/resultset.h"
#include "platform/ui/messages.h"
#include "platform/ui/resultset_model.h"
#include "platform/ui/widgets.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using core::g;

namespace customers::forms {

namespace {

// Asks for the administrator's name and password; they go straight into the connection.
bool askAdmin(QWidget* parent, QString& user, QString& password)
{
    QDialog d(parent);
    d.setObjectName(QStringLiteral("yoneticiGirisi"));
    d.setWindowTitle(QStringLiteral("SQL Yönetici"));
    auto* form = new QFormLayout(&d);
    auto* u = entry(&d, "yoneticiAdi", 128);
    auto* p = entry(&d, "yoneticiSifresi", 128);
    p->setEchoMode(QLineEdit::Password);
    form->addRow(QStringLiteral("SQL Yönetici Adı"), u);
    form->addRow(QStringLiteral("SQL Yönetici Şifresi"), p);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &d);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Tamam"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Vazgeç"));
    form->addRow(buttons);
    // The button box only emits signals; without these two connections neither button would end
    // the dialog.
    QObject::connect(buttons, &QDialogButtonBox::accepted, &d, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &d, &QDialog::reject);
    u->setFocus();
    // On cancel the caller's two strings are left as they were.
    if (d.exec() != QDialog::Accepted) return false;
    user = u->text();
    password = p->text();
    p->clear();
    return true;
}

QLineEdit* box(QWidget* parent, const char* name)
{
    return platform::ui::displayField(parent, QString::fromLatin1(name));
}

// An empty text means there is no result yet, so the colour is removed too. Otherwise a box would
// keep the green or red of an earlier result.
void paint(QLineEdit* e, const QString& text, bool good)
{
    e->setText(text);
    if (text.isEmpty()) e->setStyleSheet(QString());
    else e->setStyleSheet(good ? QStringLiteral("background: rgb(0,200,0)") : QStringLiteral("background: rgb(255,80,80)"));
}

// Mark::Var is the one mark painted green; any other mark that has a text turns red.
void paintMark(QLineEdit* e, Mark m) { paint(e, markText(m), m == Mark::Var); }

}  // namespace

// The Provisioning object is created in the initializer list because the title, the info row and
// the log below already read from it.
Form_00_xdosya::Form_00_xdosya(QWidget* parent) : Form(parent), p_(std::make_unique<Provisioning>())
{
    setObjectName(QStringLiteral("00_xdosya"));
    setWindowTitle(QString::number(p_->customer()) + QStringLiteral(" - ") + p_->customerName());
    // Filled before the grid is built, since the model is given the address of this result set.
    platform::cursor(QStringLiteral("islemler")) = p_->logRows();

    auto* top = new QVBoxLayout(this);
    auto* info = new QHBoxLayout;
    const std::pair<const char*, QString> infos[] = {{"musteriad", p_->customerName()},
                                                     {"musterino", QString::number(p_->customer())},
                                                     {"datakod", p_->dataCode()},
                                                     {"databasead", p_->databaseName()}};
    for (const auto& [name, value] : infos) {
        auto* b = box(this, name);
        b->setText(value);
        info->addWidget(b);
    }
    top->addLayout(info);

    auto* checks = new QHBoxLayout;
    auto* check1 = platform::ui::plainButton(this, QStringLiteral("database kontrol"), QStringLiteral("kontrol1"));
    auto* check2 = platform::ui::plainButton(this, QStringLiteral("database kontrol"), QStringLiteral("kontrol2"));
    check1->setToolTip(QStringLiteral("Ana sunucu"));
    check2->setToolTip(QStringLiteral("İkinci sunucu"));
    checks->addWidget(check1);
    checks->addWidget(check2);
    // The number selects the server: 1 is the main one and 2 the second, the same numbering the
    // connection tests use.
    connect(check1, &QPushButton::clicked, this, [this] { check(1); });
    connect(check2, &QPushButton::clicked, this, [this] { check(2); });
    auto* marks = new QFormLayout;
    sqlBox_ = box(this, "sqlbaglanti");
    dbBox_ = box(this, "database");
    branchBox_ = box(this, "kurumkaydi");
    marks->addRow(QStringLiteral("SQL BAĞLANTI"), sqlBox_);
    marks->addRow(QStringLiteral("DATABASE"), dbBox_);
    marks->addRow(QStringLiteral("KURUM KAYDI"), branchBox_);
    checks->addLayout(marks);
    auto* steps = new QVBoxLayout;
    // Both captions are empty here because they depend on the state of the database and the
    // branch; refresh() sets them and decides whether the buttons show.
    dbButton_ = platform::ui::plainButton(this, QString(), QStringLiteral("databaseButon"));
    branchButton_ = platform::ui::plainButton(this, QString(), QStringLiteral("subeButon"));
    steps->addWidget(dbButton_);
    steps->addWidget(branchButton_);
    checks->addLayout(steps);
    top->addLayout(checks);
    connect(dbButton_, &QPushButton::clicked, this, [this] {
        p_->databaseButton();
        refresh();
    });
    connect(branchButton_, &QPushButton::clicked, this, [this] {
        p_->branchButton();
        refresh();
    });

    auto* edits = new QGroupBox(this);
    auto* editGrid = new QGridLayout(edits);
    int i = 0;
    // The buttons come from the table of branch fields, so a new entry there gets its button
    // without a change here. They run five to a row: the seventh, i = 6, goes to row 1, column 1.
    for (const BranchField& f : branchFields()) {
        auto* b = platform::ui::plainButton(edits, QString::fromUtf16(f.caption),
                                            QStringLiteral("sor_") + QLatin1String(f.column));
        editGrid->addWidget(b, i / 5, i % 5);
        ++i;
        // A copy of its own for the lambda, which runs long after this loop has ended.
        const QString column = QString::fromLatin1(f.column);
        connect(b, &QPushButton::clicked, this, [this, column] { edit(column); });
        // Put in the list that refresh() enables only after a server check.
        needCheck_ << b;
    }
    top->addWidget(edits);
    panel_ = new QWidget(this);
    auto* panelRow = new QHBoxLayout(panel_);
    panelTitle_ = box(panel_, "soruBaslik");
    panelEntry_ = entry(panel_, "soruDeger", 40);
    auto* save = platform::ui::plainButton(panel_, QStringLiteral("Kaydet"), QStringLiteral("kaydet"));
    panelRow->addWidget(panelTitle_);
    panelRow->addWidget(panelEntry_, 1);
    panelRow->addWidget(save);
    // Stays hidden until edit() has a value to put in it.
    panel_->hide();
    top->addWidget(panel_);
    connect(save, &QPushButton::clicked, this, &Form_00_xdosya::saveEdit);

    auto* login = new QGridLayout;
    auto* create = platform::ui::plainButton(this, QStringLiteral("Login Oluştur"), QStringLiteral("loginOlustur"));
    loginName_ = box(this, "loginAdi");
    loginResult_ = box(this, "loginSonuc");
    auto* owner = platform::ui::plainButton(this, QStringLiteral("database yönlendir"), QStringLiteral("yonlendir"));
    ownerResult_ = box(this, "yonlendirSonuc");
    auto* test2 = platform::ui::plainButton(this, QStringLiteral("yeni bağlantı  kontrol"), QStringLiteral("test2"));
    auto* test1 = platform::ui::plainButton(this, QStringLiteral("yeni bağlantı  kontrol"), QStringLiteral("test1"));
    test2->setToolTip(QStringLiteral("İkinci sunucu"));
    test1->setToolTip(QStringLiteral("Ana sunucu"));
    testResult_ = box(this, "testSonuc");
    login->addWidget(create, 0, 0);
    login->addWidget(loginName_, 0, 1);
    login->addWidget(loginResult_, 0, 2);
    login->addWidget(owner, 1, 0);
    login->addWidget(ownerResult_, 1, 2);
    login->addWidget(test2, 2, 0);
    login->addWidget(test1, 2, 1);
    login->addWidget(testResult_, 2, 2);
    top->addLayout(login);
    // These four steps wait for the server check in the same way as the branch value buttons.
    needCheck_ << create << owner << test2 << test1;
    connect(create, &QPushButton::clicked, this, [this] {
        // An empty text means the login step wasn't refused. The refresh follows in both cases, so
        // the result box and the log also show a refused attempt.
        const QString refusal = p_->createLogin();
        if (!refusal.isEmpty()) platform::ui::warn(this, QStringLiteral("Login Oluştur"), refusal);
        refresh();
    });
    connect(owner, &QPushButton::clicked, this, [this] {
        p_->grantOwnership();
        refresh();
    });
    connect(test2, &QPushButton::clicked, this, [this] {
        p_->testConnection(2);
        refresh();
    });
    connect(test1, &QPushButton::clicked, this, [this] {
        p_->testConnection(1);
        refresh();
    });

    statement_ = new QPlainTextEdit(this);
    statement_->setObjectName(QStringLiteral("komut"));
    statement_->setReadOnly(true);
    statement_->setMaximumHeight(80);
    statement_->setFocusPolicy(Qt::NoFocus);
    top->addWidget(statement_);
    logModel_ = new platform::ui::ResultSetModel(this);
    // The model works on the registry's result set through a pointer, not on a copy held by the
    // form. The name must therefore stay the same here, in refresh() and in the destructor.
    log_ = makeGrid(this, QStringLiteral("islemler"), logModel_, &platform::cursor(QStringLiteral("islemler")),
                    gridColumns({{"sira", u"Sıra"}, {"islem", u"İşlem"}, {"aciklama", u"Açıklama"},
                                 {"sonuc", u"Sonuç"}, {"deger", u"Değer"}}));
    log_->setMinimumWidth(900);
    top->addWidget(log_, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(makeCloseButton());
    top->addLayout(bottom);
    // Has to come after the last widget is created, because it writes to nearly all of them
    // through the member pointers.
    refresh();
    check1->setFocus();
    setProperty(platform::ui::kOwnFirstFocus, QStringLiteral("every step starts with the server check; the log above is read, not typed in"));
    resize(1000, 800);
}

// Defined here because the header only declares Provisioning, and the unique_ptr needs the full
// type to delete it. Closing the result set keeps the log from staying in the registry after the
// form has gone.
Form_00_xdosya::~Form_00_xdosya() { platform::CursorRegistry::instance().close(QStringLiteral("islemler")); }

// An embedded database needs no administrator, so the dialog is skipped and the check runs with
// empty name and password. Cancelling the dialog leaves the earlier check results standing.
void Form_00_xdosya::check(int server)
{
    QString user, password;
    if (!p_->embedded(server) && !askAdmin(this, user, password)) return;
    const bool ok = p_->serverCheck(server, user, password);
    password.fill(u'\0');
    // The boxes are updated before the warning appears, so the failed state is already set behind
    // the message.
    refresh();
    if (!ok) platform::ui::warn(this, QStringLiteral("SQL"), QString::fromUtf16(kMsgNoAdmin));
}

// Opens the shared panel for one branch column. An unknown column is ignored, and if editStart
// gives no value the panel stays as it was, with a notice only if there is a text for it.
void Form_00_xdosya::edit(const QString& column)
{
    const BranchField* f = branchField(column);
    if (!f) return;
    QString notice;
    const auto start = p_->editStart(column, &notice);
    if (!start) {
        if (!notice.isEmpty()) platform::ui::notice(this, notice, 3);
        return;
    }
    // Remembered for saveEdit(), which has no other way to know which column the panel's text
    // belongs to.
    panelColumn_ = column;
    panelTitle_->setText(QString::fromUtf16(f->caption));
    // The entry was made for 40 characters and serves all columns, so the limit is set anew for
    // each one.
    platform::ui::limitTyping(panelEntry_, f->maxLength);
    // Both modes are set explicitly: after a masked column, a plain one would otherwise still show
    // dots.
    panelEntry_->setEchoMode(f->masked ? QLineEdit::Password : QLineEdit::Normal);
    panelEntry_->setText(*start);
    panel_->show();
    panelEntry_->setFocus();
}

// An empty panelColumn_ means no edit has started yet. The panel stays open with its text after a
// refusal as well as after a success, so the user can correct the value and save again.
void Form_00_xdosya::saveEdit()
{
    if (panelColumn_.isEmpty()) return;
    const QString refusal = p_->saveEdit(panelColumn_, panelEntry_->text());
    if (!refusal.isEmpty()) platform::ui::warn(this, QStringLiteral("Kaydetme hatası"), refusal);
    refresh();
}

void Form_00_xdosya::refresh()
{
    paintMark(sqlBox_, p_->sqlMark());
    paintMark(dbBox_, p_->databaseMark());
    paintMark(branchBox_, p_->branchMark());
    dbButton_->setText(p_->databaseCaption());
    dbButton_->setVisible(p_->databaseButtonShown());
    branchButton_->setText(p_->branchCaption());
    branchButton_->setVisible(p_->branchButtonShown());
    // The state is asked again at each refresh, so the buttons are disabled again if the object
    // stops counting as checked.
    for (QPushButton* b : needCheck_) b->setEnabled(p_->checked());
    loginName_->setText(p_->loginName());
    paint(loginResult_, p_->loginResult(), p_->loginOk());
    // The ownership result is shown as plain text, without the green or red that the login and
    // test results get.
    ownerResult_->setText(p_->ownershipResult());
    paint(testResult_, p_->testResult(), p_->testOk());
    statement_->setPlainText(p_->statement());
    platform::cursor(QStringLiteral("islemler")) = p_->logRows();
    // Replacing the rows behind the pointer doesn't tell the model anything, so it is given the
    // set again, with its present columns, to show the new log.
    logModel_->setResultSet(&platform::cursor(QStringLiteral("islemler")), logModel_->gridColumns());
}

// Registers the form under its name at program start, so that it can be opened by that name alone.
[[maybe_unused]] const bool registered =
    platform::ui::registerForm(QStringLiteral("00_xdosya"), [](QWidget* p) { return new Form_00_xdosya(p); });

}  // namespace customers::forms
