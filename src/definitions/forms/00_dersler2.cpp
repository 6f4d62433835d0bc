/*
 * Edits the name and short name of one lesson. The constructor builds the two fields and fills
 * them from the current row of cur_ders when sql_yer is not 0, so sql_yer and the current row must
 * be set before the dialog is made. save hands both texts to saveRow.
 */
#include "definitions/forms/00_dersler2.h"

#include "core/globals.h"
#include "definitions/forms/definition_list.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using core::g;

namespace definitions::forms {

Form_00_dersler2::Form_00_dersler2(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("00_dersler2"));
    setWindowTitle(QStringLiteral("Ders tanımları"));
    auto* top = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    top->addLayout(form);
    name_ = new QLineEdit(this);
    name_->setObjectName(QStringLiteral("dersadi"));
    platform::ui::limitTyping(name_, limits::kLessonName);
    shortName_ = new QLineEdit(this);
    shortName_->setObjectName(QStringLiteral("derskisaad"));
    platform::ui::limitTyping(shortName_, limits::kLessonShort);
    form->addRow(QStringLiteral("Ders Adı"), name_);
    form->addRow(QStringLiteral("Kısa Ad"), shortName_);

    addSaveRow(top, [this] { save(); });

    const platform::ResultSet& rs = platform::cursor(kCurDers);
    // With a nonzero sql_yer but no current row the fields stay empty, as for a new lesson.
    if (g().sql_yer.toLongLong() != 0 && rs.hasCurrent()) {
        // A missing column and a null both give an empty text.
        const auto text = [&](const char* col) {
            const int c = rs.columnIndex(QString::fromLatin1(col));
            return c < 0 || rs.isNull(rs.current(), c) ? QString() : rs.text(rs.current(), c);
        };
        setStoredText(name_, text("dersadi"), limits::kLessonName);
        setStoredText(shortName_, text("derskisaad"), limits::kLessonShort);
    }
}

void Form_00_dersler2::save()
{
    // The dialog is accepted only when saveRow reports success; after a failure it stays open with
    // the typed texts.
    if (saveRow(this, g().sql_ders, kCurDers, lessonFields(name_->text(), shortName_->text()))) accept();
}

namespace {
[[maybe_unused]] const bool registered =
    platform::ui::registerForm(QStringLiteral("00_dersler2"), [](QWidget* p) { return new Form_00_dersler2(p); });
}

}  // namespace definitions::forms
