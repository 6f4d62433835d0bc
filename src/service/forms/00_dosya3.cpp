/*
 * Runs the file-control dialog in one of two modes, table check or backup, fixed by a global when
 * it is built. Both modes hand the `kontrol` rows to a service call that writes its findings into
 * them under a progress display, and refresh() then shows the result. The two tools below the
 * list, drop and browse, take the name in the box, which follows the current row but can be typed
 * over. Both tools require the two file codes before they touch the database.
 */
#include "service/forms/00_dosya3.h"

#include "core/globals.h"
#include "core/install_settings.h"
#include "core/opf.h"
#include "platform/db/schema.h"
#include "platform/ui/messages.h"
#include "platform/ui/resultset_model.h"
#include "platform/ui/widgets.h"
#include "service/file_control.h"
#include "service/forms/table_window.h"

#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTime>
#include <QVBoxLayout>

using core::g;

namespace service::forms {

namespace {

// The two tools need both file-control codes of kurum.ini; a missing one is told.
bool fileCodesGiven(QWidget* parent)
{
    const auto& s = core::installSettings();
    QString missing = core::accessCodeMissing(s.fileAccessCode1, QStringLiteral("file1"));
    // The second code is looked at only when the first is configured, so one notice appears at a
    // time.
    if (missing.isEmpty()) missing = core::accessCodeMissing(s.fileAccessCode2, QStringLiteral("file2"));
    if (!missing.isEmpty()) platform::ui::notice(parent, missing, 2);
    return missing.isEmpty();
}

// Made for lengths 6 and 4: six digits allow up to 999999, and any other length is held to 9999.
// The width leaves room for three more digits than can be typed.
QLineEdit* codeBox(QWidget* parent, const QString& name, int digits)
{
    auto* e = new QLineEdit(QStringLiteral("0"), parent);
    e->setObjectName(name);
    e->setValidator(new QIntValidator(0, digits == 6 ? 999999 : 9999, e));
    platform::ui::limitTyping(e, digits);
    e->setEchoMode(QLineEdit::Password);
    e->setFixedWidth(e->fontMetrics().horizontalAdvance(u'9') * (digits + 3));
    return e;
}

}  // namespace

Form_00_dosya3::Form_00_dosya3(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("00_dosya3"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    // Must come before buildKontrol(), or the list just built would be closed as well. Rows that
    // other code left in named cursors cannot be relied on after this dialog opens.
    platform::CursorRegistry::instance().closeAll();
    // Read once, so a later change of the global does not switch an open dialog.
    backup_ = g().degisken1.toString() == u"yedek";
    const QString caption = backup_ ? QStringLiteral("Yedekleme İşlemleri") : QStringLiteral("Dosya Kontrol İşlemleri");
    setWindowTitle(caption);

    auto* top = new QVBoxLayout(this);
    auto* title = new QLabel(caption, this);
    title->setObjectName(QStringLiteral("baslik"));
    QFont f = title->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.3);
    title->setFont(f);
    top->addWidget(title);

    // The model keeps a pointer to this set, and check(), runBackup() and rowChanged() get it back
    // from the model. It must therefore stay in place while the dialog is open.
    platform::ResultSet& k = service::buildKontrol();
    list_ = new QTableView(this);
    list_->setObjectName(QStringLiteral("kontrol"));
    model_ = new platform::ui::ResultSetModel(this);
    // Column widths are counted in capital M's to follow the font: at 10 pixels each, the four
    // columns ask for 40, 140, 120 and 280.
    const int w = fontMetrics().horizontalAdvance(u'M');
    model_->setResultSet(&k, {{QStringLiteral("islemno"), QStringLiteral("No"), 4 * w, Qt::AlignRight | Qt::AlignVCenter},
                              {QStringLiteral("dosyaadi"), QStringLiteral("Tablo Adı"), 14 * w},
                              {QStringLiteral("kayitadet"), QStringLiteral("Kayıt Sayı"), 12 * w},
                              {QStringLiteral("aciklama"), QStringLiteral("Açıklama"), 28 * w}});
    list_->setModel(model_);
    platform::ui::setupGrid(list_, model_);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    top->addWidget(list_, 1);

    auto* buttons = new QHBoxLayout;
    top->addLayout(buttons);
    checkButton_ = platform::ui::plainButton(this, QStringLiteral("Dosyaları Oluştur"), QStringLiteral("olustur"));
    backupButton_ = platform::ui::plainButton(this, QStringLiteral("Yedekleme İşlemini başlat"), QStringLiteral("yedekle"));
    // Both buttons exist in both modes and one is hidden, so the code that enables or connects
    // them needs no test of the mode.
    checkButton_->setVisible(!backup_);
    backupButton_->setVisible(backup_);
    buttons->addWidget(checkButton_);
    buttons->addWidget(backupButton_);
    buttons->addStretch(1);
    connect(checkButton_, &QPushButton::clicked, this, &Form_00_dosya3::check);
    connect(backupButton_, &QPushButton::clicked, this, &Form_00_dosya3::runBackup);

    statement_ = new QPlainTextEdit(this);
    statement_->setObjectName(QStringLiteral("komut"));
    statement_->setReadOnly(true);
    // The tab key passes over the statement box, yet a click still allows its text to be selected
    // and copied.
    statement_->setFocusPolicy(Qt::ClickFocus);
    statement_->setMaximumHeight(fontMetrics().height() * 5);
    top->addWidget(statement_);

    auto* tools = new QHBoxLayout;
    top->addLayout(tools);
    code1_ = codeBox(this, QStringLiteral("sifre1"), 6);
    code2_ = codeBox(this, QStringLiteral("sifre2"), 4);
    tableName_ = new QLineEdit(this);
    tableName_->setObjectName(QStringLiteral("tabloadi"));
    platform::ui::limitTyping(tableName_, 30);
    auto* drop = platform::ui::plainButton(this, QStringLiteral("tablo sil"), QStringLiteral("tablosil"));
    auto* view = platform::ui::plainButton(this, QStringLiteral("browse"), QStringLiteral("browse"));
    tools->addWidget(code1_);
    tools->addWidget(code2_);
    tools->addWidget(tableName_, 1);
    tools->addWidget(drop);
    tools->addWidget(view);
    tools->addStretch(1);
    tools->addWidget(makeCloseButton());
    connect(drop, &QPushButton::clicked, this, &Form_00_dosya3::dropTable);
    connect(view, &QPushButton::clicked, this, &Form_00_dosya3::browse);

    // The view gets its selection model from setModel(), so this connection cannot be made
    // earlier.
    connect(list_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { rowChanged(); });
    platform::ui::syncCurrent(list_, model_);
    // Called directly because placing the current row need not raise the signal, and the name box
    // would then start empty.
    rowChanged();
    list_->setFocus();
    int width = 0;
    for (int c = 0; c < model_->columnCount(); ++c) width += list_->columnWidth(c);
    resize(width + 80, 620);
}

// Reads the result set's own current row. Without one the box keeps its text; otherwise a name
// typed by hand lasts until the row changes.
void Form_00_dosya3::rowChanged()
{
    const platform::ResultSet& k = *model_->resultSet();
    if (k.hasCurrent()) tableName_->setText(k.text(k.current(), k.columnIndex(u"dosyaadi")).trimmed());
}

// A service walk may leave the set on another row, so the view's selection is brought back in line
// with it after the cells are redrawn.
void Form_00_dosya3::refresh()
{
    model_->refresh();
    platform::ui::syncCurrent(list_, model_);
    list_->setFocus();
}

void Form_00_dosya3::check()
{
    platform::Connection* c = opf::db();
    platform::ResultSet& k = *model_->resultSet();
    if (!c) {
        platform::ui::notice(this, QStringLiteral("Veritabanı bağlantısı yok"), 2);
        return;
    }
    QString statement;
    QStringList failures;
    // `statement` and `failures` are filled through references and read straight afterwards, so
    // withProgress() has to return only when the walk is over. A false from `step` ends the walk
    // early.
    withProgress(this, QStringLiteral("Dosya Kontrol İşlemleri"), k.count(), [&](const std::function<bool(int)>& step) {
        statement = service::checkTables(*c, k, step, &failures);
    });
    // When no table had to be created the statement is empty, and the one from an earlier check
    // stays on view.
    if (!statement.isEmpty()) statement_->setPlainText(statement);
    // Comes before the warning so that the list behind the message already shows the outcome of
    // each row.
    refresh();
    if (!failures.isEmpty())
        platform::ui::warn(this, QStringLiteral("Dosya Kontrol İşlemleri"), failures.join(u'\n'));
}

void Form_00_dosya3::runBackup()
{
    platform::Connection* c = opf::db();
    platform::ResultSet& k = *model_->resultSet();
    if (!c) {
        platform::ui::notice(this, QStringLiteral("Veritabanı bağlantısı yok"), 2);
        return;
    }
    // Worked out once, so the files and the closing message name the same folder. At 14:05:07,
    // institution 12 with working folder /srv/app gives /srv/12/07.
    const QString folder = service::backupFolder(core::workdir(), g().ak_kurum_a, QTime::currentTime());
    QString error;
    // Turns false only when the folder cannot be made. A single table that fails is told in its
    // own row, and the closing message still names the folder.
    bool made = true;
    withProgress(this, QStringLiteral("Yedekleme İşlemleri"), k.count(), [&](const std::function<bool(int)>& step) {
        made = service::backupTables(*c, k, folder, &error, step);
    });
    // One backup run for each opened dialog, whatever its outcome.
    backupButton_->setEnabled(false);
    refresh();
    // The copy lands outside the working folder: the user is told where.
    if (!made) platform::ui::warn(this, QStringLiteral("Yedekleme İşlemleri"), QStringLiteral("Yedekleme yapılamadı: ") + error);
    else platform::ui::inform(this, QStringLiteral("Yedekleme İşlemleri"),
                              QStringLiteral("Yedek dosyalarının klasörü:\n") + QDir::toNativeSeparators(folder));
}

// The steps go from cheap to final: codes configured, codes typed correctly, table declared,
// user's consent, then the drop. A wrong code or a cancelled question ends the call without a
// notice.
void Form_00_dosya3::dropTable()
{
    const QString name = tableName_->text().trimmed();
    if (!fileCodesGiven(this)) return;
    if (!service::fileCodesMatch(code1_->text(), code2_->text())) return;
    platform::Connection* c = opf::db();
    // Stays -1 without a connection or with an empty or undeclared name, so these cases give the
    // same notice as a failed statement: the name, eight spaces and "-1".
    int result = -1;
    if (c && !name.isEmpty() && platform::schema::find(name)) {
        if (platform::ui::ask(this, windowTitle(), name + QStringLiteral(" tablosu silinecek, emin misiniz?"),
                              platform::ui::Buttons::OkCancel) != platform::ui::Answer::Ok)
            return;
        result = service::dropTable(*c, name);
    }
    platform::ui::notice(this, service::dropNotice(name, result), 2);
}

void Form_00_dosya3::browse()
{
    if (!fileCodesGiven(this)) return;
    if (!service::fileCodesMatch(code1_->text(), code2_->text())) return;
    const QString name = tableName_->text().trimmed();
    platform::Connection* c = opf::db();
    platform::ResultSet& rows = platform::cursor(QString::fromLatin1(service::kXbrow));
    // The connection is tested first, so a null pointer is never dereferenced. An undeclared name
    // fails inside browseTable() and gets the same notice as a failed read.
    if (!c || !service::browseTable(*c, name, rows)) {
        platform::ui::notice(this, name + QStringLiteral(" tablosu okunamadı"), 2);
        return;
    }
    showTableWindow(this, rows, name);
}

namespace {
// Enters the dialog under its own name at program start; the variable exists only to make that
// call happen.
[[maybe_unused]] const bool registered =
    platform::ui::registerForm(QStringLiteral("00_dosya3"), [](QWidget* p) { return new Form_00_dosya3(p); });
}

}  // namespace service::forms
