// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/parser/einvoice.h"

#include <utility>

namespace tarvello::parser {

// Names business terms and profiles for the user, sorts an invoice into a profile class, and
// streams invoices to and from binary data. profile_name reads the guideline text,
// einvoice_profile builds on it, and profile_without_schema builds on both. The stream operators
// for findings are used by those for the whole invoice, and each reader must take its fields in
// exactly the order its writer puts them.
QDataStream &operator<<(QDataStream &out, const RuleFinding &finding) {
    return out << finding.rule << finding.message;
}

QDataStream &operator>>(QDataStream &in, RuleFinding &finding) {
    return in >> finding.rule >> finding.message;
}

QString term_name(int id) {
    // Undoes sub_term: 34001 divides into 34 with remainder 1 and gives "BT-34-1". This works as
    // long as whole terms stay below 1000.
    if (id >= 1000) {
        return QStringLiteral("BT-%1-%2").arg(id / 1000).arg(id % 1000);
    }
    return QStringLiteral("BT-") + QString::number(id);
}

QString profile_name(const QString &guideline) {
    const QString id = guideline.toCaseFolded();
    const std::pair<const char *, const char *> marks[] = {
        {"xrechnung", "XRechnung"}, {"extended", "EXTENDED"}, {"basicwl", "BASIC WL"},
        {"basic", "BASIC"},         {"minimum", "MINIMUM"},
    };
    // The first mark found decides, so "basicwl" must stand before "basic", which it contains.
    for (const auto &[mark, profile] : marks) {
        if (id.contains(QLatin1String(mark))) {
            return QString::fromLatin1(profile);
        }
    }
    // Tested last, because identifiers of other profiles can begin with the same prefix and then
    // name their own profile further on.
    return id.startsWith(QLatin1String("urn:cen.eu:en16931:2017")) ? QStringLiteral("EN 16931")
                                                                   : QString();
}

// Full is the fallback: BASIC, EN 16931, a missing BT-24 and an unknown one end there unless the
// identifier claims conformance.
EInvoiceProfile einvoice_profile(const EInvoice &invoice) {
    const QString name = profile_name(invoice.term(24));
    if (name == QLatin1String("MINIMUM")) {
        return EInvoiceProfile::Minimum;
    }
    if (name == QLatin1String("BASIC WL")) {
        return EInvoiceProfile::BasicWl;
    }
    // An XRechnung extension claims conformance too: it may add elements.
    return name == QLatin1String("EXTENDED") ||
                   invoice.term(24).toCaseFolded().contains(QLatin1String("#conformant#"))
               ? EInvoiceProfile::Extension
               : EInvoiceProfile::Full;
}

QString profile_without_schema(const EInvoice &invoice) {
    // A UBL invoice gives an empty name whatever its profile.
    if (invoice.syntax != EInvoice::Syntax::Cii) {
        return {};
    }
    switch (einvoice_profile(invoice)) {
        case EInvoiceProfile::Minimum:
            return QStringLiteral("MINIMUM");
        case EInvoiceProfile::BasicWl:
            return QStringLiteral("BASIC WL");
        case EInvoiceProfile::Extension:
            // An extension without a profile name of its own is shown by its quoted identifier.
            return profile_name(invoice.term(24)) == QLatin1String("EXTENDED")
                       ? QStringLiteral("EXTENDED")
                       : QStringLiteral("„") + invoice.term(24) + QStringLiteral("“");
        case EInvoiceProfile::Full:
            break;
    }
    return {};
}

QDataStream &operator<<(QDataStream &out, const EInvoice &invoice) {
    // The order here is the stored format. A field added or moved must change in operator>> too,
    // and data written before would no longer read correctly.
    return out << quint8(invoice.syntax) << invoice.attachment << invoice.terms
               << invoice.seller_address << invoice.buyer_address << invoice.lines << invoice.vat
               << invoice.allowances << invoice.charges << invoice.findings
               << invoice.deliver_to_address;
}

QDataStream &operator>>(QDataStream &in, EInvoice &invoice) {
    quint8 syntax = 0;
    in >> syntax >> invoice.attachment >> invoice.terms >> invoice.seller_address >>
        invoice.buyer_address >> invoice.lines >> invoice.vat >> invoice.allowances >>
        invoice.charges >> invoice.findings >> invoice.deliver_to_address;
    // The byte is mapped and not cast, so a value that is neither syntax becomes Cii instead of an
    // enum value no switch knows.
    invoice.syntax =
        syntax == quint8(EInvoice::Syntax::Ubl) ? EInvoice::Syntax::Ubl : EInvoice::Syntax::Cii;
    return in;
}

}  // namespace tarvello::parser
