/*
 * Lets the user choose which parts of an exam result go into a text message and shows a sample
 * with its count while the choices change. options() reads the controls, and the sample, the
 * rebuilds and the final batch all start from what it returns. Check boxes and estimates lead to
 * refresh(), while name lengths, wordings and the net mode lead to rebuildTests() or
 * rebuildPoints(), which first write new captions and estimates into the controls. building_
 * silences these handlers while the code sets controls itself. send() builds the batch and opens
 * sms4.
 */
#include "exam_reports/forms/sms2.h"

#include "core/globals.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

using core::g;

namespace exam_reports::forms {

namespace {

[[maybe_unused]] const bool registered =
    platform::ui::registerForm(QStringLiteral("sms2"), [](QWidget* parent) { return new Form_sms2(parent); });

// The range is set before the value because a new QSpinBox ends at 99: an estimate of 120 would
// otherwise be cut to 99.
QSpinBox* estimate(QWidget* parent, const QString& name, int value)
{
    auto* s = new QSpinBox(parent);
    s->setObjectName(name);
    s->setRange(0, 999);
    s->setValue(value);
    return s;
}

}  // namespace

Form_sms2::Form_sms2(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("sms2"));
    setWindowTitle(QStringLiteral("SMS işlemleri"));
    // The flag is shared by the whole program, so a value left by another form is cleared. Here it
    // means that one of the two wording fields was typed in.
    g().degisti = false;
    const auto& G = g();
    const SmsOptions d = SmsOptions::defaults();
    // The limits match the controls built below: a maxtest of 15 gives 12 tests, a negative one
    // gives 0.
    const int tests = std::clamp(G.maxtest.toInt(), 0, 12), points = std::clamp(G.maxpuan.toInt(), 0, 8);

    auto* top = new QVBoxLayout(this);
    top->addWidget(new QLabel(G.ak_sinav_ad.toString() + QStringLiteral("  ") + G.ak_sinav_ac.toString() + QStringLiteral("  ") +
                                  G.ak_sinav_tar.toString(),
                              this));

    auto* info = new QGroupBox(QStringLiteral("SINAV BİLGİSİ"), this);
    auto* il = new QGridLayout(info);
    const QStringList infoNames{QStringLiteral("ADI SOYADI"), QStringLiteral("SINAV TARİHİ"), QStringLiteral("SINAV ADI")};
    for (int i = 0; i < 3; ++i) {
        info_[i] = new QCheckBox(infoNames[i], info);
        info_[i]->setObjectName(QStringLiteral("bilgi%1").arg(i + 1));
        info_[i]->setChecked(true);
        infoEst_[i] = estimate(info, QStringLiteral("bilgitah%1").arg(i + 1), d.infoEstimate[size_t(i)]);
        il->addWidget(info_[i], i, 0);
        il->addWidget(infoEst_[i], i, 1);
    }
    il->addWidget(new QLabel(G.ak_sinav_tar.toString(), info), 1, 2);
    il->addWidget(new QLabel(G.ak_sinav_ad.toString(), info), 2, 2);
    top->addWidget(info);

    auto* nets = new QGroupBox(QStringLiteral("NETLER"), this);
    auto* nl = new QGridLayout(nets);
    // All twelve pairs are created and those above the exam's count are only hidden, so later
    // loops can use each pointer from 1 to 12. Element 0 stays null, which lets the index be the
    // test number.
    for (int t = 1; t <= 12; ++t) {
        test_[t] = new QCheckBox(nets);
        test_[t]->setObjectName(QStringLiteral("test%1").arg(t));
        test_[t]->setChecked(t <= tests);
        testEst_[t] = estimate(nets, QStringLiteral("testtah%1").arg(t), d.testEstimate[size_t(t)]);
        // Three pairs go on a row, each taking two columns. Test 5 gives r = 4 / 3 = 1 and c = (4
        // % 3) * 2 = 2, with its estimate in column 3. Test 12 ends in row 3, which leaves row 4
        // for the settings.
        const int r = (t - 1) / 3, c = ((t - 1) % 3) * 2;
        nl->addWidget(test_[t], r, c);
        nl->addWidget(testEst_[t], r, c + 1);
        test_[t]->setVisible(t <= tests);
        testEst_[t]->setVisible(t <= tests);
    }
    dersHarf_ = new QSpinBox(nets);
    dersHarf_->setObjectName(QStringLiteral("dersharf"));
    dersHarf_->setRange(1, 12);
    dersHarf_->setValue(3);
    netIfade_ = new QLineEdit(QStringLiteral("Net:"), nets);
    netIfade_->setObjectName(QStringLiteral("netifade"));
    nl->addWidget(new QLabel(QStringLiteral("Ders harf sayısı"), nets), 4, 0);
    nl->addWidget(dersHarf_, 4, 1);
    nl->addWidget(new QLabel(QStringLiteral("Net ifadesi"), nets), 4, 2);
    nl->addWidget(netIfade_, 4, 3);
    top->addWidget(nets);

