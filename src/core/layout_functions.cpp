/*
 * Makes the opf routines callable by name from report layouts. registerLayoutFunctions wraps each
 * one in a small function that takes the layout's argument list, converts the values to what the
 * routine expects and hands back its result. Some need more than arguments: etutgrup and resimbul
 * also use the report's current row, and degisken reads the shared globals. The constant at the
 * end runs the registration while static objects are being set up.
 */
#include "core/layout_functions.h"

#include "core/globals.h"
#include "core/text_routines.h"
#include "platform/report/functions.h"

#include <cmath>

namespace core {

namespace {

// A layout may pass fewer arguments than a routine takes; the missing one becomes an invalid
// QVariant instead of a read past the end.
QVariant arg(const QVariantList& args, int i) { return i < args.size() ? args[i] : QVariant(); }

// A whole number as a layout hands it over (a double), rounded as a number text would be.
qint64 whole(const QVariant& v) { return platform::Decimal::fromVariant(v).rounded(0).wholePart(); }

// Numbers of more than twelve whole digits have no words; caught before any conversion,
// which could not hold them.
bool beyondTwelveDigits(const QVariant& v)
{
    bool ok = false;
    const double d = v.toDouble(&ok);
    // Written as "not below" so that NaN, which fails the comparison, counts as beyond too. Text
    // that is no number gives false and goes on to the conversion.
    return ok && !(std::abs(d) < 1e12);
}

}  // namespace

void registerLayoutFunctions()
{
    using platform::report::registerFunction;
    using A = const QVariantList&;
    registerFunction(QStringLiteral("TELNOYAP"), [](A a) -> QVariant { return opf::TELNOYAP(arg(a, 0)); });
    registerFunction(QStringLiteral("turkceharf"), [](A a) -> QVariant { return opf::turkceharf(arg(a, 0).toString()); });
    registerFunction(QStringLiteral("sayilar"), [](A a) -> QVariant {
        return beyondTwelveDigits(arg(a, 0)) ? QString() : opf::sayilar(whole(arg(a, 0)));
    });
    registerFunction(QStringLiteral("HESS"),
                     [](A a) -> QVariant { return opf::HESS(arg(a, 0).toString(), int(whole(arg(a, 1)))); });
    registerFunction(QStringLiteral("TURKCE"),
                     [](A a) -> QVariant {
                         return beyondTwelveDigits(arg(a, 0)) ? QString()
                                                              : opf::TURKCE(platform::Decimal::fromVariant(arg(a, 0)));
                     });
    registerFunction(QStringLiteral("tarihformat"), [](A a) -> QVariant { return opf::tarihformat(arg(a, 0)); });
    registerFunction(QStringLiteral("ex_alan_donustur"),
                     [](A a) { return opf::ex_alan_donustur(arg(a, 0), arg(a, 1).toString()); });
    registerFunction(QStringLiteral("kutudeger"), [](A) -> QVariant { return opf::kutudeger(); });
    registerFunction(QStringLiteral("etutgrup"), [](A) -> QVariant {
        const platform::ResultSet* rows = platform::report::currentSource();
        return rows ? opf::etutgrup(*rows, platform::report::currentRow()) : QString();
    });
    // One of the six attendance counts, 1..6; 0 outside.
    registerFunction(QStringLiteral("degisken"), [](A a) -> QVariant {
        const qint64 n = whole(arg(a, 0));
        // The second test keeps n inside the list whatever its length.
        if (n < 1 || n >= g().degisken.size()) return 0;
        const QVariant v = g().degisken[int(n)];
        return v.isValid() ? v : QVariant(0);
    });
    registerFunction(QStringLiteral("resimbul"), [](A a) {
        return opf::resimbul(int(whole(arg(a, 0))), platform::report::currentField(u"rec_no"));
    });
}

namespace {
// The comma expression makes the call and then yields true, which gives the constant its value.
[[maybe_unused]] const bool registered = (registerLayoutFunctions(), true);
}

}  // namespace core
