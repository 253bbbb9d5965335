// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/facturx/schema_check.h"

#include "tarvello/facturx/xml_document.h"
#include "tarvello/io/xml_schema.h"

#include <QStringList>

#include <stdexcept>

namespace tarvello::facturx {

namespace {

// Validates CII XML against the Factur-X schema built into the program and throws a German
// std::runtime_error with the first faults. check_schema parses the bytes, passes the document to
// io::schema_faults and takes a result of 0 as valid; a schema that cannot be loaded gets a text
// of its own.
constexpr const char *kSchemaUrl = "qrc:/quittora/facturx-xsd/Factur-X_1.07.3_EN16931.xsd";
constexpr int kReportedFaults = 3;

}  // namespace

bool schema_available() { return io::schema_built_in(kSchemaUrl); }

void check_schema(const QByteArray &xml) {
    // Stands outside the try block so that a parse error is not reported as a schema that failed
    // to load.
    XmlDoc doc = parse_xml(xml);
    io::SchemaFaults faults;
    try {
        faults = io::schema_faults(kSchemaUrl, doc.get(), kReportedFaults);
    } catch (const std::runtime_error &error) {
        throw std::runtime_error(
            QStringLiteral("Das Factur-X-Schema konnte nicht geladen werden.\n%1")
                .arg(QString::fromUtf8(error.what()))
                .toStdString());
    }
    if (faults.result == 0) {
        return;
    }
    QStringList lines;
    for (const io::SchemaFault &fault : faults.first) {
        lines << QStringLiteral("Zeile %1: %2").arg(fault.line).arg(fault.message);
    }
    // A result other than 0 without any recorded fault is reported by its number, so the message
    // is never empty.
    if (lines.isEmpty()) {
        lines << QStringLiteral("Die Prüfung wurde abgebrochen (Fehler %1).").arg(faults.result);
    }
    QString text = lines.join(QLatin1Char('\n'));
    // A count of 10 gives three lines and "7 weitere Fehler".
    if (faults.count > kReportedFaults) {
        text += QStringLiteral("\n… und %1 weitere Fehler").arg(faults.count - kReportedFaults);
    }
    throw std::runtime_error(
        QStringLiteral("Die CII-XML entspricht nicht dem Factur-X-Schema (EN 16931):\n%1")
            .arg(text)
            .toStdString());
}

}  // namespace tarvello::facturx
