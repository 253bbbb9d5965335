// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/facturx/pdf_errors.h"

#include "test_files.h"

#include <QFile>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <gtest/gtest.h>

namespace tarvello::facturx {
namespace {

class PdfErrors : public ::testing::Test, protected ::tarvello::testing::TestFiles {
protected:
    // What opening the file at `path` with qpdf gives, in German.
    std::string opening(const QString &path) {
        try {
            QPDF pdf;
            pdf.setSuppressWarnings(true);
            pdf.processFile(QFile::encodeName(path).constData());
            QPDFPageDocumentHelper(pdf).getAllPages();
        } catch (const std::exception &error) {
            return german_pdf_error(error).toStdString();
        }
        return "(opened)";
    }

    QString locked_pdf() {
        QPDF pdf;
        pdf.emptyPDF();
        QPDFObjectHandle page = pdf.makeIndirectObject(
            QPDFObjectHandle::parse("<< /Type /Page /MediaBox [0 0 595 842] >>"));
        QPDFPageDocumentHelper(pdf).addPage(QPDFPageObjectHelper(page), false);
        const QString path = dir.filePath(QStringLiteral("geschuetzt.pdf"));
        // qpdf keeps the name for the file's identifier.
        const QByteArray name = QFile::encodeName(path);
        QPDFWriter writer(pdf, name.constData());
        writer.setR6EncryptionParameters("geheim", "geheim", true, true, true, true, true, true,
                                         qpdf_r3p_full, true);
        writer.write();
        return path;
    }
};

TEST_F(PdfErrors, SayWhatIsWrongInGermanWithQpdfsTextAfter) {
    EXPECT_EQ(opening(locked_pdf()),
              "die Datei ist mit einem Kennwort geschützt (invalid password)");
    EXPECT_EQ(opening(write(QStringLiteral("kaputt.pdf"), "%PDF-1.4\nkein PDF")),
              "die Datei ist beschädigt (unable to find trailer dictionary while recovering "
              "damaged file)");
    EXPECT_EQ(german_pdf_error(std::runtime_error("odd")).toStdString(),
              "die Datei konnte nicht verarbeitet werden (odd)");
}

}  // namespace
}  // namespace tarvello::facturx
