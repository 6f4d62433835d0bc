/*
 * Stores a whole fee plan or none of it. The plan becomes a list of row writes before any lock is
 * taken; the group's stored rows are then read under the lock and compared with those the plan was
 * opened on, and the writes go out one by one through the shared globals. New record numbers reach
 * the plan after the commit alone, so a failed save leaves the plan as it was.
 */
#include "accounting/plan_save.h"

#include "core/globals.h"
#include "core/opf.h"
#include "platform/db/schema.h"

namespace accounting {

PlanSave savePlan(Plan& p, const Payer& payer, const QStringList& loaded)
{
    PlanSave out;
    auto& G = core::g();
    auto planned = planWrites(p, payer);
    if (std::holds_alternative<QString>(planned)) {
        out.message = std::get<QString>(planned);
        return out;
    }
    const QList<RowWrite>& writes = std::get<QList<RowWrite>>(planned);
    platform::Connection* c = opf::db();
    if (!c) {
        out.message = QStringLiteral("SQL bağlantı hatası (102)");
        return out;
    }

    opf::WriteBatch batch(opf::WriteBatch::LockFirst);
    if (!batch.active()) {
        out.message = QStringLiteral("SQL bağlantı hatası (102)");
        return out;
    }
    // Under the lock: the group's rows as they stand now.
    platform::ResultSet now;
    const QString sql = QStringLiteral("SELECT * ") + c->dialect().fromForUpdate(G.sql_muh) +
                        QStringLiteral(" WHERE rec_ogr = :oid AND sezon = :sezon ORDER BY rec_no");
    if (c->query(sql, {{QStringLiteral("oid"), payer.oid}, {QStringLiteral("sezon"), G.ak_sezon}}, now,
                 platform::schema::find(G.sql_muh)) < 1) {
        out.message = G.sql_muh + QStringLiteral(" Dosyası açılamadı");
        return out;
    }
    // `loaded` was made from cleaned rows, so the fresh rows need the same cleaning before the two
    // texts can be compared.
    cleanRows(now);
    if (groupSnapshot(now, groupNumber(payer.uid)) != loaded) {
        out.message = kPlanChanged;
        return out;
    }

    std::vector<qint64> keys(writes.size(), 0);
    for (int i = 0; i < writes.size(); ++i) {
        const RowWrite& w = writes[i];
        // sql_yaz takes its columns and its target row from these globals, so both are set anew
        // before each write.
        G.alanlar = w.alanlar;
        G.sql_yer = w.sqlYer;
        opf::sql_yaz(G.sql_muh);
        if (G.hata != u"0") {
            out.message = w.failMessage.isEmpty() ? G.hata : w.failMessage;
            return out;  // the batch undoes what was written
        }
        // An update leaves the key at 0, which the loop after the commit reads as "keep the number
        // the plan already has".
        if (w.sqlYer == 0) keys[i] = opf::lastInsertKey();
    }
    if (!batch.commit()) {
        G.hata = QStringLiteral("SQL bağlantı hatası (102)");
        out.message = G.hata;
        return out;
    }
    G.sql_yer = 0;
    for (int i = 0; i < writes.size(); ++i) {
        if (keys[i] == 0) continue;
        switch (writes[i].kind) {
        case RowWrite::Bilgi: p.bilgiYer = keys[i]; break;
        case RowWrite::Pesin: p.pesinYer = keys[i]; break;
        case RowWrite::Taksit: p.rows[writes[i].instalment].ii = keys[i]; break;
        }
    }
    out.ok = true;
    return out;
}

}  // namespace accounting
