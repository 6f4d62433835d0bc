/*
 * Takes an institution code and a control number, checks them, and adds the pair to the local
 * branch list. The checks run from cheap to costly: the typed pair, then the settings store, then
 * a free slot, and last the embedded database when no server is configured. Setting up a missing
 * database is handed to the form subekur through core::pendingBranch(), which carries the request
 * there and the outcome back. Only after that is the slot saved, and only after the save are the
 * shared globals updated, so an early return leaves list and globals as they were.
 */
#include "core/forms/kullanicinew.h"

#include "core/globals.h"
#include "core/install_settings.h"
#include "core/login.h"
#include "core/provision.h"
#include "platform/ui/messages.h"

#include <QFileInfo>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using core::g;

namespace {

[[maybe_unused]] const bool registered = platform::ui::registerForm(
    QStringLiteral("kullanicinew"), [](QWidget* parent) { return new Form_kullanicinew(parent); });

}  // namespace

Form_kullanicinew::Form_kullanicinew(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("kullanicinew"));
    // Setting the flags without Qt::Dialog would drop the window type along with the title bar.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setWindowTitle(QStringLiteral("Yeni Şube"));
    setEscCloses(true);

    // Without a title bar over the login dialog, which has none either: a frame of its own
    // keeps the two from reading as one form.
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("cerceve"));
    frame->setFrameStyle(QFrame::Box | QFrame::Plain);
    frame->setLineWidth(3);
    frame->setStyleSheet(QStringLiteral("QFrame#cerceve { border: 3px solid #3a6ea5; background: #f4f7fb; }"));
    outer->addWidget(frame);
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(18, 14, 18, 14);
    auto* product = new QLabel(QString::fromUtf16(core::kProductLabel), this);
    QFont f = product->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.4);
    product->setFont(f);
    product->setAlignment(Qt::AlignCenter);
    layout->addWidget(product);
    auto* version = new QLabel(g().versiyon, this);
    version->setAlignment(Qt::AlignCenter);
    layout->addWidget(version);

    auto* form = new QFormLayout;
    kod1_ = new QLineEdit(this);
    kod1_->setObjectName(QStringLiteral("kurumKod1"));
    platform::ui::limitTyping(kod1_, 8);
    kod2_ = new QLineEdit(this);
    kod2_->setObjectName(QStringLiteral("kurumKod2"));
    platform::ui::limitTyping(kod2_, 10);
    form->addRow(QStringLiteral("Kurum Kod - 1"), kod1_);
    form->addRow(QStringLiteral("Kurum Kod - 2"), kod2_);
    layout->addLayout(form);

    addSaveRow(layout, [this] { onayla(); }, QStringLiteral("Onayla"));
    kod1_->setFocus();
}

void Form_kullanicinew::onayla()
{
    auto& G = g();
    // The upper-case form is used from here on: for the check, the database name, the institution
    // number and the stored slot.
    const QString code = core::codeUpper(kod1_->text().trimmed());
    const QString control = kod2_->text().trimmed();
    const QString message = core::newBranchCheckMessage(code, control);
    if (!message.isEmpty()) {
        platform::ui::notice(this, message);
        return;
    }
    core::BranchStore store;
    if (!store.load()) {
        platform::ui::notice(this, QStringLiteral("Ayar dosyası açılamadı"));
        return;
    }
    // An empty result means there is no slot left for this code. Otherwise it holds the record to
    // write, the branch names and the position of the new branch.
    const auto walk = store.walkFor(code);
    if (!walk) {
        platform::ui::notice(this, QString::fromUtf16(core::kMsgStoreFull));
        return;
    }

    // Without a server the branch works on its embedded database, set up here when it is
    // not there yet. A server database is provisioned by the vendor.
    if (core::installSettings().sqlHost.trimmed().isEmpty()) {
        const QString file = core::embeddedDatabaseFile(core::databaseName(code));
        const int institution = core::institutionNumber(code);
        switch (core::embeddedBranchState(file, institution)) {
        case core::BranchDatabase::Unreadable:
            platform::ui::notice(this, QStringLiteral("Şube veritabanı okunamadı: ") + QFileInfo(file).fileName());
            return;
        case core::BranchDatabase::Missing:
        case core::BranchDatabase::NeedsBranch:
            // Must be filled before subekur opens, because that form reads the code while it is
            // being built. The last member is done, which starts as false and is set only after a
            // successful set-up.
            core::pendingBranch() = core::PendingBranch{code, file, institution, false};
            openForm(QStringLiteral("subekur"));
            if (!core::pendingBranch().done) return;  // nothing is written to the branch list
            break;
        case core::BranchDatabase::Ready:
            break;
        }
    }

    // Written only once the database question is settled, so that the list does not gain a branch
    // whose set-up was cancelled or failed.
    store.writeSlot(walk->record, code, control);
    if (!store.save()) {
        platform::ui::notice(this, QStringLiteral("Şube listesi kaydedilemedi"));
        return;
    }
    // The names count from 0 and muhsabit from 1: names[0] goes to muhsabit[1]. Entry 0 is left
    // alone, and names beyond the end of the array are dropped.
    for (int i = 0; i < walk->names.size() && i + 1 < G.muhsabit.size(); ++i) G.muhsabit[i + 1] = walk->names[i];
    // The new branch has no name yet, so its code stands in the list. With a count of 3 it goes to
    // muhsabit[3], replacing whatever the loop put there.
    if (walk->count < G.muhsabit.size()) G.muhsabit[walk->count] = code;
    // The login dialog reads this count after accept() and selects the entry with that number, the
    // branch just added.
    G.subeadet = walk->count;
    accept();
}
