// Customer lists, balances, searches, transactions, SMS totals and the SMS sales table.

#include "core/globals.h"
#include "core/opf.h"
#include "customers/customers.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

using core::g;
using customers::SearchBy;
using platform::ResultSet;

namespace {

QString u8(const char* s) { return QString::fromUtf8(s); }

// The helpers save through the customers functions and the globals these read, not through SQL of
// their own, so the rows under test have the form the program itself gives them.
class CustomersTest : public testenv::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        g().mf_adsoy = u8("Operatör");
    }
    // Returns the key of the new row. It has to be fetched right after the save, because a later
    // insert would replace it.
    qint64 addCustomer(const char* name, int renk, const char* il = "", const char* smskod = "", const char* tel = "")
    {
        QMap<QString, QVariant> v;
        v[QStringLiteral("okuladi")] = u8(name);
        v[QStringLiteral("renk")] = renk;
        v[QStringLiteral("il")] = u8(il);
        v[QStringLiteral("smskod")] = u8(smskod);
        v[QStringLiteral("tel1")] = u8(tel);
        // Zero makes saveCustomer add a row. A rec_no here would make it change that row, as
        // EditorAndTransactionRows does.
        g().sql_yer = 0;
        customers::saveCustomer(v);
        // The save functions report through this global: "0" means success, and other texts are
        // the message for the user.
        EXPECT_EQ(g().hata, u8("0"));
        return opf::lastInsertKey();
    }
    void add(qint64 customer, int kind, qint64 amount, qint64 sms = 0, const char* tarih = "01/06/2023",
             const char* aciklama = "not")
    {
        // The transaction itself carries no customer. Number and name are taken from these
        // globals, so they must be set before the save.
        g().ak_musterino = customer;
        g().ak_musteriad = u8("ALFA");
        customers::Transaction t;
        t.kind = kind;
        t.tarih = u8(tarih);
        t.saat = u8("10:00:00");
        t.urunadi = u8("SMS");
        t.aciklama = u8(aciklama);
        // Kind 1 is a sale and adds to the debt. The amount of the other kinds goes to the credit
        // side.
        if (kind == 1) t.borc = amount;
        else t.alacak = amount;
        t.smsmik = sms;
        customers::saveTransaction(t);
        EXPECT_EQ(g().hata, u8("0"));
    }
    ResultSet allMoves()
    {
        ResultSet rs;
        EXPECT_EQ(conn().query(u8("SELECT * FROM wwdershane_6"), {}, rs), 1);
        return rs;
    }
};

TEST_F(CustomersTest, ListBalancesAndTotal)
{
    // The customers cover a settled account (100 - 100), one without transactions, and one that
    // still owes 250 - 100 = 150. The fourth has status 4 and must stay out of the list for status
    // 3.
    const qint64 even = addCustomer("EŞİT", 3), none = addCustomer("BOŞ", 3), owes = addCustomer("BORÇLU", 3);
    const qint64 other = addCustomer("BAŞKA", 4);
    add(even, 1, 100);
    add(even, 2, 100);
    add(owes, 1, 250);
    add(owes, 2, 100);
    add(owes, 3, 0, 0, "01/06/2023", "destek");
    add(other, 1, 999);

    ResultSet m, h;
    ASSERT_EQ(customers::readCustomerList(conn(), 3, m, h), QString());
    ASSERT_EQ(m.count(), 3);  // only status 3
    auto balance = [&](qint64 rec) -> qint64 {
        for (int p = 0; p < m.count(); ++p)
            if (m.number(m.rowAt(p), m.columnIndex(u"rec_no")).wholePart() == rec)
                return m.number(m.rowAt(p), m.columnIndex(u"kalanborc")).wholePart();
        // A customer missing from the list must not pass for one with a balance of 0.
        return qint64(-999);
    };
    EXPECT_EQ(balance(even), 0);
    EXPECT_EQ(balance(none), 0);
    EXPECT_EQ(balance(owes), 150);
    // The total is 0 + 0 + 150. The 999 of the customer with status 4 is not in it.
    EXPECT_EQ(g().KALANTOPLAM.toLongLong(), 150);
    EXPECT_EQ(h.count(), 6);  // every customer's transactions
    // The support entry was added last for this customer, so it is the newest although all the
    // dates are equal.
    const int newest = customers::newestTransaction(h, owes);
    ASSERT_GE(newest, 0);
    EXPECT_EQ(h.text(newest, h.columnIndex(u"islem_c")), u8("Teknik Destek"));
    EXPECT_EQ(customers::newestTransaction(h, none), -1);

    // A failed read shows the reader's message and leaves the lists empty.
    ASSERT_EQ(conn().exec(u8("DROP TABLE wwdershane_6")), 1);
    // `m` still holds three rows from the first read, so the count of 0 shows that a failed read
    // clears it.
    EXPECT_EQ(customers::readCustomerList(conn(), 3, m, h), u8("wwdershane_6 Dosyası açılamadı"));
    EXPECT_EQ(m.count(), 0);
}