    auto* pts = new QGroupBox(QStringLiteral("PUANLAR"), this);
    auto* pl = new QGridLayout(pts);
    for (int p = 1; p <= 8; ++p) {
        point_[p] = new QCheckBox(pts);
        point_[p]->setObjectName(QStringLiteral("puan%1").arg(p));
        point_[p]->setChecked(p <= points);
        pointEst_[p] = estimate(pts, QStringLiteral("puantah%1").arg(p), d.pointEstimate[size_t(p)]);
        // Two pairs go on a row: point 4 gives r = 3 / 2 = 1 and c = (3 % 2) * 2 = 2. Point 8 ends
        // in row 3, above the settings in row 4.
        const int r = (p - 1) / 2, c = ((p - 1) % 2) * 2;
        pl->addWidget(point_[p], r, c);
        pl->addWidget(pointEst_[p], r, c + 1);
        point_[p]->setVisible(p <= points);
        pointEst_[p]->setVisible(p <= points);
    }
    puanHarf_ = new QSpinBox(pts);
    puanHarf_->setObjectName(QStringLiteral("puanharf"));
    puanHarf_->setRange(1, 12);
    puanHarf_->setValue(12);
    puanIfade_ = new QLineEdit(pts);
    puanIfade_->setObjectName(QStringLiteral("puanifade"));
    pl->addWidget(new QLabel(QStringLiteral("Puan harf sayısı"), pts), 4, 0);
    pl->addWidget(puanHarf_, 4, 1);
    pl->addWidget(new QLabel(QStringLiteral("Puan/Sıra  ifadesi"), pts), 4, 2);
    pl->addWidget(puanIfade_, 4, 3);
    top->addWidget(pts);

    auto* rank = new QGroupBox(QStringLiteral("SIRALAMA"), this);
    auto* rl = new QHBoxLayout(rank);
    sira_ = new QCheckBox(QStringLiteral("Sıralama"), rank);
    sira_->setObjectName(QStringLiteral("sira"));
    sira_->setChecked(true);
    katilim_ = new QCheckBox(QStringLiteral("Katılım"), rank);
    katilim_->setObjectName(QStringLiteral("katilim"));
    katilim_->setChecked(true);
    rl->addWidget(sira_);
    rl->addWidget(katilim_);
    top->addWidget(rank);

    auto* mode = new QGroupBox(this);
    auto* ml = new QHBoxLayout(mode);
    net_ = new QRadioButton(QStringLiteral("Net"), mode);
    net_->setObjectName(QStringLiteral("net"));
    net_->setChecked(true);
    dy_ = new QRadioButton(QStringLiteral("Doğru Yanlış"), mode);
    dy_->setObjectName(QStringLiteral("dogruyanlis"));
    ml->addWidget(net_);
    ml->addWidget(dy_);
    top->addWidget(mode);

    sample_ = new QPlainTextEdit(this);
    sample_->setObjectName(QStringLiteral("ornek"));
    sample_->setReadOnly(true);
    sample_->setMaximumHeight(80);
    top->addWidget(sample_);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(QStringLiteral("Mesaj karakter sayısı :"), this));
    count_ = new QLabel(this);
    count_->setObjectName(QStringLiteral("sayi"));
    bottom->addWidget(count_);
    bottom->addStretch(1);
    auto* sms = new QPushButton(QStringLiteral("SMS"), this);
    sms->setObjectName(QStringLiteral("sms"));
    connect(sms, &QPushButton::clicked, this, [this] { send(); });
    bottom->addWidget(sms);
    bottom->addWidget(makeCloseButton());
    top->addLayout(bottom);

    // The handlers are connected after the controls have their first values, so filling them above
    // triggers nothing.
    for (QCheckBox* c : info_) connect(c, &QCheckBox::toggled, this, [this] { refresh(); });
    for (int t = 1; t <= 12; ++t) connect(test_[t], &QCheckBox::toggled, this, [this] { refresh(); });
    for (int p = 1; p <= 8; ++p) connect(point_[p], &QCheckBox::toggled, this, [this] { refresh(); });
    auto changed = [this] { refresh(); };
    for (QSpinBox* s : infoEst_) connect(s, &QSpinBox::valueChanged, this, changed);
    for (int t = 1; t <= 12; ++t) connect(testEst_[t], &QSpinBox::valueChanged, this, changed);
    for (int p = 1; p <= 8; ++p) connect(pointEst_[p], &QSpinBox::valueChanged, this, changed);
    connect(dersHarf_, &QSpinBox::valueChanged, this, [this] { rebuildTests(); });
    // The two radio buttons share a parent and exclude each other, so net_ toggles on either
    // choice and dy_ needs no connection.
    connect(net_, &QRadioButton::toggled, this, [this] { rebuildTests(); });
    connect(puanHarf_, &QSpinBox::valueChanged, this, [this] { rebuildPoints(); });
    // textEdited comes from typing only, not from setText(). It just marks the change; the
    // captions and the sample wait until the field is finished.
    connect(netIfade_, &QLineEdit::textEdited, this, [] { g().degisti = true; });
    connect(puanIfade_, &QLineEdit::textEdited, this, [] { g().degisti = true; });
    connect(netIfade_, &QLineEdit::editingFinished, this, [this] {
        // editingFinished also comes when the field merely loses the focus, and the flag avoids a
        // rebuild that would replace estimates set by hand.
        if (g().degisti) rebuildTests();
        g().degisti = false;
    });
    connect(puanIfade_, &QLineEdit::editingFinished, this, [this] {
        if (g().degisti) rebuildPoints();
        g().degisti = false;
    });
    // building_ starts as true, and both rebuilds and refresh() return at once while it is. It has
    // to be cleared before the first rebuild, which gives the test and point boxes their captions.
    building_ = false;
    rebuildTests();
    rebuildPoints();
    info_[0]->setFocus();
}

