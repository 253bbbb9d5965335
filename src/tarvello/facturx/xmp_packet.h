// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

namespace tarvello::facturx {

// The document information that the XMP packet repeats; each empty value is
// left out. Dates in ISO 8601.
struct DocumentInfo {
    QString title;
    QString author;
    QString subject;
    QString keywords;
    QString creator;
    QString producer;
    QString creation_date;
    QString modification_date;
};

// The XMP metadata of a Factur-X EN 16931 e-invoice: PDF/A-3B identification,
// the fx: properties with their PDF/A extension-schema description, and the
// document information. Throws std::runtime_error with a German text when a
// value holds a character XML cannot carry.
QByteArray facturx_xmp_packet(const DocumentInfo &info);

}  // namespace tarvello::facturx
