#include "students/forms/00_ogrenci_sifre.h"

#include "core/globals.h"
#include "core/install_settings.h"
#include "platform/table/resultset.h"
#include "platform/text/formats.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "students/field_groups.h"
#include "students/forms/register_widgets.h"
#include "students/register.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

using core::g;
using platform::ResultSet;

namespace students::forms {

namespace {

[[maybe_unused]] const bool registered = platform::ui::registerForm(
    QStringLiteral("00_ogrenci_sifre"), [](QWidget* parent) { return new Form_00_ogrenci_sifre(parent); });

// A box that takes `limit` characters, but shows a longer stored value whole.
QLineEdit* limitedBox(QWidget* parent, const QString& name, int limit, const QString& value)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    platform::ui::limitTyping(e, limit);
    e->setText(value);
    e->setCursorPosition(0);
    return e;
}

QPushButton* clearButton(QWidget* parent, const QString& name)
{
    auto* b = platform::ui::plainButton(parent, QStringLiteral("X"), name);
    b->setToolTip(QStringLiteral("Temizle"));
    b->setFixedWidth(b->fontMetrics().horizontalAdvance(QStringLiteral("MM")) + 12);
    return b;
}

QString fieldText(const ResultSet& rs, int row, const char* column)
{
    const int c = rs.columnIndex(QString::fromLatin1(column));
    return c >= 0 && row >= 0 && !rs.isNull(row, c) ? rs.text(row, c).trimmed() : QString();
}

}  // namespace

Form_00_ogrenci_sifre::Form_00_ogrenci_sifre(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("00_ogrenci_sifre"));
    ResultSet& list = platform::cursor(kStudents);
    const qint64 key = g().ogr_sql_yer.toLongLong();
    if (currentRecNo(list) != key) goToRecNo(list, key);
    row_ = list.hasCurrent() && currentRecNo(list) == key ? list.current() : -1;
    mode_ = g().aktifform;

    root_ = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    const QString head = fieldText(list, row_, "no") + u' ' + fieldText(list, row_, "adisoyadi");
    auto* header = platform::ui::displayField(this, QStringLiteral("baslik"));
    header->setText(head);
    setWindowTitle(head.trimmed().isEmpty() ? QStringLiteral("Öğrenci Bilgileri") : head.trimmed());
    top->addWidget(header, 1);
    top->addWidget(makeCloseButton());
    root_->addLayout(top);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    save_ = platform::ui::plainButton(this, QStringLiteral("Kaydet"), QStringLiteral("kaydet"));
    connect(save_, &QPushButton::clicked, this, &Form_00_ogrenci_sifre::save);
    buttons->addWidget(save_);
    root_->addLayout(buttons);
    if (hasFieldPage(mode_) && row_ >= 0) showMode(mode_);
}

int Form_00_ogrenci_sifre::exec()
{
    // Nothing to edit for this mode (or no student): close at once.
    if (!hasFieldPage(mode_) || row_ < 0) return QDialog::Rejected;
    return Form::exec();
}

void Form_00_ogrenci_sifre::showMode(const QString& mode)
{
    mode_ = mode;
    g().aktifform = mode;
    getters_.clear();
    labelGetters_.clear();
    if (page_) {
        // The old page may be running the click that switched: it goes when the click ends.
        root_->removeWidget(page_);
        page_->hide();
        page_->setParent(nullptr);
        page_->deleteLater();
    }
    page_ = buildPage();
    root_->insertWidget(1, page_, 1);
    save_->setVisible(mode != u"xbilgi");
    // First focus on the page's first field.
    for (QWidget* w : page_->findChildren<QWidget*>()) {
        if ((w->focusPolicy() & Qt::TabFocus) && !qobject_cast<QPushButton*>(w) && !qobject_cast<QLabel*>(w)) {
            w->setFocus();
            break;
        }
    }
    adjustSize();
}

