// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A received e-invoice as its XML states it: the EN 16931 business terms by
// their number (BT-1 is 1), each the XML's own text, trimmed, with dates as
// YYYY-MM-DD. Terms the XML leaves out are absent.

#include <QByteArray>
#include <QDataStream>
#include <QList>
#include <QMap>
#include <QString>

namespace tarvello::parser {

using BusinessTerms = QMap<int, QString>;

// One broken rule of a received e-invoice: an EN 16931 business rule or the
// XML schema of its syntax.
struct RuleFinding {
    QString rule;     // "BR-CO-10"
    QString message;  // German, with the rule's id in front

    bool operator==(const RuleFinding &other) const {
        return rule == other.rule && message == other.message;
    }
};

struct EInvoice {
    enum class Syntax : quint8 { Cii, Ubl };
    Syntax syntax = Syntax::Cii;
    QString attachment;  // the PDF attachment it came from, empty for an XML file
    BusinessTerms terms;
    BusinessTerms seller_address;      // BG-5
    BusinessTerms buyer_address;       // BG-8
    QList<BusinessTerms> lines;        // BG-25, with the line's allowances and charges (BG-27,
                                       // BG-28), several joined by line feeds
    QList<BusinessTerms> vat;          // BG-23
    QList<BusinessTerms> allowances;   // BG-20
    QList<BusinessTerms> charges;      // BG-21
    QList<RuleFinding> findings;       // filled by the reader, in rule order
    BusinessTerms deliver_to_address;  // BG-15

    QString term(int id) const { return terms.value(id); }
};

// A term's part, such as the scheme of an electronic address (BT-34-1), keyed
// apart from every whole term.
constexpr int sub_term(int term, int part) { return term * 1000 + part; }

// "BT-12", "BT-34-1".
QString term_name(int id);

// The name of the profile a guideline identifier (BT-24) names, for the user:
// "MINIMUM", "BASIC WL", "BASIC", "EN 16931", "EXTENDED" or "XRechnung"; empty
// when it names none of them.
QString profile_name(const QString &guideline);

// The profile an invoice's BT-24 names: MINIMUM and BASIC WL carry no positions; an extension
// (EXTENDED, or any identifier that claims conformance rather than compliance) may add elements to
// EN 16931.
enum class EInvoiceProfile { Minimum, BasicWl, Full, Extension };
EInvoiceProfile einvoice_profile(const EInvoice &invoice);

// The profile of a CII invoice that the built-in EN 16931 schema does not fit,
// named for the user ("MINIMUM", "EXTENDED", "„urn:…“"); empty where it fits.
QString profile_without_schema(const EInvoice &invoice);

QDataStream &operator<<(QDataStream &out, const EInvoice &invoice);
QDataStream &operator>>(QDataStream &in, EInvoice &invoice);

}  // namespace tarvello::parser
