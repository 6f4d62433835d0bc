// The form base puts Tab in reading order, and the generic walk sees what the user reaches:
// hidden and disabled widgets are passed over, each page of a tab widget is walked.

#include "platform/ui/form.h"
#include "support/form_walk.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// Two rows of two fields and a tab widget with two fields a page, created in an order
// other than the reading order.
template <class Base>
struct Sample : Base {
    QLineEdit* field(const char* name, QWidget* parent)
    {
        auto* e = new QLineEdit(parent);
        e->setObjectName(QLatin1String(name));
        return e;
    }
    Sample()
    {
        this->setWindowTitle(QStringLiteral("Örnek"));
        auto* l = new QVBoxLayout(this);
        auto* grid = new QGridLayout;
        QLineEdit* d = field("d", this);
        QLineEdit* b = field("b", this);
        QLineEdit* c = field("c", this);
        QLineEdit* a = field("a", this);
        hidden = field("gizli", this);
        disabled = field("kapali", this);
        grid->addWidget(a, 0, 0);
        grid->addWidget(b, 0, 1);
        grid->addWidget(c, 1, 0);
        grid->addWidget(d, 1, 1);
        grid->addWidget(hidden, 2, 0);
        grid->addWidget(disabled, 2, 1);
        hidden->hide();
        disabled->setEnabled(false);
        l->addLayout(grid);
        auto* tabs = new QTabWidget(this);
        for (int p = 0; p < 2; ++p) {
            auto* page = new QWidget;
            auto* pl = new QVBoxLayout(page);
            QLineEdit* second = field(p ? "p2b" : "p1b", page);
            QLineEdit* first = field(p ? "p2a" : "p1a", page);
            pl->addWidget(first);
            pl->addWidget(second);
            tabs->addTab(page, QStringLiteral("Sayfa %1").arg(p + 1));
        }
        l->addWidget(tabs);
    }
    QLineEdit* hidden = nullptr;
    QLineEdit* disabled = nullptr;
};

TEST(FormWalk, FindsTabAgainstTheReadingOrderAndTheFormBasePutsItRight)
{
    Sample<QDialog> plain;
    const QStringList faults = testenv::walkForm(&plain, QStringLiteral("ornek"));
    const QString all = faults.join(u'\n');
    EXPECT_TRUE(all.contains(u"first focus on d")) << all.toStdString();
    EXPECT_TRUE(all.contains(u"Tab goes from a to p1b, not to b")) << all.toStdString();
    EXPECT_TRUE(all.contains(u"page \"Sayfa 2\"")) << all.toStdString();
    EXPECT_FALSE(all.contains(u"gizli") || all.contains(u"kapali")) << all.toStdString();

    Sample<platform::ui::Form> form;
    EXPECT_EQ(testenv::walkForm(&form, QStringLiteral("ornek")).join(u'\n').toStdString(), "");
    // A field that shows later takes its place in the order.
    form.hidden->show();
    form.disabled->setEnabled(true);
    platform::ui::orderTabsByReading(&form);
    form.findChild<QLineEdit*>(QStringLiteral("a"))->setFocus();
    EXPECT_EQ(testenv::walkForm(&form, QStringLiteral("ornek")).join(u'\n').toStdString(), "");

    Sample<QDialog> untitled;
    untitled.setWindowTitle(QString());
    untitled.setProperty(platform::ui::kNoFormWalk, QStringLiteral("drawn by hand"));
    EXPECT_EQ(testenv::walkForm(&untitled, QStringLiteral("ornek")).join(u'\n').toStdString(), "");
}

TEST(FormWalk, FindsAnInputTheKeyboardNeverReaches)
{
    Sample<platform::ui::Form> form;
    auto* mouseOnly = form.findChild<QLineEdit*>(QStringLiteral("c"));
    mouseOnly->setFocusPolicy(Qt::ClickFocus);
    // A read-only box and the unchosen buttons of a radio group are no such input.
    form.findChild<QLineEdit*>(QStringLiteral("d"))->setReadOnly(true);
    form.findChild<QLineEdit*>(QStringLiteral("d"))->setFocusPolicy(Qt::NoFocus);
    auto* one = new QRadioButton(QStringLiteral("Bir"), &form);
    auto* two = new QRadioButton(QStringLiteral("İki"), &form);
    form.layout()->addWidget(one);
    form.layout()->addWidget(two);
    one->setChecked(true);
    EXPECT_EQ(testenv::walkForm(&form, QStringLiteral("ornek")).join(u'\n').toStdString(),
              "ornek: the keyboard never reaches c");
}

// Two columns of two fields side by side, each column in a box. A box the user sees (a title)
// is read whole; one nobody sees is not, and the form base reads its fields by lines; a form
// read down columns is judged so, and the base tabs it so when the form says it is.
TEST(FormWalk, ReadingOrderComesFromWhereTheFieldsStand)
{
    struct Case {
        const char* form;
        bool titled;
        bool columns;
        const char* faults;
    };
    for (const Case& c : {Case{"ornek", true, false, ""}, Case{"ornek", false, false, ""},
                          Case{"00_ogretmen2", false, false, "00_ogretmen2: Tab goes from sol1 to sag1, not to sol2"},
                          Case{"00_ogretmen2", false, true, ""}}) {
        platform::ui::Form form;
        form.setObjectName(QLatin1String(c.form));
        form.setWindowTitle(QStringLiteral("Örnek"));
        if (c.columns) form.setProperty(platform::ui::kReadByColumns, QStringLiteral("iki sütun"));
        auto* row = new QHBoxLayout(&form);
        for (const char* side : {"sol", "sag"}) {
            auto* box = new QGroupBox(c.titled ? QStringLiteral("Kutu") : QString(), &form);
            box->setFlat(!c.titled);
            auto* l = new QVBoxLayout(box);
            for (int i = 1; i <= 2; ++i) {
                auto* e = new QLineEdit(box);
                e->setObjectName(QStringLiteral("%1%2").arg(QLatin1String(side)).arg(i));
                l->addWidget(e);
            }
            row->addWidget(box);
        }
        EXPECT_EQ(testenv::walkForm(&form, QLatin1String(c.form)).join(u'\n').toStdString(), c.faults) << c.form << c.titled << c.columns;
    }
}

}  // namespace
