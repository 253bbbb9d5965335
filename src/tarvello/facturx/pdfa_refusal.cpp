// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/facturx/pdfa_refusal.h"
#include "tarvello/io/shown_path.h"

#include <QDir>

namespace tarvello::facturx {

// Builds the whole German sentence for the base class. Path and reason go in through one arg call,
// so a "%2" within a file name is not filled in.
PdfaRefusal::PdfaRefusal(const QString &source_pdf, const QString &reason)
    : std::runtime_error(QStringLiteral("Die PDF-Datei „%1“ kann nicht in PDF/A-3 umgewandelt "
                                        "werden: %2")
                             .arg(io::shown_path(source_pdf), reason)
                             .toStdString()) {}

}  // namespace tarvello::facturx
