/*
 * Filters lesson attendance by date range, class and lesson, shows it in a grid and sends it to a
 * print preview or a spreadsheet. The constructor reads the report data once into data_, and build
 * derives list_ from it by the current filter without reading again. The grid shows list_, and
 * both outputs work from it too, so they reflect the last build and not filters changed since.
 */
#include "attendance/forms/dev_ders_rapor.h"

#include "attendance/forms/common.h"
#include "core/dates.h"
#include "core/globals.h"
#include "platform/text/formats.h"
#include "platform/ui/messages.h"
#include "platform/ui/resultset_model.h"
#include "platform/ui/save_dialog.h"
#include "platform/ui/widgets.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

using core::g;

namespace attendance::forms {

namespace {
// The mask admits digits only and keeps the slashes in place, so the text of a cleared field is
// "//" and not empty. build hands that text to parseDateText as it is.
QLineEdit* dateEdit(QWidget* parent, const QString& name)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setInputMask(QStringLiteral("99/99/9999"));
    e->setMaximumWidth(e->fontMetrics().averageCharWidth() * 14);
    return e;
}
// Only shapes the small button; what it clears is decided where it is connected.
QPushButton* clearButton(QWidget* parent, const QString& name)
{
    auto* b = platform::ui::plainButton(parent, QStringLiteral("X"), name);
    b->setMaximumWidth(b->fontMetrics().averageCharWidth() * 5);
    return b;
}
}  // namespace

