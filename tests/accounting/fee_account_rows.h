#pragma once
// Fee-account rows written straight into a test database.

#include "core/globals.h"
#include "platform/db/connection.h"

#include <QString>
#include <QVariant>
#include <gtest/gtest.h>
#include <initializer_list>
#include <utility>

namespace testrows {

inline qint64 addFeeRow(platform::Connection& c, const char* islem, const char* uid,
                        std::initializer_list<std::pair<const char*, QVariant>> more = {}, qint64 student = 7)
{
    platform::Params p{{QStringLiteral("rec_ogr"), student},
                       {QStringLiteral("islem"), QString::fromUtf8(islem)},
                       {QStringLiteral("ucret_id"), QString::fromUtf8(uid)},
                       {QStringLiteral("darum_a"), 1},
                       {QStringLiteral("sezon"), core::g().ak_sezon}};
    for (const auto& [k, v] : more) p.append({QString::fromUtf8(k), v});
    auto key = c.insertRow(core::g().sql_muh, p);
    EXPECT_TRUE(key) << c.lastError().toStdString();
    return key.value_or(0);
}

// What the register's "Muhasebe İşlemleri" hands over: the student (7, "123"), her guardian
// (2) and the cashier at the desk.
inline void handOverAccount()
{
    auto& G = core::g();
    G.ak_oid = 7;
    G.ak_oad = QString::fromUtf8("Ayşe Çınar");
    G.ak_ono = QStringLiteral("123");
    G.ak_vid = 2;
    G.ak_vad = QString::fromUtf8("Fatma Çınar");
    G.mf_adsoy = QString::fromUtf8("Kasa Görevlisi");
}

}  // namespace testrows
