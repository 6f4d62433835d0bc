/*
 * Supplies the functions that report texts call by name to print scores, answers, topics and list
 * cells. Arguments arrive as loose variants, are reduced to a number, digit or text, and are
 * checked before the current report row, the globals in g() or the topic cursors are read; a value
 * out of range mostly prints as empty or one blank. kriteryaz and listedekino instead run a text
 * as an expression, through one cached engine. karnekonuyaz moves the cursor gecici2 on, so
 * karnekonuyaz_ has to be called before it to name the same topic.
 */
#include "exams/report_functions.h"

#include "core/globals.h"
#include "exams/scoring.h"
#include "exams/topic_cursors.h"
#include "platform/report/expression.h"
#include "platform/report/functions.h"
#include "platform/table/decimal.h"
#include "platform/table/resultset.h"
#include "platform/text/formats.h"

#include <QCoreApplication>
#include <QHash>
#include <QJSValue>
#include <memory>
#include <algorithm>
#include <optional>
#include <stdexcept>

using core::g;
using platform::Decimal;
using platform::rightAligned;

namespace sinav {

namespace {

// The limit keeps test numbers within the tables of g(). A maxtest that is no number gives 0, and
// then each test number is refused.
int maxTests() { return std::clamp(g().maxtest.toInt(), 0, 12); }
int maxPoints() { return std::clamp(g().maxpuan.toInt(), 0, 9); }

bool isNumber(const QVariant& v)
{
    switch (v.metaType().id()) {
    case QMetaType::Double: case QMetaType::Int: case QMetaType::LongLong: case QMetaType::Float: case QMetaType::UInt:
    case QMetaType::ULongLong: return true;
    default: return false;
    }
}

// A whole number given as a number or as a text of digits.
std::optional<qint64> wholeOf(const QVariant& v)
{
    // Numbers are rounded, so 2.0 gives 2. A text must be a plain whole number once trimmed: " 3 "
    // gives 3, while "2.0" gives no value.
    if (isNumber(v)) return Decimal::fromVariant(v).rounded(0).wholePart();
    if (v.metaType().id() == QMetaType::QString) {
        bool ok = false;
        const qint64 n = v.toString().trimmed().toLongLong(&ok);
        if (ok) return n;
    }
    return std::nullopt;
}

// A one-digit text.
int digitOf(const QVariant& v)
{
    // Accepts text only: "1" gives 1, but the number 1 gives -1, as do longer texts.
    if (v.metaType().id() != QMetaType::QString) return -1;
    const QString s = v.toString();
    return s.size() == 1 && s[0] >= u'0' && s[0] <= u'9' ? int(s[0].unicode() - u'0') : -1;
}

QString textOf(const QVariant& v) { return v.metaType().id() == QMetaType::QString ? v.toString() : QString(); }

// An invalid or null value counts as zero, so sums and nets need no check of their own.
Decimal fieldNumber(const QString& column)
{
    const QVariant v = platform::report::currentField(column);
    return v.isValid() && !v.isNull() ? Decimal::fromVariant(v) : Decimal();
}

int fieldInt(const QString& column) { return int(fieldNumber(column).rounded(0).wholePart()); }

QString fieldText(const QString& column)
{
    const QVariant v = platform::report::currentField(column);
    return v.isValid() && !v.isNull() ? v.toString() : QString();
}

bool hasField(const QString& column)
{
    const platform::ResultSet* src = platform::report::currentSource();
    return src && src->hasColumn(column);
}

QString n(int v) { return QString::number(v); }

// The two digits are joined into the column name: p 2 and grp 0 read puan20.
QString points(int p, int grp) { return rightAligned(fieldNumber(QStringLiteral("puan%1%2").arg(p).arg(grp)), 8, 3); }
QString ranks(int p, int grp) { return rightAligned(fieldNumber(QStringLiteral("sira%1%2").arg(p).arg(grp)).rounded(0).wholePart(), 10); }

// Net in hundredths as a Decimal.
Decimal net(int correct, int wrong) { return Decimal::fromRaw(net100(correct, wrong, g()._dogyan) * 100); }

// Adds up over the tests in force. With maxtest 2, kind "d" is testd10 + testd20, and kind "n"
// adds the stored nets instead of working them out again. An unknown kind gives an empty text.
QString totals(QStringView kind)
{
    const int m = maxTests();
    const auto& G = g();
    if (kind == u"a") return QStringLiteral("TOPLAM");
    if (kind == u"s") {
        qint64 s = 0;
        for (int t = 1; t <= m; ++t) s += G.r_ssgercek[size_t(t)][6];
        return rightAligned(Decimal::fromInt(s), 6, 2);
    }
    if (kind == u"d" || kind == u"y") {
        qint64 s = 0;
        for (int t = 1; t <= m; ++t) s += fieldInt(QStringLiteral("test") + kind.toString() + n(t) + u'0');
        return rightAligned(s, 3);
    }
    if (kind == u"n") {
        Decimal s;
        for (int t = 1; t <= m; ++t) s += fieldNumber(QStringLiteral("testnet") + n(t));
        return rightAligned(s, 6, 2);
    }
    return {};
}

QChar lower(QChar c) { return c == u'I' ? QChar(u'ı') : c == u'İ' ? QChar(u'i') : c.toLower(); }
QChar upper(QChar c) { return c == u'i' ? QChar(u'İ') : c == u'ı' ? QChar(u'I') : c.toUpper(); }
bool sameLetter(QChar a, QChar b) { return upper(a) == upper(b); }

// One engine for the rows of one result set, its compiled texts kept: a comparison list
// calls these for every cell. A text that calls them again inside itself gets an engine of
// its own.
struct Evaluator {
    std::unique_ptr<platform::report::ExpressionEngine> engine;
    // Borrowed and used to notice a change of source; the evaluator does not own the set.
    const platform::ResultSet* source = nullptr;
    QList<platform::ColumnDef> columns;  // the source's shape when the texts were compiled
    // Expression text to the id its engine gave it. The ids mean nothing to another engine, so the
    // map is emptied whenever the engine is replaced.
    QHash<QString, int> compiled;
    // Above 0 while the cached engine is running a text.
    int depth = 0;
};

// Sets the row, then takes the result out as a plain variant. A failed evaluation leaves as
// std::runtime_error with the engine's message.
QVariant evaluateWith(platform::report::ExpressionEngine& e, int id, int row)
{
    e.setRow(row);
    QVariant out;
    QString error;
    if (!e.evaluate(id, [&](const QJSValue& v) { out = v.toVariant(); }, &error)) throw std::runtime_error(error.toStdString());
    return out;
}

Evaluator& evaluator()
{
    static Evaluator e;
    // Runs once, at the first call. The routine it hands to Qt calls evaluator() only when the
    // application ends, by which time `e` exists.
    static const bool released = [] {
        // The engine goes with the application, not after it.
        qAddPostRoutine([] {
            evaluator().engine.reset();
            evaluator().source = nullptr;
        });
        return true;
    }();
    (void)released;
    return e;
}

// Returns the value of `text` on the current report row, or on row -1 when there is no source.
// Errors in compiling or evaluating are thrown.
QVariant evaluate(const QString& text)
{
    Evaluator& cached = evaluator();
    const platform::ResultSet* src = platform::report::currentSource();
    const int row = src ? platform::report::currentRow() : -1;
    QString error;
    // A text that calls listedekino inside itself arrives here while the cached engine is busy.
    // Using that engine again could change its row or replace it in mid-run, so the inner text
    // gets a short-lived one.
    if (cached.depth > 0) {
        platform::report::ExpressionEngine e;
        e.setSource(src, QString());
        const int id = e.compile(text, &error);
        if (id < 0) throw std::runtime_error(error.toStdString());
        return evaluateWith(e, id, row);
    }
    // The columns are compared too, because the same set can be given other columns while its
    // address stays the same, and the compiled texts would no longer fit.
    if (!cached.engine || cached.source != src || (src && cached.columns != src->columns())) {
        cached.engine = std::make_unique<platform::report::ExpressionEngine>();
        cached.engine->setSource(src, QString());
        cached.source = src;
        cached.columns = src ? src->columns() : QList<platform::ColumnDef>();
        cached.compiled.clear();
    }
    auto it = cached.compiled.find(text);
    if (it == cached.compiled.end()) {
        const int id = cached.engine->compile(text, &error);
        // A text that fails to compile is not kept, so its next use compiles it again and reports
        // the error again.
        if (id < 0) throw std::runtime_error(error.toStdString());
        it = cached.compiled.insert(text, id);
    }
    ++cached.depth;
    try {
        QVariant v = evaluateWith(*cached.engine, it.value(), row);
        --cached.depth;
        return v;
    } catch (...) {
        // The count has to come down on failure too, or later calls would be taken for nested ones
        // and lose the cache.
        --cached.depth;
        throw;
    }
}

}  // namespace

// gelen3 picks the kind: 2 points, 3 ranks, 1 a figure of one test. ("2", "0", 2) reads puan20 and
// (3, "d", 1) reads testd30. An argument that is no number equals none of these and falls through
// to the empty text.
QString KARNE18(const QVariant& gelen1, const QVariant& gelen2, const QVariant& gelen3)
{
    const std::optional<qint64> kind = wholeOf(gelen3);
    const QString g2 = textOf(gelen2);
    const int p = digitOf(gelen1), grp = digitOf(gelen2);
    if (kind == 2 && p >= 1 && p <= maxPoints() && grp >= 0 && grp <= 4) return points(p, grp);
    if (kind == 3 && p >= 1 && p <= maxPoints() && grp >= 0 && grp <= 3) return ranks(p, grp);
    const std::optional<qint64> t = wholeOf(gelen1);
    // Test 0 means the totals, whatever the kind says.
    if (t == 0 && (g2 == u"a" || g2 == u"s" || g2 == u"d" || g2 == u"y" || g2 == u"n")) return totals(g2);
    if (kind == 1 && t && *t >= 1 && *t <= maxTests()) {
        const int test = int(*t);
        if (g2 == u"s") return u'(' + rightAligned(g().r_ssgercek[size_t(test)][6], 3) + QStringLiteral(" soru)");
        if (g2 == u"d" || g2 == u"y") return rightAligned(fieldInt(QStringLiteral("test") + g2 + n(test) + u'0'), 3);
        if (g2 == u"n") return rightAligned(fieldNumber(QStringLiteral("testnet") + n(test)), 6, 2);
        if (g2 == u"a") return g().r_dersler[size_t(test)][6].trimmed();
    }
    return {};
}

// The code is a letter and two digits. "p21" reads puan21, "s21" reads sira21, and "d32" reads
// testd32.
QString KARNE20(const QVariant& gelen)
{
    const QString code = textOf(gelen);
    if (code.size() != 3) return {};
    const QChar c = code[0];
    const int x = code[1].isDigit() ? int(code[1].unicode() - u'0') : -1;
    const int y = code[2].isDigit() ? int(code[2].unicode() - u'0') : -1;
    const auto& G = g();
    if (c == u'p' && x >= 1 && x <= maxPoints() && y >= 0 && y <= 5) return points(x, y);
    if (c == u's' && x >= 1 && x <= maxPoints() && y >= 0 && y <= 5) return ranks(x, y);
    // Only the third character counts for totals, so the middle one may be anything.
    if (c == u't') return totals(QStringView(code).mid(2, 1));
    if (x < 1 || x > 9 || x > maxTests()) return {};
    const auto& real = G.r_ssgercek[size_t(x)];
    // As last digit, 0 and 6 both stand for the whole test and 1 to 4 for its parts; 5 gives
    // nothing.
    const bool whole = y == 0 || y == 6;
    const bool sub = y >= 1 && y <= 4;
    if (!whole && !sub) return {};
    // A test or part without questions prints as empty, not as a zero.
    if ((whole ? real[6] : real[size_t(y)]) < 1) return {};
    if (c == u'j') return rightAligned(whole ? real[6] : real[size_t(y)], 3);
    if ((c == u'd' || c == u'y') && y != 6)
        return rightAligned(fieldInt(QStringLiteral("test") + c + n(x) + n(y)), 3);
    if (c == u'a' && y != 0) return G.r_dersler[size_t(x)][size_t(y)].trimmed();
    // The whole test has its net stored in testnet. A part has none, so "n32" is worked out from
    // testd32 and testy32.
    if (c == u'n' && y == 0) return rightAligned(fieldNumber(QStringLiteral("testnet") + n(x)), 6, 2);
    if (c == u'n' && sub)
        return rightAligned(net(fieldInt(QStringLiteral("testd") + n(x) + n(y)), fieldInt(QStringLiteral("testy") + n(x) + n(y))), 6, 2);
    return {};
}

// The two digits are appended as they are: "32" takes testd32 and testy32. Both columns must
// exist, otherwise the missing counts would read as zero and print a net of 0.
QString netyaz(const QVariant& gelen)
{
    const QString code = textOf(gelen);
    if (code.size() != 2 || !code[0].isDigit() || !code[1].isDigit()) return {};
    const QString d = QStringLiteral("testd") + code, y = QStringLiteral("testy") + code;
    if (!hasField(d) || !hasField(y)) return {};
    return rightAligned(net(fieldInt(d), fieldInt(y)), 5, 2);
}

// Gives the key of the student's booklet, or with kim 1 the student's answers marked against it:
// right ones in capitals, others in small letters. Key "AB.D" with answers "ACED" gives "Ac.D".
QString karnecevap(const QVariant& yer, const QVariant& kim)
{
    const std::optional<qint64> t = wholeOf(yer);
    if (!t || *t < 1 || *t > maxTests()) return {};
    const QString ca = fieldText(QStringLiteral("ca")).trimmed().toUpper();
    // An empty or unknown booklet letter is taken as A.
    const size_t b = ca == u"B" ? 1 : ca == u"C" ? 2 : ca == u"D" ? 3 : 0;
    QString key;
    // A slot without a key adds a blank, so that later letters stay level with their answers.
    for (const auto& slot : g().dizina)
        if (slot.test == *t) key += slot.key[b].isEmpty() ? QChar(u' ') : slot.key[b][0];
    if (wholeOf(kim) != 1) return key;
    const QString answers = fieldText(QStringLiteral("testcev") + n(int(*t)));
    static const QString lettered = QStringLiteral("ABCDE.abcde");
    QString out;
    for (int i = 0; i < key.size(); ++i) {
        const QChar k = key[i];
        if (k == u'.') {
            out += u'.';
            continue;
        }
        // The key sets the length: missing answers count as blanks and answers beyond the key are
        // left out.
        const QChar a = i < answers.size() ? answers[i] : QChar(u' ');
        out += lettered.contains(k) && sameLetter(a, k) ? upper(a) : lower(a);
    }
    return out;
}

// soruno counts from 1 and pders from 0, so pders 0 is test 1 while question 1 is row 0 of gecici.
// Question 7 answered C with key B prints " 7 c-B" and then the topic.
QString PKONU2(const QVariant& soruno, const QVariant& pders)
{
    const qint64 q = wholeOf(soruno).value_or(0), d = wholeOf(pders).value_or(0);
    const platform::ResultSet& gecici = platform::cursor(QStringLiteral("gecici"));
    if (d < 0 || d >= maxTests() || q < 1 || gecici.rowCount() < q) return QStringLiteral(" ");
    const QString t = n(int(d) + 1);
    const QString answers = fieldText(QStringLiteral("testcev") + t);
    const QChar answer = q <= answers.size() ? upper(answers[q - 1]) : QChar(u' ');
    const QString ca = fieldText(QStringLiteral("ca")).trimmed().toUpper();
    QString b = QStringLiteral("a");
    // Exam type 1 has four booklets, the other types A and B. The letter and test number make the
    // column names, such as b2anh and b2konu.
    if (g().ak_sinav.toInt() == 1) {
        if (ca == u"B" || ca == u"C" || ca == u"D") b = ca.toLower();
    } else if (ca == u"B") {
        b = QStringLiteral("b");
    }
    const int row = int(q) - 1;
    const int kc = gecici.columnIndex(b + t + QStringLiteral("anh")), tc = gecici.columnIndex(b + t + QStringLiteral("konu"));
    const QString kText = kc >= 0 && !gecici.isNull(row, kc) ? gecici.text(row, kc) : QString();
    const QChar k = kText.isEmpty() ? QChar(u' ') : kText[0];
    const QString topic = tc >= 0 && !gecici.isNull(row, tc) ? platform::rtrim(gecici.text(row, tc)) : QString();
    static const QString marked = QStringLiteral("ABCDE.");
    QChar shown = answer, mark = u' ';
    // A mark needs a key of A to E or a dot. A blank or unreadable answer gets neither sign, so it
    // is not shown as wrong.
    if (marked.contains(k)) {
        if (answer == k) mark = u'+';
        else if (marked.contains(answer)) {
            mark = u'-';
            shown = lower(answer);
        }
    }
    const QString line = rightAligned(q, 2).right(2) + u' ' + shown + mark + k + u' ' + topic;
    return line.left(130);
}

// Prints the counts of the current topic and moves to the next, so a report calls it once per
// line. 3 right, 1 wrong and 1 empty give 300 / 5 = 60.00; with no questions the rate is 0.
QString karnekonuyaz()
{
    platform::ResultSet& t = platform::cursor(QStringLiteral("gecici2"));
    if (!t.hasCurrent()) return QStringLiteral(" ");
    const int row = t.current();
    auto num = [&](const char16_t* c) {
        const int i = t.columnIndex(c);
        return i >= 0 && !t.isNull(row, i) ? t.number(row, i).rounded(0).wholePart() : 0;
    };
    const qint64 dogru = num(u"dogru"), yanlis = num(u"yanlis"), bos = num(u"bos");
    const qint64 sum = dogru + yanlis + bos;
    const Decimal rate = sum < 1 ? Decimal() : Decimal::fromInt(dogru * 100) / Decimal::fromInt(sum);
    const QString out = rightAligned(dogru, 3) + u' ' + rightAligned(yanlis, 3) + u' ' + rightAligned(bos, 3) +
                        QStringLiteral("  %") + rightAligned(rate, 6, 2);
    // With no current row left, further lines print a blank and do not repeat the last topic.
    if (!t.goNext()) t.setCurrent(t.rowCount());  // past the last topic
    return out;
}

// Leaves the cursor where it is.
QString karnekonuyaz_()
{
    const platform::ResultSet& t = platform::cursor(QStringLiteral("gecici2"));
    if (!t.hasCurrent()) return QStringLiteral(" ");
    return platform::rtrim(t.field(u"wtest").toString()) + u' ' + platform::rtrim(t.field(u"konu").toString());
}

// gelen counts from 1 and must lie within both sectoplam and the list in gecici. The entry there
// is either a column name or an expression.
QVariant kriteryaz(const QVariant& gelen)
{
    const qint64 i = wholeOf(gelen).value_or(0);
    if (i < 1 || i > g().sectoplam) return QString();
    const QVariantList names = g().gecici.toList();
    if (i > names.size()) return QString();
    const QString text = names[int(i) - 1].toString();
    if (text.trimmed().isEmpty()) return QString();
    // A column of the printed rows prints with its own decimals (points 3, nets 2), not as
    // the shortest text of its value (425 / 387.5 / 284.375 in one column).
    const platform::ResultSet* src = platform::report::currentSource();
    const int row = src ? platform::report::currentRow() : -1;
    const int c = src ? src->columnIndex(text.trimmed()) : -1;
    // Null cells, columns without decimals and real expressions miss this test and go through the
    // engine.
    if (c >= 0 && row >= 0 && row < src->rowCount() && src->column(c).type == platform::ColumnType::Numeric &&
        src->column(c).scale > 0 && !src->isNull(row, c))
        return src->number(row, c).toString(src->column(c).scale);
    return evaluate(text);
}

// Text that does not compile or evaluate throws, so the caller has to be ready for
// std::runtime_error.
QVariant listedekino(const QVariant& neno) { return evaluate(neno.toString()); }

void registerReportFunctions()
{
    using platform::report::registerFunction;
    using A = const QVariantList&;
    // A missing argument becomes an invalid variant, which reads as no number and no text;
    // karnecevap without its second argument thus gives the key.
    auto arg = [](A a, int i) { return i < a.size() ? a[i] : QVariant(); };
    registerFunction(QStringLiteral("KARNE18"), [arg](A a) -> QVariant { return KARNE18(arg(a, 0), arg(a, 1), arg(a, 2)); });
    registerFunction(QStringLiteral("KARNE20"), [arg](A a) -> QVariant { return KARNE20(arg(a, 0)); });
    registerFunction(QStringLiteral("netyaz"), [arg](A a) -> QVariant { return netyaz(arg(a, 0)); });
    registerFunction(QStringLiteral("karnecevap"), [arg](A a) -> QVariant { return karnecevap(arg(a, 0), arg(a, 1)); });
    registerFunction(QStringLiteral("PKONU2"), [arg](A a) -> QVariant { return PKONU2(arg(a, 0), arg(a, 1)); });
    registerFunction(QStringLiteral("karnekonuyaz"), [](A) -> QVariant { return karnekonuyaz(); });
    registerFunction(QStringLiteral("karnekonuyaz_"), [](A) -> QVariant { return karnekonuyaz_(); });
    registerFunction(QStringLiteral("kriteryaz"), [arg](A a) { return kriteryaz(arg(a, 0)); });
    registerFunction(QStringLiteral("listedekino"), [arg](A a) { return listedekino(arg(a, 0)); });
    registerFunction(QStringLiteral("karnekonu2"), [](A) -> QVariant { return karnekonu2(); });
}

namespace {
// Initialising this constant does the registering, so the names are known without a call from
// elsewhere.
[[maybe_unused]] const bool registered = (registerReportFunctions(), true);
}

}  // namespace sinav
