// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/zugferd_export/zugferd_pdf.h"

#include "tarvello/facturx/cii_writer.h"
#include "tarvello/facturx/pdf_embed.h"
#include "tarvello/facturx/schema_check.h"

#include <QDir>
#include <QFileInfo>

#include <stdexcept>

namespace tarvello::zugferd_export {

void write_zugferd_pdf(const facturx::DataMap &map, const QString &source_pdf,
                       const QString &target_pdf) {
    const QByteArray xml =
        _ensure_cii_header_delivery(facturx::generate_xml(map), map.date(QStringLiteral("BT-72")));
    facturx::check_schema(xml);
    const QString folder = QFileInfo(target_pdf).absolutePath();
    if (!QDir().mkpath(folder)) {
        throw std::runtime_error(QStringLiteral("Der Ordner „%1“ kann nicht angelegt werden.")
                                     .arg(QDir::toNativeSeparators(folder))
                                     .toStdString());
    }
    facturx::embed_in_pdf(source_pdf, xml, target_pdf);
}

}  // namespace tarvello::zugferd_export
