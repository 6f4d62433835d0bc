// Every registered form, opened offscreen as the program opens it: a caption for a title,
// first focus on the first field, Tab in reading order, grids shown with all their columns.
// Forms added to the registry later are walked here too.

#include "core/forms/program.h"
#include "core/globals.h"
#include "core/login.h"
#include "core/menu.h"
#include "platform/ui/form.h"
#include "platform/ui/messages.h"
#include "support/form_walk.h"
#include "support/test_env.h"
#include "accounting/fee_account_rows.h"
#include "exams/exam_tables.h"
#include "students/student_rows.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTableView>
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <tuple>
#include <map>
#include <memory>

using core::g;

namespace {

class EveryForm : public testenv::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        core::installUiHandlers();
        platform::ui::setInteractionHook([](const platform::ui::Message&) { return platform::ui::Answer::Ok; });
        // What the menu sets before the register and the class list open.
        g().ogrencitur = QStringLiteral("kayitli");
        g().a_kessilada = QStringLiteral("KAYITLI ÖĞRENCİLER");
        g().snfgrp = QStringLiteral("SINIF");
    }
    void TearDown() override
    {
        platform::ui::setInteractionHook({});
        DbTest::TearDown();
    }
    // Opens the named form over `opener` as the program opens it and walks it: the faults found,
    // named `shownAs` (the form's name, and its state where it is walked in more than one).
    QStringList walk(const QString& name, const QString& shownAs, QWidget& opener)
    {
        std::unique_ptr<QDialog> form(platform::ui::createForm(name, &opener));
        if (!form) return {name + QStringLiteral(": not registered")};
        QStringList faults = walkOpen(form.get(), shownAs, opener);
        form->close();
        return faults;
    }
    // Walks a form made over `opener` (not yet shown).
    QStringList walkOpen(QDialog* form, const QString& shownAs, QWidget& opener, bool firstFocus = true)
    {
        int inputs = 0;
        // The main form's title is the program's frame title on purpose; a dialog's is its caption.
        const QStringList notCaptions{QStringLiteral("kurum"), QString::fromUtf16(core::kProductLabel)};
        QStringList faults = testenv::walkForm(form, shownAs, notCaptions, &inputs, firstFocus);
        inputCount[shownAs] = inputs;
        const QRect screen = form->screen()->availableGeometry();
        const QRect frame = form->frameGeometry();
        // A form fits the screen whole; one that fits stands centred on its opener, or as near
        // to that as the screen's edges let it.
        if (!form->isVisible()) {
            // Left out of the walk on purpose (a program that opens no screen).
        } else if (frame.width() > screen.width() || frame.height() > screen.height() || !screen.contains(frame))
            faults << QStringLiteral("%1: %2 x %3 at (%4, %5) does not fit the %6 x %7 screen")
                          .arg(shownAs)
                          .arg(frame.width())
                          .arg(frame.height())
                          .arg(frame.left())
                          .arg(frame.top())
                          .arg(screen.width())
                          .arg(screen.height());
        else {
            QRect centred(QPoint(0, 0), frame.size());
            centred.moveCenter(opener.frameGeometry().center());
            centred.moveLeft(std::clamp(centred.left(), screen.left(), screen.right() + 1 - centred.width()));
            centred.moveTop(std::clamp(centred.top(), screen.top(), screen.bottom() + 1 - centred.height()));
            if ((frame.topLeft() - centred.topLeft()).manhattanLength() > 8)
                faults << QStringLiteral("%1: not centred on its opener (at %2, %3, not %4, %5)")
                              .arg(shownAs)
                              .arg(frame.left())
                              .arg(frame.top())
                              .arg(centred.left())
                              .arg(centred.top());
        }
        for (QTableView* v : form->findChildren<QTableView*>()) {
            if (!v->isVisible() || !v->model() || v->model()->columnCount() == 0) continue;
            if (v->horizontalScrollBar()->value() != 0)
                faults << QStringLiteral("%1: grid %2 opens scrolled right").arg(shownAs, v->objectName());
            if (v->horizontalHeader()->length() > v->viewport()->width() && v->property(platform::ui::kWideGrid).toString().isEmpty())
                faults << QStringLiteral("%1: grid %2 hides columns (%3 of %4 px)")
                              .arg(shownAs, v->objectName())
                              .arg(v->viewport()->width())
                              .arg(v->horizontalHeader()->length());
        }
        return faults;
    }
    std::map<QString, int> inputCount;
};