TEST_F(CustomersTest, EditorAndTransactionRows)
{
    g().sql_yer = 0;
    // A single letter between blanks is too short for a name, and the refusal must leave no row
    // behind.
    customers::saveCustomer({{QStringLiteral("okuladi"), u8(" A ")}});
    EXPECT_EQ(g().hata, u8("Eksik veri girişi (101)"));
    EXPECT_EQ(conn().scalar(u8("SELECT COUNT(*) FROM wwdershane4"))->toInt(), 0);
    EXPECT_EQ(customers::editorColumns().size(), 41);

    // The list is read into the shared cursors here, so the test can see that a save also brings
    // them up to date.
    ASSERT_EQ(customers::readCustomerList(conn(), 3, platform::cursor(u8("sql_musteri")),
                                          platform::cursor(u8("sql_hareket"))),
              QString());
    const qint64 c = addCustomer("KURUM", 3);
    // The cursor shows the new customer although the test has not read the list again.
    EXPECT_EQ(platform::cursor(u8("sql_musteri")).field(u"rec_no").toLongLong(), c);
    // A change by the list's current row writes all the editor's columns, mirrored.
    g().sql_yer = platform::cursor(u8("sql_musteri")).field(u"rec_no");
    customers::saveCustomer({{QStringLiteral("okuladi"), u8("KURUM 2")}, {QStringLiteral("renk"), 5},
                             {QStringLiteral("prog9"), 1}});
    EXPECT_EQ(g().hata, u8("0"));
    EXPECT_EQ(conn().scalar(u8("SELECT okuladi FROM wwdershane4 WHERE renk = 5 AND prog9 = 1"))->toString(), u8("KURUM 2"));
    EXPECT_EQ(platform::cursor(u8("sql_musteri")).field(u"okuladi").toString(), u8("KURUM 2"));

    // The number is set to the right in a text of fixed width, the form in which the column stores
    // it.
    EXPECT_EQ(customers::odemeturText(8), u8("         8"));
    customers::Transaction pay;
    pay.kind = 2;
    pay.odeme = 1;
    g().ak_musterino = c;
    // The name is longer than the column it is stored in, which takes 25 characters.
    g().mf_adsoy = QString(30, u'A');
    customers::saveTransaction(pay);  // a payment of 0 without description
    EXPECT_EQ(g().hata, u8("0"));
    customers::Transaction sale;
    sale.kind = 1;
    sale.urunadi = u8("S");
    // A product name of one letter is refused for a sale, and a note without a description is
    // refused too. The payment above needs neither.
    customers::saveTransaction(sale);
    EXPECT_EQ(g().hata, u8("Eksik veri girişi (101)"));
    customers::Transaction note;
    note.kind = 4;
    customers::saveTransaction(note);
    EXPECT_EQ(g().hata, u8("Eksik veri girişi (101)"));

    ResultSet rs = allMoves();
    // Three saves were tried, but only the payment was accepted.
    ASSERT_EQ(rs.count(), 1);
    EXPECT_EQ(rs.field(u"odemetur").toString(), u8("         1"));
    EXPECT_EQ(rs.field(u"islem_c").toString(), u8("Ödeme Al"));
    // A payment leaves the debt column null instead of writing 0.
    EXPECT_TRUE(rs.isNull(rs.current(), rs.columnIndex(u"borc")));
    EXPECT_EQ(rs.field(u"kayitalan").toString(), QString(25, u'A'));  // cut to its column
    // The number of columns written depends on the kind: 16 for a sale, 15 for a payment and 12
    // for a note.
    EXPECT_EQ(customers::transactionPairs(sale, QDateTime::currentDateTime()).size(), 16);
    EXPECT_EQ(customers::transactionPairs(pay, QDateTime::currentDateTime()).size(), 15);
    EXPECT_EQ(customers::transactionPairs(note, QDateTime::currentDateTime()).size(), 12);
}

