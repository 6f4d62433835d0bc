/*
 * Shows one student's test results, points and rankings for an exam, and previews that student's
 * result card. The student is the current row of the cursor "sinav1", which the caller must set
 * before opening the form. The constructor derives the heading, the "gpuan" rows and the points
 * table from it once; printCard() goes back to the same cursor and narrows it to that row for the
 * preview.
 */
#include "exam_reports/forms/sss_puansira.h"

#include "core/globals.h"
#include "exam_reports/forms/result_print.h"
#include "exam_reports/result_cards.h"
#include "exams/topic_cursors.h"
#include "platform/table/resultset.h"
#include "platform/ui/messages.h"
#include "platform/ui/resultset_model.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

using core::g;

namespace exam_reports::forms {

namespace {

const QString kCaption = QStringLiteral("SINAV SONUCU");

// Registers the factory under the name by which the result list opens this form.
[[maybe_unused]] const bool registered = platform::ui::registerForm(
    QStringLiteral("sss_puansira"), [](QWidget* parent) { return new Form_sss_puansira(parent); });

QLabel* boldLabel(const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

}  // namespace

Form_sss_puansira::Form_sss_puansira(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("sss_puansira"));
    setWindowTitle(kCaption);
    QString notice;
    // The call stands first in the condition, so it runs for any exam; the later tests only decide
    // whether its failure is shown. Without a valid, positive exam id the failure stays silent.
    if (!sinav::konudosyayap(&notice) && g().ak_sinav_id.isValid() && g().ak_sinav_id.toInt() > 0)
        platform::ui::notice(this, notice, 3);
    platform::ResultSet& s1 = platform::cursor(QStringLiteral("sinav1"));
    // Stored in the global before the heading label below reads it back. buildGpuan() likewise has
    // to run before the model is bound to "gpuan".
    g().xisim = studentLine(s1);
    buildGpuan();

    auto* top = new QVBoxLayout(this);
    top->addWidget(boldLabel(g().xisim, this));
    top->addWidget(new QLabel(examTypeLine(), this));
    top->addWidget(new QLabel(examLine(), this));

    model_ = new platform::ui::ResultSetModel(this);
    platform::ResultSet& gp = platform::cursor(QStringLiteral("gpuan"));
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    model_->setResultSet(&gp, {{QStringLiteral("ders"), QStringLiteral("Test"), 130},
                               {QStringLiteral("soru"), QStringLiteral("Soru"), 50, right},
                               {QStringLiteral("dogru"), QStringLiteral("Doğru"), 55, right},
                               {QStringLiteral("yanlis"), QStringLiteral("Yanlış"), 55, right},
                               {QStringLiteral("nnet"), QStringLiteral("Net"), 60, right}});
    // Looked up once and captured by value, since the lambda is called long after the constructor
    // has ended. The null test comes before the number is read: a row whose renk has the whole
    // part 1 turns yellow, while null and other values stay white.
    const int renk = gp.columnIndex(u"renk");
    model_->setRowColour([renk](const platform::ResultSet& rs, int row) {
        return !rs.isNull(row, renk) && rs.number(row, renk).wholePart() == 1 ? QColor(255, 253, 20) : QColor(Qt::white);
    });
    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("gpuan"));
    platform::ui::setupGrid(grid_, model_);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    top->addWidget(grid_, 1);

    auto* points = new QGroupBox(QStringLiteral("PUAN VE SIRALAMALAR"), this);
    auto* pl = new QGridLayout(points);
    const QStringList groups{QStringLiteral("GENEL"), QStringLiteral("OKUL"), QStringLiteral("BÖLÜM"), QStringLiteral("SINIF")};
    const QStringList counts = participants(s1);
    // Each group heading spans two columns and stands over its own average and rank: GENEL covers
    // columns 2 and 3, SINIF columns 8 and 9. Columns 0 and 1 hold the point type and the
    // student's own points. The loop reads four counts, so participants() must deliver at least
    // four.
    for (int i = 0; i < 4; ++i)
        pl->addWidget(boldLabel(groups[i] + QStringLiteral("  Katıım : ") + counts[i], points), 0, 2 + 2 * i, 1, 2);
    const QStringList heads{QStringLiteral("Puan Türü"),        QStringLiteral("Öğrenci Puanı"),   QStringLiteral("Genel Ortalama"),
                            QStringLiteral("Genel Sırası"),     QStringLiteral("Okul Ortalaması"), QStringLiteral("Okul Sırası"),
                            QStringLiteral("Bölüm Ortalaması"), QStringLiteral("Bölüm Sırası"),    QStringLiteral("Sınıf Ortalaması"),
                            QStringLiteral("Sınıf Sırası")};
    for (int c = 0; c < heads.size(); ++c) pl->addWidget(boldLabel(heads[c], points), 1, c);
    const auto lines = pointLines(s1);
    for (int p = 0; p < lines.size(); ++p) {
        pl->addWidget(new QLabel(lines[p].caption, points), 2 + p, 0);
        for (int c = 0; c < lines[p].values.size(); ++c)
            pl->addWidget(new QLabel(lines[p].values[c], points), 2 + p, 1 + c, Qt::AlignRight);
    }
    top->addWidget(points);

    kind_ = cardKindChooser(this, top);

    auto* buttons = new QHBoxLayout;
    auto* print = new QPushButton(QStringLiteral("Karne Önizleme ve Yazıcı"), this);
    print->setObjectName(QStringLiteral("onizleme"));
    connect(print, &QPushButton::clicked, this, [this] { printCard(); });
    buttons->addWidget(print);
    buttons->addStretch(1);
    buttons->addWidget(makeCloseButton());
    top->addLayout(buttons);
    resize(900, 640);
    grid_->setFocus();
}

void Form_sss_puansira::setKind(int kind)
{
    // A kind without a button gives a null pointer and leaves the present choice as it is.
    if (auto* b = kind_->button(kind)) b->setChecked(true);
}

// Puts the shared cursor back on its first row and lets the grid follow, so that both agree when
// the form becomes active.
void Form_sss_puansira::activate()
{
    platform::cursor(QStringLiteral("gpuan")).goFirst();
    platform::ui::syncCurrent(grid_, model_);
}

void Form_sss_puansira::printCard()
{
    // With no button checked checkedId() is -1, which becomes kind 1; a checked kind 3 stays 3.
    const int kind = std::max(1, kind_->checkedId());
    preparePrint(kind);
    const QString layout = cardLayout(g().ak_sinav.toInt(), kind, CardUse::Single, g().ak_sinif.toInt(), 0);
    // No layout for this exam type, kind and class, or no current student, means there is nothing
    // to preview, and the method ends quietly.
    if (layout.isEmpty()) return;
    platform::ResultSet& s1 = platform::cursor(QStringLiteral("sinav1"));
    if (!s1.hasCurrent()) return;
    // Must be a named local: its lifetime spans the preview and ends with the method. An unnamed
    // temporary would be destroyed before previewLayout runs, and the card would no longer be held
    // to the one student.
    CurrentRowOnly only(s1);
    previewLayout(this, cardLayoutPath(layout), QStringLiteral("sinav1"), kCaption);
}

}  // namespace exam_reports::forms