TEST_F(EveryForm, OpensWithItsCaptionFirstFieldFocusedTabInReadingOrderAndGridsWhole)
{
    const QStringList names = platform::ui::registeredForms();
    ASSERT_GT(names.size(), 10);
    QStringList faults;
    // The opener: a window away from the screen's middle, so that centring shows.
    QWidget opener;
    opener.setGeometry(0, 0, 1240, 700);
    opener.show();
    for (const QString& name : names) {
        // A form that chooses the exam type and level for the forms it opens (the report hub)
        // must not hand its choice to the next form of the walk.
        g().ak_sinav = QVariant();
        g().ak_sinif = QVariant();
        faults << walk(name, name, opener);
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}

// A small institution: a class, a student in it with a parent and a fee account, and an exam
// of the student's level with the student's result. The globals are what the openers leave
// (the register's current student, the exam list's current exam).
class EveryFormAtWork : public EveryForm {
protected:
    void SetUp() override
    {
        EveryForm::SetUp();
        auto& G = g();
        classId = *conn().insertRow(G.sql_sinif, {{"sinifadi", "12-A"}, {"darum_a", 1}, {"sezon", 2023}});
        student = testrows::addStudent(conn(), QStringLiteral("AYŞE ÇINAR"),
                                       {{"no", "101"}, {"sinif", "12-A"}, {"ograd", "AYŞE"}, {"ogrsoy", "ÇINAR"}});
        testrows::addFeeRow(conn(), "TAXIT", "1", {{"miktar", 1000}, {"tarih", QStringLiteral("01/10/2023")}}, student);
        testrows::addFeeRow(conn(), "ODEME", "1", {{"tahsil", 400}, {"tarih", QStringLiteral("02/10/2023")}}, student);
        for (QVariant& flag : G.matfen) flag = 1;  // a supervisor: every menu entry and button allowed
        // A group, a teacher and a lesson.
        ASSERT_TRUE(conn().insertRow(QStringLiteral("wwgrup"), {{"sinifadi", "ETÜT-1"}, {"darum_a", 1}, {"sezon", 2023}}));
        ASSERT_TRUE(conn().insertRow(QStringLiteral("wwogretmen"), {{"adisoyadi", "MEHMET KILIÇ"}, {"brans", "MATEMATİK"},
                                                                   {"darum_a", 1}, {"sezon", 2023}}));
        ASSERT_TRUE(conn().insertRow(QStringLiteral("wwders"), {{"dersadi", "MATEMATİK"}, {"darum_a", 1}, {"sezon", 2023}}));
        // A user to authorise and a spreadsheet template with a part of each kind.
        ASSERT_TRUE(conn().insertRow(QStringLiteral("wwdemirbas"), {{"kes_sil_ad", 20}, {"uu8", "DENİZ AK"}, {"uu6", "DENIZ"},
                                                                   {"darum_a", 1}, {"sezon", 2023}}));
        ASSERT_TRUE(conn().insertRow(G.sql_excel, {{"ex_sablon", "DENEME SONUÇLARI"}, {"ex_basla", 2},
                                                   {"ex_isim", "< A >"}, {"darum_a", 1}}));
        G.ak_kosul_a_s = QStringLiteral("darum_a = :ak_kurum_a AND kes_sil_ad = 0 AND sezon = :ak_sezon");
        G.ak_sinav = 2;
        sinav::selectTables(2);
        exam = *conn().insertRow(G.sql_sinav.toString(), {{"sinavadi", "DENEME 1"},
                                                          {"ak_sinav_", 2},
                                                          {"ak_sinif_", 12},
                                                          {"darum_a", 1},
                                                          {"sezon", 2023},
                                                          {"tarih", "05.04.2023"},
                                                          {"test1a", QString(40, u'A')}});
        ASSERT_TRUE(conn().insertRow(G.sql_sele1.toString(), {{"sinav_id", exam},
                                                              {"ogr_id", student},
                                                              {"isim", "AYŞE ÇINAR"},
                                                              {"ogno", "101"},
                                                              {"sinif", "12-A"},
                                                              {"testcev1", QString(40, u'A')},
                                                              {"darum_a", 1},
                                                              {"sezon", 2023}}));
        platform::ui::setFormHook([](const QString&, QDialog*) { return false; });
    }
    void TearDown() override
    {
        platform::ui::setFormHook({});
        EveryForm::TearDown();
    }
    void atWork()
    {
        core::menu::mainActivationReset();  // what the main form puts back after every form
        auto& G = g();
        G.ak_oid = student;
        G.ak_oad = QStringLiteral("AYŞE ÇINAR");
        G.ak_ono = QStringLiteral("101");
        G.ak_vad = QStringLiteral("FATMA ÇINAR");
        G.a_sinif_a = QStringLiteral("12-A");
        G.a_sinif_n = classId;
        G.ak_sinav = 2;
        G.ak_sinif = 12;
        G.ak_sinav_id = exam;
        G.ak_sinav_ad = QStringLiteral("DENEME 1");
        G.ak_sinav_tar = QStringLiteral("05.04.2023");
        sinav::selectTables(2);
    }
    // A form that reads what its opener filled (result sets, globals) is opened as the program
    // opens it: from a main menu entry ("menu 010100", run as the main form runs it) or from a
    // form made on the seeded institution, then in each form of the road what the user does
    // there (one text a form, steps joined by '+': a button's name pressed, "list=text" or
    // "list=#n" picked in a drop-down list, "#list" a click on a list's first row, "@name" Enter
    // in a drawn grid); the last step opens the next form through the registry, and the last
    // form is walked over the form that opened it.
    struct Road {
        Road(QString s, QString o, QStringList p, QString i = {})
            : shownAs(std::move(s)), opener(std::move(o)), presses(std::move(p)), inside(std::move(i))
        {
        }
        QString shownAs;      // the walked form's name, then its state
        QString opener;       // the menu entry or the first form of the road
        QStringList presses;  // what the user does in each form of the road
        QString inside;       // buttons pressed in the walked form before the walk
    };
    QStringList walkRoad(const Road& road, QWidget& screen)
    {
        const QString target = road.shownAs.section(u' ', 0, 0);
        QStringList faults;
        const bool fromMenu = road.opener.startsWith(QStringLiteral("menu "));
        std::unique_ptr<QDialog> first(fromMenu ? nullptr : platform::ui::createForm(road.opener, &screen));
        if (!first && !fromMenu) return {road.shownAs + QStringLiteral(": no opener ") + road.opener};
        int step = 0;
        bool walked = false;
        auto press = [&](QDialog* at) {
            at->show();
            QApplication::processEvents();
            // The step is done before its last press opens the next form.
            for (const QString& button : road.presses[step++].split(u'+')) {
                // "list=text" picks the text in a drop-down list as the user does ("list=#n" its n-th line).
                if (button.contains(u'=')) {
                    auto* c = at->findChild<QComboBox*>(button.section(u'=', 0, 0));
                    const QString item = button.section(u'=', 1);
                    const int i = !c ? -1 : item.startsWith(u'#') ? item.mid(1).toInt() : c->findText(item);
                    if (i < 0) {
                        faults << QStringLiteral("%1: %2 has no %3 to pick").arg(road.shownAs, at->objectName(), button);
                        return;
                    }
                    c->setCurrentIndex(i);
                    Q_EMIT c->activated(i);
                    QApplication::processEvents();
                    continue;
                }
                // "#name" clicks the first row of the list of that name.
                if (button.startsWith(u'#')) {
                    auto* v = at->findChild<QAbstractItemView*>(button.mid(1));
                    const QModelIndex first = v && v->model() ? v->model()->index(0, 0) : QModelIndex();
                    if (!first.isValid()) {
                        faults << QStringLiteral("%1: %2 has no row in %3").arg(road.shownAs, at->objectName(), button);
                        return;
                    }
                    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(first).center());
                    QApplication::processEvents();
                    continue;
                }
                // "@name" presses Enter in the widget of that name (a cell of a drawn grid).
                if (button.startsWith(u'@')) {
                    QWidget* w = at->findChild<QWidget*>(button.mid(1));
                    if (!w) {
                        faults << QStringLiteral("%1: %2 has no %3").arg(road.shownAs, at->objectName(), button);
                        return;
                    }
                    w->setFocus();
                    QTest::keyClick(w, Qt::Key_Return);
                    QApplication::processEvents();
                    continue;
                }
                auto* b = at->findChild<QAbstractButton*>(button);
                if (!b || !b->isEnabled()) {
                    faults << QStringLiteral("%1: %2 has no button %3 to press").arg(road.shownAs, at->objectName(), button);
                    return;
                }
                b->click();
                QApplication::processEvents();
            }
        };
        platform::ui::setFormHook([&](const QString& name, QDialog* d) {
            if (walked) return false;  // what the walked form opens is not run
            if (step < road.presses.size()) press(d);
            else {
                walked = true;
                if (name.compare(target, Qt::CaseInsensitive) != 0)
                    faults << QStringLiteral("%1: the road opened %2").arg(road.shownAs, name);
                else {
                    d->show();
                    QApplication::processEvents();
                    for (const QString& button : road.inside.split(u'+', Qt::SkipEmptyParts)) {
                        if (auto* b = d->findChild<QAbstractButton*>(button); b && b->isEnabled()) b->click();
                        else faults << QStringLiteral("%1: no button %2 to press").arg(road.shownAs, button);
                        QApplication::processEvents();
                    }
                    // What the user pressed inside moves the focus where the work goes on.
                    faults << walkOpen(d, road.shownAs, *d->parentWidget(), road.inside.isEmpty());
                }
            }
            d->close();
            return false;
        });
        if (fromMenu) {
            // The main menu's entry, run as the main form runs it.
            struct Host : core::menu::MenuHost {
                explicit Host(QWidget& s) : screen(s) {}
                int openForm(const QString& name) override { return platform::ui::doForm(name, &screen); }
                bool hasForm(const QString& name) const override { return platform::ui::hasForm(name); }
                void notice(const QString&, int) override {}
                void choosePrinter() override {}
                QWidget& screen;
            } host(screen);
            core::menu::run(road.opener.section(u' ', 1), host);
        } else {
            press(first.get());
            first->close();
        }
        platform::ui::setFormHook([](const QString&, QDialog*) { return false; });
        if (!walked && faults.isEmpty())
            faults << QStringLiteral("%1: pressing %2 from %3 opened nothing").arg(road.shownAs, road.presses.join(u' '), road.opener);
        return faults;
    }
    qint64 classId = 0, student = 0, exam = 0;
};

