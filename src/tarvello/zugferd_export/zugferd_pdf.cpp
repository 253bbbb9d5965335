// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/zugferd_export/zugferd_pdf.h"

#include "tarvello/facturx/cii_writer.h"
#include "tarvello/facturx/pdf_embed.h"
#include "tarvello/facturx/schema_check.h"
#include "tarvello/io/shown_path.h"
#include "tarvello/zugferd_export/preflight.h"
#include "tarvello/zugferd_export/xrechnung.h"

#include <QDir>
#include <QFileInfo>

#include <stdexcept>

namespace tarvello::zugferd_export {

void create_zugferd_pdf(const InvoiceFields &invoice, const QString &source_pdf,
                        const QString &target_pdf) {
    // The generator is part of the program; only its built-in schema can be missing.
    if (!facturx::schema_available()) {
        throw std::runtime_error(
            "Die ZUGFeRD-Komponente ist nicht installiert. Bitte das Programm mit den "
            "aktualisierten requirements neu installieren.");
    }
    facturx::DataMap map = validate_zugferd_data(invoice);
    // The contact terms are optional here: add_contact_terms skips what is missing or unfit, and
    // BT-24 is left as validate_zugferd_data set it.
    add_contact_terms(map, invoice);
    write_zugferd_pdf(map, source_pdf, target_pdf);
}

// Both the PDF and the XRechnung take their XML from here, so a change affects both outputs.
QByteArray checked_cii_xml(const facturx::DataMap &map) {
    QByteArray xml = facturx::generate_xml(map);
    // A service period (BG-14) stands in for the delivery date; there is none to repair then.
    if (map.contains(QStringLiteral("BT-72"))) {
        xml = _ensure_cii_header_delivery(xml, map.date(QStringLiteral("BT-72")));
    }
    // Comes after the delivery date is put in, so the schema judges exactly the bytes that are
    // returned.
    facturx::check_schema(xml);
    return xml;
}

void _make_target_folder(const QString &target) {
    // A bare file name resolves to the current directory. mkpath also succeeds when the folder is
    // already there, so only a real failure throws.
    const QString folder = QFileInfo(target).absolutePath();
    if (!QDir().mkpath(folder)) {
        throw std::runtime_error(QStringLiteral("Der Ordner „%1“ kann nicht angelegt werden.")
                                     .arg(io::shown_path(folder))
                                     .toStdString());
    }
}

void write_zugferd_pdf(const facturx::DataMap &map, const QString &source_pdf,
                       const QString &target_pdf) {
    // The XML is made and checked before the folder is created, so an invoice that fails leaves no
    // empty folder.
    const QByteArray xml = checked_cii_xml(map);
    _make_target_folder(target_pdf);
    facturx::embed_in_pdf(source_pdf, xml, target_pdf);
}

}  // namespace tarvello::zugferd_export