Form_dev_ders_rapor::Form_dev_ders_rapor(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("dev_ders_rapor"));
    const QString caption = QStringLiteral("Devamsızlık Raporları");
    setWindowTitle(caption);
    // A failed read may have filled part of the structure, so it is replaced by an empty one. The
    // form still opens, with just the blank entry in both drop-downs.
    if (!readLessonReport(data_)) data_ = LessonReportData{};

    auto* top = new QVBoxLayout(this);
    top->addWidget(titleLabel(this, caption));
    auto* filters = new QGridLayout;
    top->addLayout(filters);
    filters->addWidget(new QLabel(QStringLiteral("Başlama Tarihi"), this), 0, 0);
    start_ = dateEdit(this, QStringLiteral("baslama"));
    filters->addWidget(start_, 0, 1);
    auto* startX = clearButton(this, QStringLiteral("baslamaSil"));
    filters->addWidget(startX, 0, 2);
    auto* todayButton = platform::ui::plainButton(this, QStringLiteral("Bugün"), QStringLiteral("bugun"));
    filters->addWidget(todayButton, 0, 3);
    auto* week = platform::ui::plainButton(this, QStringLiteral("Bu Hafta"), QStringLiteral("buHafta"));
    filters->addWidget(week, 0, 4);
    filters->addWidget(new QLabel(QStringLiteral("Öğrenci Sınıfı"), this), 0, 5);
    class_ = new QComboBox(this);
    class_->setObjectName(QStringLiteral("sinif"));
    // The blank entry must stay at index 0: the clear button returns to it, and build then passes
    // an empty class name. The lesson drop-down works the same way.
    class_->addItem(QString());
    class_->addItems(data_.classes);
    filters->addWidget(class_, 0, 6);
    auto* classX = clearButton(this, QStringLiteral("sinifSil"));
    filters->addWidget(classX, 0, 7);

    filters->addWidget(new QLabel(QStringLiteral("Bitiş Tarihi"), this), 1, 0);
    end_ = dateEdit(this, QStringLiteral("bitis"));
    // The range starts out ending today, with the start date left empty.
    end_->setText(platform::dateText(today()));
    filters->addWidget(end_, 1, 1);
    auto* endX = clearButton(this, QStringLiteral("bitisSil"));
    filters->addWidget(endX, 1, 2);
    auto* month = platform::ui::plainButton(this, QStringLiteral("Bu Ay"), QStringLiteral("buAy"));
    filters->addWidget(month, 1, 4);
    filters->addWidget(new QLabel(QStringLiteral("Ders"), this), 1, 5);
    lesson_ = new QComboBox(this);
    lesson_->setObjectName(QStringLiteral("ders"));
    lesson_->addItem(QString());
    lesson_->addItems(data_.lessons);
    filters->addWidget(lesson_, 1, 6);
    auto* lessonX = clearButton(this, QStringLiteral("dersSil"));
    filters->addWidget(lessonX, 1, 7);
    filters->setColumnStretch(8, 1);

    auto* options = new QHBoxLayout;
    top->addLayout(options);
    // All four radio buttons have the form as parent, so without the two groups, checking an
    // output would uncheck the sort order. Only the second button of each pair is kept as a
    // member, since its state alone tells which of the two is chosen.
    auto* sortGroup = new QButtonGroup(this);
    auto* byDate = new QRadioButton(QStringLiteral("Tarih-Adsoyad sıralı"), this);
    byDate->setObjectName(QStringLiteral("tarihSirali"));
    byDate->setChecked(true);
    byName_ = new QRadioButton(QStringLiteral("Adsoyad-Tarih Sıralı"), this);
    byName_->setObjectName(QStringLiteral("adSirali"));
    sortGroup->addButton(byDate);
    sortGroup->addButton(byName_);
    auto* outGroup = new QButtonGroup(this);
    auto* printer = new QRadioButton(QStringLiteral("Yazıcı"), this);
    printer->setObjectName(QStringLiteral("yazici"));
    printer->setChecked(true);
    excel_ = new QRadioButton(QStringLiteral("Excel"), this);
    excel_->setObjectName(QStringLiteral("excel"));
    outGroup->addButton(printer);
    outGroup->addButton(excel_);
    auto* show = platform::ui::plainButton(this, QStringLiteral("Raporu Görüntüle"), QStringLiteral("goruntule"));
    options->addWidget(byDate);
    options->addWidget(byName_);
    options->addSpacing(20);
    options->addWidget(printer);
    options->addWidget(excel_);
    options->addStretch(1);
    options->addWidget(show);

    // Built from empty data so that the grid has a list to show from the start. No records appear
    // until build runs.
    list_ = lessonReportList(LessonReportData{}, {});
    // The grid shows the kinds and counts; the lesson names go to the prints and the sheet.
    QList<platform::ui::GridColumn> cols{{QStringLiteral("sira"), QStringLiteral("Sıra"), 40, Qt::AlignRight | Qt::AlignVCenter},
                                         {QStringLiteral("derstar"), QStringLiteral("Tarih"), 80},
                                         {QStringLiteral("no"), QStringLiteral("No"), 60},
                                         {QStringLiteral("adisoyadi"), QStringLiteral("Adı Soyadı"), 155},
                                         {QStringLiteral("sinif"), QStringLiteral("Sınıfı"), 70},
                                         {QStringLiteral("secmeli"), QStringLiteral("Seçmeli"), 70}};
    // Adds the columns dev1 to dev12, one for each lesson hour, headed by the plain number.
    for (int h = 1; h <= 12; ++h) cols << platform::ui::GridColumn{QStringLiteral("dev%1").arg(h), QString::number(h), 40};
    // The six count columns do not follow the kind numbers to the end: maz1 to maz5 take the
    // captions of kinds 1 to 5, but maz6 takes that of kind 7.
    for (int k = 1; k <= 6; ++k)
        cols << platform::ui::GridColumn{QStringLiteral("maz%1").arg(k), k == 6 ? kindCaption(7) : kindCaption(k), 45,
                                         Qt::AlignRight | Qt::AlignVCenter};
    // The model works on list_ by address, so later results have to be assigned into that same
    // member.
    model_ = new platform::ui::ResultSetModel(this);
    grid_ = makeGrid(this, QStringLiteral("liste"), model_, &list_, cols);
    top->addWidget(grid_, 1);

    auto* outputs = new QHBoxLayout;
    top->addLayout(outputs);
    auto* detail = platform::ui::plainButton(this, QStringLiteral("Ayrıntılı Devamsızlık Listesi"), QStringLiteral("ayrintili"));
    auto* count = platform::ui::plainButton(this, QStringLiteral("Devamsızlık Sayıları"), QStringLiteral("sayilar"));
    outputs->addWidget(detail);
    outputs->addWidget(count);
    outputs->addStretch(1);
    outputs->addWidget(makeCloseButton());

    // The clear and period buttons change only the filter fields. The grid keeps its rows until
    // the report is built again.
    connect(startX, &QPushButton::clicked, this, [this] { start_->clear(); });
    connect(endX, &QPushButton::clicked, this, [this] { end_->clear(); });
    connect(classX, &QPushButton::clicked, this, [this] { class_->setCurrentIndex(0); });
    connect(lessonX, &QPushButton::clicked, this, [this] { lesson_->setCurrentIndex(0); });
    connect(todayButton, &QPushButton::clicked, this, [this] {
        start_->setText(platform::dateText(today()));
        end_->setText(platform::dateText(today()));
    });
    connect(week, &QPushButton::clicked, this, [this] { thisWeek(); });
    connect(month, &QPushButton::clicked, this, [this] { thisMonth(); });
    connect(show, &QPushButton::clicked, this, [this] { build(); });
    connect(detail, &QPushButton::clicked, this, [this] { detailed(); });
    connect(count, &QPushButton::clicked, this, [this] { counts(); });

    resize(1200, 680);
    start_->setFocus();
}