TEST_F(EveryFormAtWork, EveryFormOnStoredRowsAndThroughItsOpenersInEachWorkingState)
{
    QStringList faults;
    QWidget opener;
    opener.setGeometry(0, 0, 1240, 700);
    opener.show();
    for (const QString& name : platform::ui::registeredForms()) {
        atWork();
        faults << walk(name, name, opener);
    }
    // Forms that show what their opener filled, opened through it.
    QList<Road> roads{
        {QStringLiteral("00_ogrenci_sor3"), QStringLiteral("menu 010100"), {QStringLiteral("adButon")}},
        {QStringLiteral("00_gorusme"), QStringLiteral("menu 010100"), {QStringLiteral("veliGorusmeleri")}},
        {QStringLiteral("00_gorusme (Açıklamalar)"), QStringLiteral("menu 010100"), {QStringLiteral("aciklamalar")}},
        {QStringLiteral("00_ogrenci_sor1"), QStringLiteral("menu 010100"), {QStringLiteral("ogrenciDegis")}},
        {QStringLiteral("00_ogrenci_sor2"), QStringLiteral("menu 010100"), {QStringLiteral("veliDegis")}},
        {QStringLiteral("dev_ders_prog"), QStringLiteral("menu 010600"), {QStringLiteral("dersprogrami")}},
        {QStringLiteral("sms_excel2 (Düzenle)"), QStringLiteral("menu 070500"), {QStringLiteral("yapi")}, QStringLiteral("duzenle")},
        {QStringLiteral("dev_gun_giris"), QStringLiteral("menu 050101"), {QStringLiteral("sinifGiris")}},
        {QStringLiteral("00_kullan2"), QStringLiteral("00_kullan1"), {QStringLiteral("sifre1")}},
        {QStringLiteral("grup1"), QStringLiteral("00_aaa"), {QStringLiteral("grup1")}},
        {QStringLiteral("sezondegis (ana form)"), QStringLiteral("00_aaa"), {QStringLiteral("sezon")}},
        {QStringLiteral("00_kullan3"), QStringLiteral("00_kullan1"), {QStringLiteral("yetki1")}},
    };
    // The exam workbench over the seeded exam's results, and what it opens.
    const QString exam12 = QStringLiteral("sinif=12.SINIF veya MEZUN+git");
    roads << Road{QStringLiteral("sss_optik"), QStringLiteral("menu 020201"), {exam12}};
    for (const auto& [form, button] : std::initializer_list<std::pair<const char*, const char*>>{
             {"sss_anahtar", "anahtar"}, {"sss_hesap", "hesapla"}, {"sss_sqlkaydet", "kaydet"},
             {"sss_zuvkonu", "konular"}, {"sss_liste123", "raporlar"}, {"sss_sorusayi", "sorusayi"}})
        roads << Road{QLatin1String(form), QStringLiteral("menu 020201"), {exam12, QLatin1String(button)}};
    // Every form the main menu opens, as each of its entries opens it.
    for (const core::menu::Entry& e : core::menu::entries())
        if ((e.action == core::menu::Action::OpenForm || e.action == core::menu::Action::TwelveTest ||
             e.action == core::menu::Action::SmsLog) &&
            platform::ui::hasForm(e.form.isEmpty() ? QStringLiteral("smssonuc") : e.form))
            roads << Road{(e.form.isEmpty() ? QStringLiteral("smssonuc") : e.form) + QStringLiteral(" (menu %1)").arg(e.code),
                          QStringLiteral("menu ") + e.code, {}};
    // Further screens behind the menu's forms, each over the seeded rows.
    for (const auto& [form, code, presses] : std::initializer_list<std::tuple<const char*, const char*, const char*>>{
             {"00_gorusmeyeni", "010100", "veliGorusmeleri|yeni"},
             {"00_ogrenci_sor1 (yeni)", "010100", "yeniOgrenci"},
             {"sozlesme", "010100", "muhasebeIslemleri|grup1_3|metin"},
             {"33_gg_islem (Gider)", "060100", "islemler"},
             {"33_gg_t (Gider)", "060100", "tanimlar"},
             {"33_gg_islem (Gelir)", "060300", "islemler"},
             {"33_gg_t (Gelir)", "060300", "tanimlar"},
             {"muh_gunson2", "060700", "detay1"},
             {"00_ogretmensec", "010600", "dersprogrami|@hafta"},
             {"sss_yenisnv", "020201", "sinif=12.SINIF veya MEZUN+duzenle"},
             {"sss_yenisnv (yeni)", "020201", "sinif=12.SINIF veya MEZUN+yeni"},
             {"sss_anahtar (sınav listesi)", "020201", "sinif=12.SINIF veya MEZUN+cevap"},
             {"sss_manuald2", "020201", "sinif=12.SINIF veya MEZUN+git|manual"},
             {"sss_manuald2 (yeni kayıt)", "020201", "sinif=12.SINIF veya MEZUN+git|yenikayit"},
             {"00_arapor1 (ODEV)", "040100", "yeni"},
             {"33_gg_islem_yeni (Gider)", "060100", "islemler|yeni"},
             {"33_gg_taksit (Gider)", "060100", "islemler|taksit"},
             {"33_gg_ty (Gider)", "060100", "tanimlar|yeni"},
             {"muh_tanim2", "060500", "duzenle1"},
             {"muh_rapor1 (genel)", "060400", "genel"},
             {"muh_rapor1 (gunluk)", "060400", "gunluk"},
             {"muh_rapor1 (aylik)", "060400", "aylik"},
             {"sms_excel3", "070500", "bilgi"},
             {"sms_excel3 (yeni)", "070500", "yeni"},
             {"00_devamtek", "010100", "devamIslem"},
             {"smssonuc (öğrenci)", "010100", "smsMesajlar"},
             {"sss_derskonu", "020800", "konular"},
             {"sss_derskonuyeni", "020800", "konular|yeni"},
             {"hazir_kartyeni", "040400", "yeni"},
             {"ss_txtdosya0", "020201", "sinif=12.SINIF veya MEZUN+git|txtal"},
             {"sss_karne", "020201", "sinif=12.SINIF veya MEZUN+git|karneler"},
             {"sss_analizoz", "020201", "sinif=12.SINIF veya MEZUN+git|analiz"},
             {"sss_girmedi", "020201", "sinif=12.SINIF veya MEZUN+git|girmeyen"},
             {"sss_puansira", "020201", "sinif=12.SINIF veya MEZUN+git|netpuan"},
             {"sss_analizs", "020201", "sinif=12.SINIF veya MEZUN+git|karsilastir"},
             {"sms2", "020201", "sinif=12.SINIF veya MEZUN+git|sms"},
             {"ss_txtdosya", "020201", "sinif=12.SINIF veya MEZUN+git|txtal|optikform"},
             {"ss_txtdosya2", "020201", "sinif=12.SINIF veya MEZUN+git|txtal|optikform|yeni"},
             {"sss_rapor1 (karne)", "021000", "sinav=#1+sinif=12.SINIF veya MEZUN+tumu+karne"},
             {"sss_rapor1 (grafik)", "021000", "sinav=#1+sinif=12.SINIF veya MEZUN+tumu+grafik"},
             {"sss_rapor1 (ortalama)", "021000", "sinav=#1+sinif=12.SINIF veya MEZUN+tumu+ortalama"},
             {"sss_rapor1 (testgrafik)", "021000", "sinav=#1+sinif=12.SINIF veya MEZUN+tumu+testgrafik"},
             {"sss_rapor3", "021000", "sinav=#1+sinif=12.SINIF veya MEZUN+tumu+konu"},
             {"00_rapor", "010100", "suz_babames"},
             {"bb_ist2", "030800", "ogrenci"},
             {"dev_ders_giris", "050201", "#ogretmenler+#siniflar+brans1+saat1+devamsizlik"},
             {"dev_gun_sms", "050101", "sinifSms"},
             {"00_arapor2 (ODEV, picked)", "040100", "yeni|tumuIsaretli+islem"},
         })
        roads << Road{QString::fromUtf8(form), QStringLiteral("menu ") + QLatin1String(code),
                      QString::fromUtf8(presses).split(u'|')};
    // The editors of the definitions, on the stored row and on a new one.
    for (const auto& [list, code] : std::initializer_list<std::pair<const char*, const char*>>{
             {"00_ogretmen", "090200"}, {"00_sinif", "010600"}, {"00_sinif", "010800"}, {"00_dersler", "090300"}}) {
        const QString editor = QLatin1String(list) + QStringLiteral("2 (menu %1").arg(QLatin1String(code));
        roads << Road{editor + u')', QStringLiteral("menu ") + QLatin1String(code), {QStringLiteral("degistir")}};
        roads << Road{editor + QStringLiteral(", yeni)"), QStringLiteral("menu ") + QLatin1String(code), {QStringLiteral("yeni")}};
    }
    // The student's fee account from the register, and each of its screens over the account's
    // first fee group and its statement rows (an instalment, a payment).
    const QString account = QStringLiteral("muhasebeIslemleri");
    roads << Road{QStringLiteral("muh_ana"), QStringLiteral("menu 010100"), {account}};
    for (const auto& [form, button] : std::initializer_list<std::pair<const char*, const char*>>{
             {"muh_taksit", "grup1_1"},
             {"muh_odeme", "grup1_2"},
             {"muh_belge (soz)", "grup1_3"},
             {"muh_belge (sen)", "grup1_5"},
             {"00_fatura (OFATURA)", "grup1_6"},
             {"muh_odeme (satır 1)", "satir1_10"},
             {"muh_odeme (satır 2)", "satir2_10"},
             {"muh_belge (mak)", "satir2_11"},
             {"00_fatura (OFATURA, satır 1)", "satir1_12"}})
        roads << Road{QString::fromUtf8(form), QStringLiteral("menu 010100"), {account, QLatin1String(button)}};
    for (const char* mode : {"sifre", "danisman", "okul", "burs", "aytar", "servis", "pelu", "yurt", "bilgi"})
        roads << Road{QStringLiteral("00_ogrenci_sifre (%1)").arg(QLatin1String(mode)), QStringLiteral("menu 010100"),
                      {QStringLiteral("kalem_") + QLatin1String(mode)}};
    // The batch form over the students ticked in its picker, for each operation the menu opens
    // the picker with.
    for (const auto& [mode, code] : std::initializer_list<std::pair<const char*, const char*>>{
             {"SDEGIS", "010700"}, {"ETUT", "030700"}, {"SMS", "070100"}, {"OPTIKKOD", "120100"}, {"ETIKET", "150100"},
             {"YAZILI", "150200"}})
        roads << Road{QStringLiteral("00_arapor2 (%1, picked)").arg(QLatin1String(mode)), QStringLiteral("menu ") + QLatin1String(code),
                      {QStringLiteral("tumuIsaretli+islem")}};
    roads << Road{QStringLiteral("00_fatura (fatura, picked)"), QStringLiteral("menu 140100"), {QStringLiteral("tumuIsaretli+islem")}};
    for (const Road& road : roads) {
        atWork();
        faults << walkRoad(road, opener);
    }
    // The batch form has a page for each operation the menu opens it with.
    for (const char* mode : {"SDEGIS", "ETUT", "OPTIKKOD", "ETIKET", "YAZILI", "SMS", "SORU", "ODEV"}) {
        atWork();
        g().rapor = QString::fromLatin1(mode);
        QStringList found = walk(QStringLiteral("00_arapor2"), QStringLiteral("00_arapor2 (%1)").arg(QLatin1String(mode)), opener);
        std::unique_ptr<QDialog> probe(platform::ui::createForm(QStringLiteral("00_arapor2"), &opener));
        g().rapor = QString::fromLatin1(mode);
        if (probe && probe->findChildren<QWidget*>().size() < 12)
            found << QStringLiteral("00_arapor2 (%1): no page").arg(QLatin1String(mode));
        faults << found;
    }
    // How many inputs each form shows at most: on the seeded institution alone, then also
    // opened through its opener and in its working states.
    std::map<QString, int> alone, atWork;
    for (const auto& [shownAs, count] : inputCount) {
        const QString form = shownAs.section(u' ', 0, 0);
        if (shownAs == form) alone[form] = count;
        atWork[form] = std::max(atWork.count(form) ? atWork[form] : -1, count);
    }
    auto few = [](const std::map<QString, int>& counts, int n) {
        QStringList out;
        for (const auto& [form, count] : counts)
            if (count == n) out << form;
        return out;
    };
    std::printf("on the seeded institution: %d forms show no input, %d one\n"
                "with their openers and working states (%d walks): %d forms show no input (%s), %d one (%s)\n",
                int(few(alone, 0).size()), int(few(alone, 1).size()), int(inputCount.size()), int(few(atWork, 0).size()),
                qPrintable(few(atWork, 0).join(u' ')), int(few(atWork, 1).size()), qPrintable(few(atWork, 1).join(u' ')));
    // A form that shows so few inputs in real use too, and why; any other one needs a road
    // from its opener above.
    static const std::map<QString, const char*> fewOnPurpose{
        {"00_aaa", "the main form: its menu's buttons"},
        {"00_xana", "a panel of buttons"},
        {"dev_ders_pelu", "the teacher's lesson hours, one button each"},
        {"dev_ders_prog", "the week's cells: one drawn grid, the arrows move in it and Enter opens a cell"},
        {"muh_tanim1", "the fee groups shown, each changed in its editor"},
        {"sss_hesap", "the progress of a scoring run"},
        {"sss_sqlkaydet", "the progress of a save, then the refused rows"},
        {"sss_pdftest", "a PDF shown"},
        {"00_ogrenci_sor3", "the student's card shown, each part changed in its editor"},
        {"sezondegis", "the season to choose"},
        {"33_gg_ty", "the one name of a product"},
        {"ss_txtdosya2", "the one name of a layout"},
        {"00_xdosya", "the command box; its question shows when it asks"},
    };
    for (const auto& [form, why] : fewOnPurpose)
        if (atWork.count(form) && atWork[form] > 1)
            faults << QStringLiteral("%1 shows %2 inputs now: it is no longer one with few (%3)")
                          .arg(form)
                          .arg(atWork[form])
                          .arg(QString::fromUtf8(why));
    for (const auto& [form, count] : atWork)
        if (count == 0 || count == 1) {
            if (fewOnPurpose.count(form)) continue;
            // A list with its buttons: the grid is the one input.
            std::unique_ptr<QDialog> probe(platform::ui::createForm(form, &opener));
            const auto views = probe ? probe->findChildren<QAbstractItemView*>() : QList<QAbstractItemView*>{};
            if (count == 1 && !views.isEmpty()) continue;
            faults << QStringLiteral("%1 shows %2 input(s): open it through its opener, or say why it has so few")
                          .arg(form)
                          .arg(count);
        }
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}

TEST_F(EveryForm, APlaceholderSaysItsMenuCaption)
{
    // A menu screen that is not built yet; once every one is, there is no placeholder to see.
    QString target, caption;
    for (const core::menu::Entry& e : core::menu::entries()) {
        if (e.form.isEmpty() || platform::ui::hasForm(e.form)) continue;
        caption = core::menu::formCaption(e.form);
        if (caption.isEmpty()) continue;
        target = e.form;
        break;
    }
    if (target.isEmpty()) GTEST_SKIP() << "every screen of the menu is built";
    QString text, title;
    platform::ui::setFormHook([&](const QString&, QDialog* d) {
        auto* label = d->findChild<QLabel*>(QStringLiteral("placeholderText"));
        text = label ? label->text() : QString();
        title = d->windowTitle();
        return false;
    });
    platform::ui::doForm(target, nullptr);
    platform::ui::setFormHook({});
    EXPECT_EQ(text, u'"' + caption + QStringLiteral("\" ekranı bu sürümde henüz kullanıma açılmadı."));
    EXPECT_TRUE(text.startsWith(u'"')) << text.toStdString();
    EXPECT_EQ(title, text.section(u'"', 1, 1));
    EXPECT_FALSE(title.isEmpty());
}

}  // namespace
