// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/parser/einvoice.h"

namespace tarvello::parser {

QDataStream &operator<<(QDataStream &out, const RuleFinding &finding) {
    return out << finding.rule << finding.message;
}

QDataStream &operator>>(QDataStream &in, RuleFinding &finding) {
    return in >> finding.rule >> finding.message;
}

QString term_name(int id) { return QStringLiteral("BT-") + QString::number(id); }

EInvoiceProfile einvoice_profile(const EInvoice &invoice) {
    const QString guideline = invoice.term(24).toCaseFolded();
    if (guideline.contains(QLatin1String("minimum"))) {
        return EInvoiceProfile::Minimum;
    }
    if (guideline.contains(QLatin1String("basicwl"))) {
        return EInvoiceProfile::BasicWl;
    }
    return guideline.contains(QLatin1String("extended")) ||
                   guideline.contains(QLatin1String("#conformant#"))
               ? EInvoiceProfile::Extension
               : EInvoiceProfile::Full;
}

QString profile_without_schema(const EInvoice &invoice) {
    if (invoice.syntax != EInvoice::Syntax::Cii) {
        return {};
    }
    switch (einvoice_profile(invoice)) {
        case EInvoiceProfile::Minimum:
            return QStringLiteral("MINIMUM");
        case EInvoiceProfile::BasicWl:
            return QStringLiteral("BASIC WL");
        case EInvoiceProfile::Extension:
            return invoice.term(24).toCaseFolded().contains(QLatin1String("extended"))
                       ? QStringLiteral("EXTENDED")
                       : QStringLiteral("„") + invoice.term(24) + QStringLiteral("“");
        case EInvoiceProfile::Full:
            break;
    }
    return {};
}

QDataStream &operator<<(QDataStream &out, const EInvoice &invoice) {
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
    invoice.syntax =
        syntax == quint8(EInvoice::Syntax::Ubl) ? EInvoice::Syntax::Ubl : EInvoice::Syntax::Cii;
    return in;
}

}  // namespace tarvello::parser
