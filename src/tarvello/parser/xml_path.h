// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Small paths over the XML of an e-invoice, written with the usual prefixes of
// CII (rsm, ram, udt, qdt) and UBL (cac, cbc):
//   "ram:A/ram:B"                 the B children of the A children
//   "cac:InvoiceLine|cac:CreditNoteLine"   either name
//   "cbc:InvoicedQuantity/@unitCode"       an attribute, as the last step only
//   "ram:ID[@schemeID=VA]", "cac:X[cac:TaxScheme/cbc:ID!=VAT]"   a condition
//   on a step; "$BT-5" as its value stands for that term as read so far.

#include "tarvello/parser/einvoice.h"

#include <QByteArray>
#include <QList>
#include <QStringList>
#include <QStringView>

#include <libxml/tree.h>

#include <memory>
#include <vector>

namespace tarvello::parser {

// A path read once into its steps; a file of a thousand positions walks each
// path a thousand times.
class XmlPath {
public:
    explicit XmlPath(QStringView path);
    ~XmlPath();
    XmlPath(XmlPath &&) noexcept;

    QList<const xmlNode *> nodes(const xmlNode *from, const BusinessTerms &known = {}) const;

    // The trimmed texts the path leads to, in document order. A CII date
    // (YYYYMMDD in a DateTimeString or DateString) comes as YYYY-MM-DD.
    QStringList texts(const xmlNode *from, const BusinessTerms &known = {}) const;

private:
    struct Name {
        const char *ns;
        QByteArray local;
    };
    struct Condition;
    struct Step {
        std::vector<Name> names;
        std::unique_ptr<Condition> condition;
    };
    bool holds(const xmlNode *node, const Condition &condition, const BusinessTerms &known) const;

    std::vector<Step> steps_;
    QByteArray attribute_;  // the last step's attribute, or empty
};

// The path of the string literal `path`, read at its first use and kept.
const XmlPath &xml_path(const char *path);

// `local` as these paths write it ("ram:LineID"); a name outside the known
// namespaces stays bare.
QString prefixed_name(QStringView ns, QStringView local);

}  // namespace tarvello::parser
