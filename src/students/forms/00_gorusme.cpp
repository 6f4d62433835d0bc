/*
 * Shows the interview or note list of one student from the shared cursor kInterviewList, with two
 * read-only boxes that follow the current row. The constructor loads the rows and binds the grid
 * to the cursor, and exec() closes the cursor again on both of its exits. Other forms are reached
 * through globals that are set just before openForm(): sql_yer tells the entry form whether to
 * start blank, and degisken4 carries the SMS text. After printing, activate() brings grid, cursor
 * and boxes back in step.
 */
#include "students/forms/00_gorusme.h"

#include "core/globals.h"
#include "core/install_settings.h"
#include "platform/report/layout.h"
#include "platform/report/renderer.h"
#include "platform/table/resultset.h"
#include "platform/ui/messages.h"
#include "platform/ui/report_preview.h"
#include "platform/ui/resultset_model.h"
#include "platform/ui/widgets.h"
#include "students/interviews.h"
#include "students/register.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>

using core::g;

namespace students::forms {

namespace {

// The initialiser runs for its effect of registering the name; the value itself is not read, hence
// maybe_unused.
[[maybe_unused]] const bool registered = platform::ui::registerForm(
    QStringLiteral("00_gorusme"), [](QWidget* parent) { return new Form_00_gorusme(parent); });

// The height is capped at five text lines so that spare room goes to the grid, and NoFocus keeps
// the box out of the tab chain.
QPlainTextEdit* textView(QWidget* parent, const QString& name)
{
    auto* t = new QPlainTextEdit(parent);
    t->setObjectName(name);
    t->setReadOnly(true);
    t->setFocusPolicy(Qt::NoFocus);
    t->setMaximumHeight(t->fontMetrics().lineSpacing() * 5);
    return t;
}

}  // namespace

Form_00_gorusme::Form_00_gorusme(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("00_gorusme"));
    setWindowTitle(kInterviewTitle);
    // Has to run before the model is bound to the cursor. A constructor can't return a failure, so
    // the result is kept for exec().
    loaded_ = loadInterviews();

    auto* root = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    header_ = platform::ui::displayField(this, QStringLiteral("baslik"));
    header_->setText(interviewHeader());
    top->addWidget(header_, 1);
    top->addWidget(makeCloseButton());
    root->addLayout(top);

    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("gorusmeler"));
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setWordWrap(true);
    model_ = new platform::ui::ResultSetModel(this);
    const QFontMetrics fm = fontMetrics();
    model_->setResultSet(&platform::cursor(kInterviewList),
                         {{QStringLiteral("bilgi"), QStringLiteral("Tarih"), fm.horizontalAdvance(QString(26, u'M'))},
                          {QStringLiteral("aciklama"), QStringLiteral("Açıklama"), fm.horizontalAdvance(QString(50, u'x'))},
                          {QStringLiteral("diger1"), QStringLiteral("SMS bilgisi"), fm.horizontalAdvance(QString(20, u'x'))}});
    platform::ui::setupGrid(grid_, model_);
    root->addWidget(grid_, 1);

    auto* boxes = new QHBoxLayout;
    bilgi_ = textView(this, QStringLiteral("bilgi"));
    aciklama_ = textView(this, QStringLiteral("aciklama"));
    boxes->addWidget(bilgi_, 1);
    boxes->addWidget(aciklama_, 3);
    root->addLayout(boxes);

    auto* buttons = new QHBoxLayout;
    auto* yeni = platform::ui::plainButton(this, QStringLiteral("  Yeni  "), QStringLiteral("yeni"));
    auto* degis = platform::ui::plainButton(this, QStringLiteral("Değişiklik"), QStringLiteral("degisiklik"));
    auto* sil = platform::ui::plainButton(this, QStringLiteral("Sil"), QStringLiteral("sil"));
    auto* rapor = platform::ui::plainButton(this, QStringLiteral("   Raporlar"), QStringLiteral("raporlar"));
    auto* sms = platform::ui::plainButton(this, QStringLiteral("SMS"), QStringLiteral("sms"));
    for (QPushButton* b : {yeni, degis, sil, rapor, sms}) buttons->addWidget(b);
    buttons->addStretch(1);
    root->addLayout(buttons);
    connect(yeni, &QPushButton::clicked, this, &Form_00_gorusme::newEntry);
    connect(degis, &QPushButton::clicked, this, &Form_00_gorusme::changeEntry);
    connect(rapor, &QPushButton::clicked, this, &Form_00_gorusme::print);
    connect(sms, &QPushButton::clicked, this, &Form_00_gorusme::sendSms);
    // selectionModel() belongs to the model set on the grid, so this connection must follow
    // setupGrid(). Setting another model later would bring a new selection model and lose it.
    connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { showCurrent(); });

    // Adds up what the grid needs to show its columns without sideways scrolling. With columns of
    // 300, 400 and 150, a row header of 20, a frame of 1 and a scroll bar of 15, the minimum is
    // 887 and the form opens 927 wide.
    int width = grid_->verticalHeader()->width() + 2 * grid_->frameWidth() + grid_->verticalScrollBar()->sizeHint().width();
    for (int c = 0; c < model_->columnCount(); ++c) width += grid_->columnWidth(c);
    grid_->setMinimumWidth(width);
    resize(width + 40, 520);
    if (loaded_) activate();
}