TEST_F(CustomersTest, Searches)
{
    addCustomer("ALFA KURS", 3, "istanbul", "B12");
    addCustomer("BETA", 3, "Ankara", "", "5551112233");
    addCustomer("GAMA KURS", 3, "İzmir");
    ResultSet m, h;
    ASSERT_EQ(customers::readCustomerList(conn(), 3, m, h), QString());

    // Positions count from 0: ALFA KURS, BETA, GAMA KURS. The search starts after the current row,
    // so "kurs" from 0 finds 2, and "alfa" from 1 goes round to 0. A text that is not found leaves
    // the position alone, except for a number, which goes to the first row. A name search also
    // looks at the city, which is how "izmir" finds the third row.
    struct Case {
        SearchBy by;
        const char* text;
        int from, expect;
        bool tooShort;
    } cases[] = {
        {SearchBy::Name, "ku", 0, 0, true},           // two characters
        {SearchBy::Name, "kurs", 0, 2, false},        // next match
        {SearchBy::Name, "alfa", 1, 0, false},        // wraps
        {SearchBy::Name, "alfa", 2, 2, false},        // the last row does not move
        {SearchBy::Name, "İSTANBUL", 1, 0, false},    // i and İ
        {SearchBy::Name, "izmir", 0, 2, false},
        {SearchBy::Name, "-ISTANBUL-", 1, 1, false},  // dotless I is another letter
        {SearchBy::Phone, "1112", 0, 1, false},
        {SearchBy::Dealer, "b12", 1, 0, false},
        {SearchBy::Number, "2", 0, 1, false},
        {SearchBy::Number, "99", 2, 0, false},        // not there: the first row
    };
    for (const Case& c : cases) {
        // The start is set again for each case because the result depends on the current row.
        m.goPosition(c.from);
        const auto r = customers::searchCustomers(m, c.by, u8(c.text));
        EXPECT_EQ(r.position, c.expect) << c.text;
        EXPECT_EQ(r.tooShort, c.tooShort) << c.text;
    }
}

