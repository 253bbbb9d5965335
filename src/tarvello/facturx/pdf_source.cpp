// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/facturx/pdf_source.h"

#include "tarvello/facturx/pdf_errors.h"
#include "tarvello/io/atomic_file.h"
#include "tarvello/io/file_errors.h"
#include "tarvello/io/shown_path.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <qpdf/Pipeline.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <stdexcept>

namespace tarvello::facturx {

namespace {

std::runtime_error failure(const QString &text) { return std::runtime_error(text.toStdString()); }

// Our own failure to write, already said in German.
class WriteFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Streams qpdf's output into the save file, so that no second copy of the PDF is held in memory.
class DevicePipeline : public Pipeline {
public:
    explicit DevicePipeline(QFileDevice &device)
        : Pipeline("quittora save file", nullptr), device_(device) {}
    void write(unsigned char const *data, size_t length) override {
        if (device_.write(reinterpret_cast<const char *>(data), qint64(length)) != qint64(length)) {
            throw WriteFailure(QStringLiteral("Schreibfehler: %1")
                                   .arg(io::german_file_error(device_, io::FileUse::Writing))
                                   .toStdString());
        }
    }
    void finish() override {}

private:
    QFileDevice &device_;
};

}  // namespace

// The refusal of a source that qpdf cannot read or take apart, with qpdf's own detail.
std::runtime_error unreadable_pdf(const QString &source_pdf, const std::exception &error) {
    return failure(QStringLiteral("Die PDF-Datei „%1“ kann nicht gelesen werden: %2")
                       .arg(io::shown_path(source_pdf), german_pdf_error(error)));
}

void open_pdf_source(QPDF &pdf, const QString &source_pdf) {
    const QString shown = io::shown_path(source_pdf);
    size_t pages = 0;
    try {
        pdf.setSuppressWarnings(true);
        pdf.processFile(QFile::encodeName(source_pdf).constData());
        pages = QPDFPageDocumentHelper(pdf).getAllPages().size();
    } catch (const std::exception &error) {
        throw unreadable_pdf(source_pdf, error);
    }
    if (pdf.isEncrypted()) {
        throw failure(QStringLiteral("Die PDF-Datei „%1“ ist verschlüsselt. Eine E-Rechnung lässt "
                                     "sich nur aus einer unverschlüsselten PDF-Datei erstellen.")
                          .arg(shown));
    }
    if (pages == 0) {
        throw failure(QStringLiteral("Die PDF-Datei „%1“ enthält keine Seite.").arg(shown));
    }
}

void write_pdf(QPDF &pdf, const QString &target_pdf, PdfCopy copy) {
    const QString shown = io::shown_path(target_pdf);
    const auto refused = [&shown](const QString &detail) {
        return failure(
            QStringLiteral("Die Datei „%1“ kann nicht geschrieben werden: %2").arg(shown, detail));
    };
    QSaveFile saved(target_pdf);
    QFile plain(target_pdf);
    QFileDevice &file = copy == PdfCopy::UserFile ? static_cast<QFileDevice &>(saved) : plain;
    if (!file.open(QIODevice::WriteOnly)) {
        throw refused(io::german_file_error(file, io::FileUse::Writing));
    }
    try {
        DevicePipeline output(file);
        QPDFWriter writer(pdf);
        writer.setOutputPipeline(&output);
        writer.setMinimumPDFVersion("1.7");
        // Streams are copied as they are: nothing is decoded or compressed anew,
        // so a stream that would inflate to gigabytes costs no more than its bytes.
        writer.setCompressStreams(false);
        writer.setDecodeLevel(qpdf_dl_none);
        // PDF/A wants an end-of-line before every endstream.
        writer.setNewlineBeforeEndstream(true);
        if (copy == PdfCopy::WorkingCopy) {
            writer.setObjectStreamMode(qpdf_o_disable);
        }
        writer.write();
    } catch (const std::exception &error) {
        if (copy == PdfCopy::UserFile) {
            saved.cancelWriting();
        } else {
            plain.remove();
        }
        const bool ours = dynamic_cast<const WriteFailure *>(&error) != nullptr;
        throw refused(ours ? QString::fromUtf8(error.what()) : german_pdf_error(error));
    }
    if (copy == PdfCopy::UserFile) {
        io::commit_atomically(saved);
    } else if (!plain.flush()) {
        throw refused(io::german_file_error(file, io::FileUse::Writing));
    }
}

}  // namespace tarvello::facturx
