// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A PDF carrying a stream that inflates far beyond its size, for tests and
// benchmarks that a reader copies such streams without decoding them.

#include <QFile>
#include <QString>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFWriter.hh>

#include <string>

namespace tarvello::testing {

// Writes `source` to `target` with a stream hung off its catalog whose data
// `twice_deflated` passes two Flate filters; streams stay as they are.
inline void write_with_inflating_stream(const QString &source, const std::string &twice_deflated,
                                        const QString &target) {
    QPDF pdf;
    pdf.processFile(QFile::encodeName(source).constData());
    QPDFObjectHandle stream = QPDFObjectHandle::newStream(&pdf);
    QPDFObjectHandle filters = QPDFObjectHandle::newArray();
    filters.appendItem(QPDFObjectHandle::newName("/FlateDecode"));
    filters.appendItem(QPDFObjectHandle::newName("/FlateDecode"));
    stream.replaceStreamData(twice_deflated, filters, QPDFObjectHandle::newNull());
    pdf.getRoot().replaceKey("/Ballast", stream);
    QPDFWriter writer(pdf, QFile::encodeName(target).constData());
    writer.setCompressStreams(false);
    writer.setDecodeLevel(qpdf_dl_none);
    writer.write();
}

}  // namespace tarvello::testing
