// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/parser/pdf_attachment.h"

#include "tarvello/parser/einvoice_xml.h"
#include "tarvello/parser/extraction.h"
#include "tarvello/parser/input_file.h"

#include <qpdf/Pipeline.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFEmbeddedFileDocumentHelper.hh>
#include <qpdf/QPDFFileSpecObjectHelper.hh>

#include <new>

namespace tarvello::parser {

namespace {

// Collects unpacked bytes up to the bound and stops the unpacking beyond it.
class BoundedBytes : public Pipeline {
public:
    // With no next pipeline given, this is the end of the chain: the bytes stay here and are
    // passed on to nobody.
    BoundedBytes() : Pipeline("bounded bytes", nullptr) {}

    void write(unsigned char const *data, size_t length) override {
        // Tested before the append, so `bytes` never grows past kMaxEInvoiceBytes; an attachment
        // of exactly that size still passes.
        if (qint64(bytes.size()) + qint64(length) > kMaxEInvoiceBytes) {
            // Set before the throw because attachment_of reads the flag, not the exception, once
            // pipeStreamData has returned.
            overflowed = true;
            throw std::length_error("attachment over the bound");
        }
        bytes.append(reinterpret_cast<const char *>(data), qsizetype(length));
    }
    void finish() override {}

    QByteArray bytes;
    bool overflowed = false;
};

// The whole name has to match after case folding: "Factur-X.XML" is accepted, "my-factur-x.xml" is
// not.
bool is_einvoice_name(const QString &name) {
    const QString folded = name.toCaseFolded();
    return folded == QLatin1String("factur-x.xml") ||
           folded == QLatin1String("zugferd-invoice.xml") ||
           folded == QLatin1String("xrechnung.xml");
}

std::optional<PdfAttachment> attachment_of(QPDFFileSpecObjectHelper file_spec,
                                           const QString &pdf_name) {
    const QString name = QString::fromStdString(file_spec.getFilename());
    if (!is_einvoice_name(name)) {
        return std::nullopt;
    }
    QPDFObjectHandle stream = file_spec.getEmbeddedFileStream();
    if (!stream.isStream()) {
        return std::nullopt;
    }
    BoundedBytes unpacked;
    // Decoding happens while the data flows into `unpacked`, so the bound applies to the unpacked
    // size, not to the size stored in the PDF.
    const bool complete = stream.pipeStreamData(&unpacked, 0, qpdf_dl_generalized);
    // Has to come before the test of `complete`; otherwise an attachment over the bound could pass
    // for one that is merely unreadable, and the user would get no message.
    if (unpacked.overflowed) {
        throw ImportError(quoted_name(pdf_name) + " ist zu komplex, um gelesen zu werden.");
    }
    if (!complete) {
        return std::nullopt;
    }
    return PdfAttachment{name, unpacked.bytes};
}

}  // namespace

std::optional<PdfAttachment> pdf_einvoice_attachment(const QByteArray &path) {
    const QString pdf_name = display_name(path);
    try {
        QPDF pdf;
        pdf.setSuppressWarnings(true);
        pdf.processFile(path.constData());
        QPDFObjectHandle associated = pdf.getRoot().getKey("/AF");
        if (associated.isArray()) {
            for (auto file_spec : associated.aitems()) {
                if (file_spec.isDictionary()) {
                    if (auto found = attachment_of(QPDFFileSpecObjectHelper(file_spec), pdf_name)) {
                        return found;
                    }
                }
            }
        }
        // Reached when /AF is no array or none of its entries gave a usable attachment, for
        // instance a matching name without a stream. The first match wins here too.
        for (const auto &[key, file_spec] :
             QPDFEmbeddedFileDocumentHelper(pdf).getEmbeddedFiles()) {
            if (auto found = attachment_of(*file_spec, pdf_name)) {
                return found;
            }
        }
    } catch (const std::bad_alloc &) {
        // bad_alloc derives from std::exception, so without this earlier handler running out of
        // memory would end as "no attachment".
        throw;
    } catch (const ImportError &) {
        // Lets the message from attachment_of about an attachment over the bound reach the caller.
        throw;
    } catch (const std::exception &) {
        // Not readable as a PDF here; the page reader gives its own message.
    }
    return std::nullopt;
}

}  // namespace tarvello::parser