SmsOptions Form_sms2::options() const
{
    SmsOptions o;
    o.name = info_[0]->isChecked();
    o.date = info_[1]->isChecked();
    o.examName = info_[2]->isChecked();
    for (int i = 0; i < 3; ++i) o.infoEstimate[size_t(i)] = infoEst_[i]->value();
    // The count is read again and limits the choice, so a box above it is off in the result even
    // if it is checked. With 4 tests, o.test[5] is false, while its estimate is still copied.
    const int tests = std::clamp(g().maxtest.toInt(), 0, 12);
    for (int t = 1; t <= 12; ++t) {
        o.test[size_t(t)] = t <= tests && test_[t]->isChecked();
        o.testEstimate[size_t(t)] = testEst_[t]->value();
    }
    for (int p = 1; p <= 8; ++p) {
        o.point[size_t(p)] = point_[p]->isChecked() && p <= g().maxpuan.toInt();
        o.pointEstimate[size_t(p)] = pointEst_[p]->value();
    }
    o.dersHarf = dersHarf_->value();
    o.netIfade = netIfade_->text();
    o.puanHarf = puanHarf_->value();
    o.puanIfade = puanIfade_->text();
    o.sira = sira_->isChecked();
    o.katilim = katilim_->isChecked();
    o.netMode = net_->isChecked();
    return o;
}

void Form_sms2::rebuildTests()
{
    if (building_) return;
    // This is a working copy: the estimates in it are replaced by the call below and then shown in
    // the spin boxes.
    SmsOptions o = options();
    rebuildTestEstimates(o);
    // Each setValue() that changes a number emits valueChanged. Without the flag, refresh() would
    // run up to twelve times on a mix of old and new estimates.
    building_ = true;
    for (int t = 1; t <= 12; ++t) {
        if (t <= g().maxtest.toInt()) test_[t]->setText(testCaption(o, t));
        testEst_[t]->setValue(o.testEstimate[size_t(t)]);
    }
    // Cleared before refresh(), which would otherwise return without updating the sample.
    building_ = false;
    refresh();
}

// Works as rebuildTests() does, for the points only: captions are set up to maxpuan and estimates
// for all eight. The test controls keep their values.
void Form_sms2::rebuildPoints()
{
    if (building_) return;
    SmsOptions o = options();
    rebuildPointEstimates(o);
    building_ = true;
    for (int p = 1; p <= 8; ++p) {
        if (p <= g().maxpuan.toInt()) point_[p]->setText(pointCaption(o, p));
        pointEst_[p]->setValue(o.pointEstimate[size_t(p)]);
    }
    building_ = false;
    refresh();
}

// Sample and count come from one reading of the controls, so they describe the same choices.
void Form_sms2::refresh()
{
    if (building_) return;
    const SmsOptions o = options();
    sample_->setPlainText(smsSample(o));
    count_->setText(QString::number(smsCount(o)));
}

QString Form_sms2::sampleText() const { return sample_->toPlainText(); }

// Reads the number back from the label; an empty label gives 0.
int Form_sms2::countShown() const { return count_->text().toInt(); }

void Form_sms2::send()
{
    // The batch and mesajkim are ready before sms4 opens, because openForm() passes nothing but
    // the name. The options are read at this moment, so the last state of the controls counts.
    buildSmsBatch(options());
    g().mesajkim = QStringLiteral("sinav");
    openForm(QStringLiteral("sms4"));
}

}  // namespace exam_reports::forms
