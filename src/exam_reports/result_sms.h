#pragma once
// Result messages of one exam (sms2) without a screen: captions, estimates, the sample, the
// estimated count and a result row's message, and the batch sill for the SMS composer.

#include "platform/table/resultset.h"

#include <QString>
#include <array>

namespace exam_reports {

struct SmsOptions {
    bool name = true, date = true, examName = true;  // "ADI SOYADI", "SINAV TARİHİ", "SINAV ADI"
    std::array<int, 3> infoEstimate{21, 11, 0};
    std::array<bool, 13> test{};       // 1..12
    std::array<int, 13> testEstimate{};
    std::array<bool, 10> point{};      // 1..9
    std::array<int, 10> pointEstimate{};
    int dersHarf = 3;                  // "Ders harf sayısı"
    QString netIfade = QStringLiteral("Net:");
    int puanHarf = 12;                 // "Puan harf sayısı"
    QString puanIfade;                 // "Puan/Sıra  ifadesi"
    bool sira = true, katilim = true;  // "Sıralama", "Katılım"
    bool netMode = true;               // "Net" / "Doğru Yanlış"

    // The defaults of the form for the model and exam in force: every tick on, estimates made.
    static SmsOptions defaults();
};

QString testCaption(const SmsOptions& o, int t);
QString pointCaption(const SmsOptions& o, int p);
// Rebuilds the estimates of a group from its captions (the form's rebuild).
void rebuildTestEstimates(SmsOptions& o);
void rebuildPointEstimates(SmsOptions& o);

QString smsSample(const SmsOptions& o);
int smsCount(const SmsOptions& o);
// The message of one row of the result rows.
QString smsMessage(const SmsOptions& o, const platform::ResultSet& rows, int row);
// sill from the view of cur_sele1 (adisoyadi, kendi_gsm, sms, sms2, ogr_id), first row current.
void buildSmsBatch(const SmsOptions& o);

}  // namespace exam_reports
