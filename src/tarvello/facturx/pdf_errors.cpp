// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/facturx/pdf_errors.h"

#include <qpdf/QPDFExc.hh>
#include <qpdf/QPDFSystemError.hh>

#include <cerrno>

namespace tarvello::facturx {

namespace {

QString meaning(qpdf_error_code_e code) {
    switch (code) {
        case qpdf_e_password:
            return QStringLiteral("die Datei ist mit einem Kennwort geschützt");
        case qpdf_e_damaged_pdf:
            return QStringLiteral("die Datei ist beschädigt");
        case qpdf_e_pages:
            return QStringLiteral("die Seitenordnung der Datei ist fehlerhaft");
        case qpdf_e_object:
            return QStringLiteral("ein Bestandteil der Datei ist fehlerhaft");
        case qpdf_e_unsupported:
            return QStringLiteral("die Datei nutzt eine nicht unterstützte Funktion");
        case qpdf_e_system:
            return QStringLiteral("die Datei konnte nicht gelesen werden");
        default:
            return QStringLiteral("die Datei konnte nicht verarbeitet werden");
    }
}

// qpdf's failures to open or read a file, by the C library's error number.
QString meaning(const QPDFSystemError &error) {
    switch (error.getErrno()) {
        case ENOENT:
            return QStringLiteral("die Datei gibt es nicht");
        case EACCES:
        case EPERM:
            return QStringLiteral("keine Berechtigung zum Lesen der Datei");
        default:
            return QStringLiteral("die Datei konnte nicht gelesen werden");
    }
}

}  // namespace

QString german_pdf_error(const std::exception &error) {
    const auto *pdf_error = dynamic_cast<const QPDFExc *>(&error);
    const auto *system_error = dynamic_cast<const QPDFSystemError *>(&error);
    const QString detail =
        QString::fromStdString(pdf_error ? pdf_error->getMessageDetail() : error.what());
    const QString german = pdf_error      ? meaning(pdf_error->getErrorCode())
                           : system_error ? meaning(*system_error)
                                          : meaning(qpdf_e_internal);
    return detail.isEmpty() ? german : QStringLiteral("%1 (%2)").arg(german, detail);
}

}  // namespace tarvello::facturx
