/*
 * Serves as the entry to the account reports and passes its choices on through globals. The radio
 * buttons write the registration group to a_kessilad and its caption to a_kessilada; open() adds
 * the title and the table number, and muh_rapor1 picks them up when it is built. The floor option
 * goes its own way and is stored at once when toggled. activate() closes the named result sets
 * that the report forms share.
 */
#include "accounting/forms/muh_rapor0.h"

#include "accounting/reports.h"
#include "core/globals.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QSignalBlocker>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

[[maybe_unused]] const bool registered =
    platform::ui::registerForm(QStringLiteral("muh_rapor0"), [](QWidget* p) { return new Form_muh_rapor0(p); });

}  // namespace

Form_muh_rapor0::Form_muh_rapor0(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("muh_rapor0"));
    auto& G = core::g();
    setWindowTitle(G.baslik.toString().isEmpty() ? QStringLiteral("Öğrenci Muhasebe Raporları") : G.baslik.toString());
    G.a_kessilad = 0;
    G.a_kessilada = QStringLiteral("Tüm Öğrenciler");

    auto* layout = new QVBoxLayout(this);
    auto* head = new QLabel(QStringLiteral("ÖĞRENCİ MUHASEBE RAPORLARI"), this);
    QFont f = head->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.3);
    head->setFont(f);
    layout->addWidget(head);

    auto* box = new QGroupBox(this);
    auto* bl = new QVBoxLayout(box);
    auto* group = new QButtonGroup(this);
    // The code is both the button's id in the group and the value written to a_kessilad, so it
    // follows the group's meaning and not the order on screen.
    const struct {
        const char16_t* caption;
        int code;
        const char* name;
    } options[] = {{u"Kayıtlı Öğrenciler", 0, "kayitli"},
                   {u"Yalnızca Silinmiş Öğrenciler", 8, "silinmis"},
                   {u"Yalnızca Aday Öğrenciler", 6, "aday"}};
    for (const auto& o : options) {
        auto* r = new QRadioButton(QString::fromUtf16(o.caption), box);
        r->setObjectName(QLatin1String(o.name));
        group->addButton(r, o.code);
        bl->addWidget(r);
        const QString caption = QString::fromUtf16(o.caption);
        const int code = o.code;
        connect(r, &QRadioButton::toggled, this, [caption, code](bool on) {
            // Changing the option fires toggled twice, for the button losing its tick and for the
            // one gaining it; the first is dropped so that just the new choice is written.
            if (!on) return;
            core::g().a_kessilad = code;
            core::g().a_kessilada = caption;
        });
    }
    // button(0) looks up the id 0, not the first position. The tick fires the handler above, which
    // writes "Kayıtlı Öğrenciler" as the caption, so the two globals are set again afterwards.
    group->button(0)->setChecked(true);
    // Ticking the first option at the start does not count as a choice.
    G.a_kessilad = 0;
    G.a_kessilada = QStringLiteral("Tüm Öğrenciler");
    layout->addWidget(box);

    // The institution's choice of showing the dormitory floor in the class column.
    auto* floor = new QCheckBox(QStringLiteral("Sınıf yerine yurt katı gösterilsin"), this);
    floor->setObjectName(QStringLiteral("yurtkat"));
    floor->setChecked(accounting::floorAsClassSetting());
    connect(floor, &QCheckBox::toggled, this, [this, floor](bool on) {
        // When storing fails the tick goes back to its former state. Signals are blocked for that
        // step, or the reversal would fire toggled and try to store once more.
        if (accounting::storeFloorAsClass(on)) return;
        platform::ui::warn(this, QStringLiteral("Kaydetme hatası"), core::g().hata);
        const QSignalBlocker block(floor);
        floor->setChecked(!on);
    });
    layout->addWidget(floor);

    auto* buttons = new QHBoxLayout;
    const struct {
        const char16_t* caption;
        const char* name;
        int table;
    } reports[] = {{u"Genel Raporlar", "genel", 1}, {u"Günlük Raporlar", "gunluk", 2}, {u"Aylık Raporlar", "aylik", 3}};
    for (const auto& r : reports) {
        auto* b = platform::ui::plainButton(this, QString::fromUtf16(r.caption), QLatin1String(r.name));
        // Copied because the lambda outlives the reports array, which ends with the constructor.
        const int table = r.table;
        connect(b, &QPushButton::clicked, this, [this, table] { open(table); });
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);
    layout->addWidget(makeCloseButton(), 0, Qt::AlignRight);
    group->button(0)->setFocus();
    activate();
}

// The sets are shared by name, so a report form that introduces another one needs its name in this
// list, and no form may still be showing one of these when it runs.
void Form_muh_rapor0::activate()
{
    // Nothing built by a report form outlives it.
    for (const char* n : {"cur_muhasebe", "ogr0", "muh0", "sil0", "geneltablo", "gunluktablo", "ayliktablo", "sil2",
                          "sil2xx", "sil3", "sonyaz", "cur_sinif"})
        platform::CursorRegistry::instance().close(QString::fromLatin1(n));
}

// The table number must be 1 to 3, as it indexes the titles directly: 2 takes titles[1], the daily
// heading.
void Form_muh_rapor0::open(int table)
{
    auto& G = core::g();
    static const char16_t* const titles[] = {u"Genel Muhasebe Raporları", u"Öğrenci Muhasebe - Günlük Raporlar",
                                             u"Öğrenci Muhasebe - Aylık Raporlar"};
    // Title and number are in place before openForm, because muh_rapor1 reads both in its
    // constructor.
    G.baslik = QString::fromUtf16(titles[table - 1]);
    G.degisken5 = table;
    openForm(QStringLiteral("muh_rapor1"));
}