// After a failed load the notice hangs on the parent, since this form is never shown. The rows are
// loaded in the constructor alone and the cursor is closed here, so one form object serves one
// run.
int Form_00_gorusme::exec()
{
    if (!loaded_) {
        platform::ui::notice(parentWidget(), kInterviewReadFailed, kInterviewReadFailedSeconds);
        platform::CursorRegistry::instance().close(kInterviewList);
        return QDialog::Rejected;
    }
    const int r = Form::exec();
    platform::CursorRegistry::instance().close(kInterviewList);
    return r;
}

// Row heights come after the refresh because wrapped text decides them. showCurrent() is called
// outright: when the row number stays the same but its text has changed, currentRowChanged gives
// no signal.
void Form_00_gorusme::activate()
{
    model_->refresh();
    grid_->resizeRowsToContents();
    platform::ui::syncCurrent(grid_, model_);
    grid_->setFocus();
    showCurrent();
}

// Without a current row, or when the column is not in the result set, the box is emptied instead
// of keeping the text of an earlier row.
void Form_00_gorusme::showCurrent()
{
    const platform::ResultSet& rs = platform::cursor(kInterviewList);
    const bool on = rs.hasCurrent();
    const int b = rs.columnIndex(u"bilgi"), a = rs.columnIndex(u"aciklama");
    // Carriage returns become line feeds on a copy, so "A", 13, "B" shows as two lines and the row
    // keeps its own text.
    bilgi_->setPlainText(on && b >= 0 ? QString(rs.text(rs.current(), b)).replace(QChar(13), QChar(10)) : QString());
    aciklama_->setPlainText(on && a >= 0 ? rs.text(rs.current(), a) : QString());
}

void Form_00_gorusme::newEntry()
{
    g().sql_yer = 0;
    openForm(QStringLiteral("00_gorusmeyeni"));
}

// Without a record number nothing opens, as 0 would start a new entry. The entry form only tests
// sql_yer for zero and fills its fields from the cursor's current row, so number and row must
// belong together.
void Form_00_gorusme::changeEntry()
{
    const qint64 rec = currentRecNo(platform::cursor(kInterviewList));
    if (rec <= 0) return;
    g().sql_yer = rec;
    openForm(QStringLiteral("00_gorusmeyeni"));
}

void Form_00_gorusme::print()
{
    g().gelyer = QStringLiteral("V");
    QString error;
    auto layout = platform::report::Layout::open(core::workdir(), kInterviewLayout, &error);
    if (!layout) {
        platform::ui::warn(this, QStringLiteral("Yazdırılamadı"), error);
        return;
    }
    // The layout is moved into the renderer and must not be used after this. The rows come from
    // the cursor by name, the same one the grid shows.
    platform::report::Renderer r(std::move(*layout));
    r.setBasePath(core::workdir());
    r.setDataSource(kInterviewList);
    platform::ui::previewReport(this, r, kInterviewTitle);
    activate();
}

// Takes the text from the box, not from the cursor. A blank text still lands in degisken4 but
// opens nothing; trimming serves the test only, so the text is passed on with its outer spaces.
void Form_00_gorusme::sendSms()
{
    const QString text = aciklama_->toPlainText();
    g().degisken4 = text;
    if (text.trimmed().isEmpty()) return;
    g().mesajkim = QStringLiteral("gorusme");
    openForm(QStringLiteral("sms4"));
}

}  // namespace students::forms