QWidget* Form_00_ogrenci_sifre::buildPage()
{
    const ResultSet& list = platform::cursor(kStudents);
    auto* page = new QWidget(this);
    auto* f = new QFormLayout(page);
    const QMap<QString, QString> v = groupValues(list, row_, mode_);
    auto box = [&](const QString& column, int limit) {
        QLineEdit* e = limitedBox(page, column, limit, v.value(column));
        getters_.insert(column, [e] { return e->text(); });
        return e;
    };
    auto heading = [&](const QString& text) {
        auto* l = new QLabel(text, page);
        QFont bold = l->font();
        bold.setBold(true);
        l->setFont(bold);
        f->addRow(l);
    };

    if (mode_ == u"sifre") {
        const QString portal = core::installSettings().portalAddress.trimmed();
        QLineEdit* login = box(QStringLiteral("hihs"), 8);
        QLineEdit* password = box(QStringLiteral("sbh_aks"), 4);
        password->setEchoMode(QLineEdit::Password);
        f->addRow(portal + QStringLiteral(" kullanıcı"), login);
        f->addRow(portal + QStringLiteral(" Şifre"), password);
        auto* tc = platform::ui::plainButton(page, QStringLiteral("TC kimlik ilk 8 hane"), QStringLiteral("tcIlk8"));
        auto* tel = platform::ui::plainButton(page, QStringLiteral("Öğrnci Tel ilk 8 hane"), QStringLiteral("telIlk8"));
        auto fill = [login, password](const QString& source) {
            const auto [user, pass] = loginFromPrefix(source);
            login->setText(user);
            password->setText(pass);
        };
        const QString tcNo = fieldText(list, row_, "ogkimno"), phone = fieldText(list, row_, "ogrtel2");
        connect(tc, &QPushButton::clicked, this, [fill, tcNo] { fill(tcNo); });
        connect(tel, &QPushButton::clicked, this, [fill, phone] { fill(phone); });
        auto* row = new QHBoxLayout;
        row->addWidget(tc);
        row->addWidget(tel);
        f->addRow(row);
    } else if (mode_ == u"danisman") {
        auto* combo = new QComboBox(page);
        combo->setObjectName(QStringLiteral("danisman"));
        combo->setMinimumContentsLength(30);
        QStringList names;
        if (!teacherNames(names))
            platform::ui::notice(this, QStringLiteral("Öğretmen listesi okunamadı: ") + g().hata, 3);
        combo->addItem(QString());
        for (const QString& n : names) combo->addItem(n.left(30));
        platform::ui::selectStoredText(combo, v.value(QStringLiteral("danisman")));
        getters_.insert(QStringLiteral("danisman"), [combo] { return platform::ui::chosenText(combo); });
        auto* x = clearButton(page, QStringLiteral("temizle_danisman"));
        connect(x, &QPushButton::clicked, combo, [combo] { combo->setCurrentIndex(0); });
        auto* row = new QHBoxLayout;
        row->addWidget(combo, 1);
        row->addWidget(x);
        f->addRow(QStringLiteral("Danışman Öğrtm"), row);
    } else if (mode_ == u"burs") {
        auto* spin = new QSpinBox(page);
        spin->setObjectName(QStringLiteral("bursoran"));
        spin->setRange(-999, 999);  // held to 0..100 on leaving the field
        spin->setValue(clampScholarship(v.value(QStringLiteral("bursoran")).toInt()));
        connect(spin, &QSpinBox::editingFinished, spin, [spin] { spin->setValue(clampScholarship(spin->value())); });
        getters_.insert(QStringLiteral("bursoran"), [spin] { return QString::number(clampScholarship(spin->value())); });
        f->addRow(QStringLiteral("Burs Oranı  %"), spin);
    } else if (mode_ == u"servis") {
        f->addRow(QStringLiteral("Servis Plaka"), box(QStringLiteral("servisplk"), 10));
        f->addRow(QStringLiteral("Servis Güzergah"), box(QStringLiteral("servis"), 40));
    } else if (mode_ == u"pelu") {
        const ResultSet& classes = platform::cursor(kClasses);
        auto combo = [&](const QString& column, const QStringList& items) {
            auto* c = new QComboBox(page);
            c->setObjectName(column);
            c->setMinimumContentsLength(15);
            c->addItem(QString());
            c->addItems(items);
            platform::ui::selectStoredText(c, v.value(column));
            getters_.insert(column, [c] { return platform::ui::chosenText(c); });
            return c;
        };
        QComboBox* second = combo(QStringLiteral("sinif2"), secondClassList(classes, v.value(QStringLiteral("sinif2"))));
        QStringList names;
        const int nc = classes.columnIndex(u"sinifadi");
        for (int i = 0; nc >= 0 && i < classes.count(); ++i) names << platform::rtrim(classes.text(classes.rowAt(i), nc));
        QComboBox* third = combo(QStringLiteral("sinif3"), names);
        auto withClear = [&](QWidget* w, const QString& column, std::function<void()> clear, QPushButton* extra = nullptr) {
            auto* row = new QHBoxLayout;
            row->addWidget(w, 1);
            if (extra) row->addWidget(extra);
            auto* x = clearButton(page, QStringLiteral("temizle_") + column);
            connect(x, &QPushButton::clicked, this, std::move(clear));
            row->addWidget(x);
            return row;
        };
        auto* m = platform::ui::plainButton(page, QStringLiteral("M"), QStringLiteral("muafiyet"));
        m->setToolTip(QStringLiteral("Muafiyet"));
        m->setFixedWidth(m->fontMetrics().horizontalAdvance(QStringLiteral("MM")) + 12);
        connect(m, &QPushButton::clicked, this, [second] {
            const int i = second->currentIndex();
            if (i <= 0 || second->currentText().isEmpty()) return;
            const QString marked = toggleExemption(second->currentText());
            second->setItemText(i, marked);
            ResultSet& copy = platform::cursor(kClassList2);
            if (i - 1 < copy.rowCount()) copy.setValue(i - 1, 0, marked);
        });
        f->addRow(QStringLiteral("Sınıfı - 2"), withClear(second, QStringLiteral("sinif2"), [second] { second->setCurrentIndex(0); }, m));
        f->addRow(QStringLiteral("Sınıfı - 3"), withClear(third, QStringLiteral("sinif3"), [third] { third->setCurrentIndex(0); }));
        for (auto [caption, column] : {std::pair{"Ders-1", "sinif1"}, {"Ders-2", "sinif5"}, {"Ders-3", "sinif4"}}) {
            QLineEdit* e = box(QString::fromLatin1(column), 15);
            f->addRow(QString::fromLatin1(caption), withClear(e, QString::fromLatin1(column), [e] { e->clear(); }));
        }
    } else if (mode_ == u"okul") {
        f->addRow(QStringLiteral("Okul Kodu"), box(QStringLiteral("okul"), 8));
        f->addRow(QStringLiteral("Okul Adı"), box(QStringLiteral("gelokul2"), 20));
        f->addRow(QStringLiteral("Geldiği Okul  Sınıf"), box(QStringLiteral("gelokulsin"), 10));
        f->addRow(QStringLiteral("Geldiği Okul No"), box(QStringLiteral("gelokulno"), 10));
    } else if (mode_ == u"yurt") {
        f->addRow(QStringLiteral("Yurt Blok"), box(QStringLiteral("yurtblok"), 10));
        f->addRow(QStringLiteral("Yurt Kat"), box(QStringLiteral("yurtkat"), 10));
        f->addRow(QStringLiteral("Yurt Oda No"), box(QStringLiteral("yurtoda"), 10));
    } else if (mode_ == u"bilgi") {
        heading(QStringLiteral("Kullanıcı Tanımlı Sorular"));
        const QList<GroupField> fields = groupFields(mode_);
        for (int n = 0; n < fields.size(); ++n)
            f->addRow(fieldCaption(n), box(fields[n].column, fields[n].limit));
        auto* edit = platform::ui::plainButton(page, QStringLiteral("Soruları Düzenle"), QStringLiteral("sorulariDuzenle"));
        connect(edit, &QPushButton::clicked, this, [this] { showMode(QStringLiteral("xbilgi")); });
        f->addRow(edit);
    } else if (mode_ == u"xbilgi") {
        heading(QStringLiteral("Kullanıcı Tanımlı Soruların Düzenlemesi"));
        for (int n = 0; n < 5; ++n) {
            QLineEdit* e = limitedBox(page, QStringLiteral("soru%1").arg(n + 1), kLabelLimit,
                                      g().sorucevap[size_t(n)][0].toString().trimmed());
            labelGetters_ << [e] { return e->text(); };
            f->addRow(QStringLiteral("Soru - %1").arg(n + 1), e);
        }
        auto* row = new QHBoxLayout;
        auto* cancel = platform::ui::plainButton(page, QStringLiteral("İptal"), QStringLiteral("iptal"));
        cancel->setStyleSheet(QStringLiteral("color: rgb(255,0,0);"));
        auto* saveLabelsButton = platform::ui::plainButton(page, QStringLiteral("Kaydet"), QStringLiteral("soruKaydet"));
        connect(cancel, &QPushButton::clicked, this, [this] { showMode(QStringLiteral("bilgi")); });
        connect(saveLabelsButton, &QPushButton::clicked, this, &Form_00_ogrenci_sifre::saveLabels);
        row->addStretch(1);
        row->addWidget(cancel);
        row->addWidget(saveLabelsButton);
        f->addRow(row);
    } else if (mode_ == u"aytar") {
        auto* date = new DateBox(page);
        date->setObjectName(QStringLiteral("aytar"));
        date->setDate(shownLeavingDate(v.value(QStringLiteral("aytar")), QDate::currentDate()));
        getters_.insert(QStringLiteral("aytar"), [date] { return date->text(); });
        f->addRow(QStringLiteral("Ayrılış Tarihi"), date);
    }
    return page;
}

QMap<QString, QString> Form_00_ogrenci_sifre::values() const
{
    QMap<QString, QString> out;
    for (auto it = getters_.begin(); it != getters_.end(); ++it) out.insert(it.key(), it.value()());
    return out;
}

void Form_00_ogrenci_sifre::save()
{
    if (mode_ == u"xbilgi") return;
    const QString result = saveFieldGroup(mode_, values());
    if (result == u"0") {
        accept();
        return;
    }
    // The popup stays open with what was typed.
    platform::ui::warn(this, QStringLiteral("Kaydetme hatası"), result);
}

void Form_00_ogrenci_sifre::saveLabels()
{
    QStringList labels;
    for (const auto& get : labelGetters_) labels << get();
    if (!saveFieldLabels(labels)) {
        platform::ui::notice(this, QStringLiteral("Kaydetme Hatası"), 3);
        return;
    }
    showMode(QStringLiteral("bilgi"));
}

}  // namespace students::forms
