// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace tarvello::testing {

// The string values of the nodes that an XPath expression selects in a CII
// document (prefixes rsm, ram, qdt, udt, xsi), or of an XMP packet (rdf, pdfaid,
// fx, dc, pdf, xmp, pdfaSchema, pdfaProperty, pdfaExtension) or a rules report (svrl).
QStringList xpath_values(const QByteArray &xml, const QString &expression);

}  // namespace tarvello::testing