// Fills both date fields with the ends of the week that core::weekHolding gives for today.
void Form_dev_ders_rapor::thisWeek()
{
    // Lessons already held: on a Sunday the week that ends today, not the coming one.
    const core::DateRange w = core::weekHolding(today());
    start_->setText(platform::dateText(w.start));
    end_->setText(platform::dateText(w.end));
}

// Covers the whole calendar month, so the end date is usually later than today: on any day in
// April the fields show the 1st and the 30th.
void Form_dev_ders_rapor::thisMonth()
{
    const QDate t = today();
    start_->setText(platform::dateText(QDate(t.year(), t.month(), 1)));
    end_->setText(platform::dateText(QDate(t.year(), t.month(), t.daysInMonth())));
}

// Turns the fields into a filter and replaces list_ with the matching rows. The filter is filled
// by position, so the order of the values must follow the fields of LessonFilter.
void Form_dev_ders_rapor::build()
{
    LessonFilter f{class_->currentText(), lesson_->currentText(), platform::parseDateText(start_->text()),
                   platform::parseDateText(end_->text()), byName_->isChecked()};
    list_ = lessonReportList(data_, f);
    // Assigning list_ tells the model nothing, so it has to be refreshed before the grid's current
    // row is brought into line with the new rows.
    model_->refresh();
    platform::ui::syncCurrent(grid_, model_);
}

// Outputs the rows as the grid has them. They are copied to cur_devam4, the name the layout knows
// them by, and the copy is made even when the rows go to a sheet.
void Form_dev_ders_rapor::detailed()
{
    platform::cursor(QStringLiteral("cur_devam4")) = list_;
    // The sheet is written from list_ and the method ends there; the preview is the path for the
    // printer choice.
    if (excel_->isChecked()) {
        platform::ui::exportSheet(this, list_, platform::sheet::Format::Excel5, QStringLiteral("Excel dosya adı"),
                                  QStringLiteral("Devamsizlik"));
        return;
    }
    previewLayout(this, QStringLiteral("webyazici1\\devikitarihb"), platform::cursor(QStringLiteral("cur_devam4")),
                  QStringLiteral("cur_devam4"));
}

// Derives the counts from list_ and not from data_, so they cover exactly the filtered rows.
// Before the first build that list is empty.
void Form_dev_ders_rapor::counts()
{
    platform::cursor(QStringLiteral("cur_devam3")) = lessonReportCounts(list_);
    // Refers to the cursor just filled, so the sheet and the preview both use the same counts
    // without another copy.
    const platform::ResultSet& c = platform::cursor(QStringLiteral("cur_devam3"));
    if (excel_->isChecked()) {
        platform::ui::exportSheet(this, c, platform::sheet::Format::Excel5, QStringLiteral("Excel dosya adı"),
                                  QStringLiteral("Devamsizliksayi"));
        return;
    }
    previewLayout(this, QStringLiteral("webyazici1\\devsayi"), c, QStringLiteral("cur_devam3"));
}

namespace {
// Makes the report form available to openForm under this name; the lambda creates a new form at
// each opening, with the given parent as its owner.
[[maybe_unused]] const bool registered =
    platform::ui::registerForm(QStringLiteral("dev_ders_rapor"), [](QWidget* p) { return new Form_dev_ders_rapor(p); });
}

}  // namespace attendance::forms