TEST_F(CustomersTest, ProvisioningEntry)
{
    // An empty message means the entry is accepted. Blanks at the ends do not count: " abcd "
    // passes as a code, so its row fails on the control number of only four characters. Letters
    // outside ASCII and punctuation are refused in the code even when the length is right.
    struct Case {
        const char* code;
        const char* control;
        const char16_t* message;
    } cases[] = {
        {"abc", "12", customers::kMsgDataCode},  // the code first
        {" abcd ", "1234", customers::kMsgControlNo},
        {"abçd", "12345", customers::kMsgDataCode},
        {"a]cd", "12345", customers::kMsgDataCode},
        {"AB12", " 12345 ", u""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(customers::provisioningEntryMessage(u8(c.code), u8(c.control)), QString::fromUtf16(c.message)) << c.code;

    // The hand-over folds case as the login does (ASCII), so both derive the same password.
    using platform::ColumnDef;
    ResultSet m({ColumnDef::integer(u8("rec_no")), ColumnDef::text(u8("okuladi"), 30), ColumnDef::text(u8("referans"), 30),
                 ColumnDef::text(u8("rez2"), 10), ColumnDef::text(u8("rez5"), 10)});
    const int row = m.appendRow();
    // The first entry is unused because column 0 is a number and is set separately. The loop
    // therefore starts at 1.
    const char* values[] = {nullptr, " ALFA ", "ŞUBE ", "ab1i", " kntıi5 "};
    m.setValue(row, 0, 9);
    for (int col = 1; col < 5; ++col) m.setValue(row, col, u8(values[col]));
    // The hand-over gets no row number and reads the current row.
    m.setCurrent(row);
    customers::setProvisioningHandOver(m);
    EXPECT_EQ(g().ak_data.toString(), u8("AB1I"));
    EXPECT_EQ(g().AK_KONTROL.toString(), u8("KNTII5"));  // the code's i letters fold as the login folds them
    // The name and the `referans` text are trimmed and joined with one blank.
    EXPECT_EQ(g().ak_musteriad.toString(), u8("ALFA ŞUBE"));
    EXPECT_EQ(g().ak_musterino.toInt(), 9);
}

TEST_F(CustomersTest, SmsTotalsAndTable)
{
    // Supplier 2 and excluded 5 as the defaults; customer 3 an ordinary one.
    for (int i = 0; i < 5; ++i) addCustomer("KK", 3);
    add(2, 1, 1000, 500, "03/05/2021");
    add(3, 1, 60, 100, "03/05/2021");
    add(3, 1, 90, 700, "17/05/2021");
    add(5, 1, 10, 40, "17/05/2021");
    add(3, 1, 5, 10, "01/01/2020");
    add(3, 1, 5, 20, "12/12/2019");
    // This text is no date, so the row has no usable period but its 30 SMS still count.
    add(3, 1, 5, 30, "bozuk");
    add(3, 1, 5, 0, "01/06/2021");  // no SMS: not in the table

    const ResultSet moves = allMoves();
    const auto totals = customers::smsTotals(moves, 2);
    EXPECT_EQ(totals.bought, 500);
    // 100 + 700 + 40 + 10 + 20 + 30 = 900. All customers other than the supplier are counted.
    EXPECT_EQ(totals.sold, 900);  // the excluded customer counts here

    const ResultSet rows = customers::smsRows(moves);
    // Eight transactions were saved, and the one without SMS is left out.
    EXPECT_EQ(rows.count(), 7);
    // Column 1 holds the number of the period. The result is a row number, or -1 when no row has
    // that period.
    auto find = [](const ResultSet& t, qint64 n) {
        for (int p = 0; p < t.count(); ++p)
            if (t.number(t.rowAt(p), 1).wholePart() == n) return t.rowAt(p);
        return -1;
    };
    auto num = [](const ResultSet& t, int row, int col) { return t.number(row, col).wholePart(); };

    ResultSet day = customers::smsTable(rows, u8("gun"), 2, 5);
    EXPECT_EQ(g().ak_liste, u8("gun"));
    // Days count from 01/01/2020 as 0. For 03/05/2021 that is 366 days of 2020, 120 up to the end
    // of April and 2 more: 488. The 17th is 14 days later, 502.
    const int r488 = find(day, 488), r502 = find(day, 502), r0 = find(day, 0);
    ASSERT_GE(r488, 0);
    ASSERT_GE(r502, 0);
    ASSERT_GE(r0, 0);
    EXPECT_EQ(num(day, r488, 3), 500);   // bought
    EXPECT_EQ(num(day, r488, 4), 100);   // sold
    EXPECT_EQ(num(day, r502, 4), 700);   // the excluded customer left out
    EXPECT_EQ(num(day, r502, 5), -700);  // more sold than bought
    // 10 + 20 + 30 = 60.
    EXPECT_EQ(num(day, r0, 4), 60);      // 01/01/2020, 2019 and no date share period 0
    EXPECT_EQ(day.text(r0, 2), QString());  // the newest of them has no usable date
    // Column 0 numbers the rows in the order shown, beginning with 1.
    EXPECT_EQ(num(day, day.rowAt(0), 0), 1);

    ResultSet month = customers::smsTable(rows, u8("ay"), 2, 5);
    // A month's number is year * 100 + month, so May 2021 is 2021 * 100 + 5 = 202105. Unlike the
    // days, months before 2020 keep a period of their own.
    const int may = find(month, 202105), dec = find(month, 201912);
    ASSERT_GE(may, 0);
    ASSERT_GE(dec, 0);
    EXPECT_EQ(month.text(may, 2), u8("2021   5"));
    // 100 + 700 = 800, again without the 40 of the excluded customer.
    EXPECT_EQ(num(month, may, 4), 800);
    EXPECT_EQ(num(month, may, 6), 1000);
    // The sales amounts of the same rows: 60 + 90 = 150. The purchase of 1000 stands in column 6.
    EXPECT_EQ(num(month, may, 7), 150);
    // December 2019 has a sale but no purchase, and these two columns must then be 0.
    EXPECT_EQ(num(month, dec, 10), 0);
    EXPECT_EQ(num(month, dec, 11), 0);
    // Year 0 and month 0 ask for the rows without a usable date.
    EXPECT_EQ(customers::smsDetails(rows, u8("ay"), 0, 0).count(), 1);  // the row without a date
    EXPECT_EQ(customers::smsDetails(rows, u8("ay"), 2021, 5).count(), 4);  // the excluded one listed

    ResultSet all = customers::smsTable(rows, u8("tum"), 2, 5);
    ASSERT_EQ(all.count(), 1);
    EXPECT_EQ(all.text(all.rowAt(0), 2), u8("Tüm Liste"));
    // The 900 sold in all, less the 40 of the excluded customer.
    EXPECT_EQ(num(all, all.rowAt(0), 4), 860);
}

TEST_F(CustomersTest, OverviewSearch)
{
    const qint64 a = addCustomer("ALFA", 3);
    // Entries are added from oldest to newest, so in the overview this one ends up at position 2,
    // the last.
    add(a, 3, 0, 0, "01/06/2023", "yazıcı arızası");
    add(a, 4, 0, 0, "01/06/2023", "fatura kesildi");
    add(a, 4, 0, 0, "01/06/2023", "YAZICI değişti");
    ResultSet hhh = customers::overviewRows(allMoves());
    ASSERT_EQ(hhh.columnCount(), 13);
    EXPECT_EQ(hhh.field(u"aciklama").toString(), u8("YAZICI değişti"));  // newest first
    EXPECT_TRUE(customers::searchTransactions(hhh, u8("ya")).tooShort);
    // The newest row also contains the word, but the search starts after the current row and so
    // finds the oldest entry.
    EXPECT_EQ(customers::searchTransactions(hhh, u8("yazıcı")).position, 2);
    // A hyphen lets a search run across two columns, here the customer's name and the start of the
    // description.
    EXPECT_EQ(customers::searchTransactions(hhh, u8("alfa-fatura")).position, 1);
}

}  // namespace
