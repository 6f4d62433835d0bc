#pragma once
// Student rows for the register's tests, written straight into the table.

#include "core/globals.h"
#include "platform/db/connection.h"

#include <QPair>
#include <QString>
#include <QVariant>
#include <gtest/gtest.h>

namespace testrows {

using Columns = QList<QPair<QString, QVariant>>;

inline qint64 addStudent(platform::Connection& c, const QString& name, const Columns& extra = {}, int kurum = 1,
                         int group = 0, int season = 2023)
{
    Columns values{{QStringLiteral("adisoyadi"), name},
                   {QStringLiteral("darum_a"), kurum},
                   {QStringLiteral("kes_sil_ad"), group},
                   {QStringLiteral("sezon"), season}};
    values.append(extra);
    const auto rec = c.insertRow(core::g().sql_ogrenci, values);
    EXPECT_TRUE(rec.has_value()) << c.lastError().toStdString();
    return rec.value_or(0);
}

// The list conditions of the four menu entries.
inline const QString kRegistered = QStringLiteral("darum_a = :ak_kurum_a AND kes_sil_ad = 0 AND sezon = :ak_sezon");
inline const QString kCandidates = QStringLiteral("darum_a = :ak_kurum_a AND kes_sil_ad = 6 AND sezon = :ak_sezon");
inline const QString kDeleted = QStringLiteral("darum_a = :ak_kurum_a AND kes_sil_ad = 8 AND sezon = :ak_sezon");
inline const QString kDeletedForGood = QStringLiteral("darum_a = :ak_kurum_e AND sezon = :ak_sezon");

// What the menu entry of the registered students sets before the register opens, for a user
// "Deniz" who may edit (flag three).
inline void openRegisteredAsEditor()
{
    auto& G = core::g();
    G.matfen[3] = 1;
    G.mf_adsoy = QStringLiteral("Deniz");
    G.a_kessilada = QString::fromUtf8("KAYITLI ÖĞRENCİLER");
    G.ogrencitur = QStringLiteral("kayitli");
    G.ak_kosul_a_s = kRegistered;
}

}  // namespace testrows
