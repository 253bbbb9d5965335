// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/facturx/pdf_embed.h"

#include "tarvello/facturx/profile.h"
#include "tarvello/facturx/xml_document.h"
#include "tarvello/facturx/xmp_packet.h"
#include "tarvello/io/atomic_file.h"
#include "tarvello/io/shown_path.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <qpdf/Pipeline.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFEFStreamObjectHelper.hh>
#include <qpdf/QPDFEmbeddedFileDocumentHelper.hh>
#include <qpdf/QPDFFileSpecObjectHelper.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>
#include <qpdf/QUtil.hh>

#include <stdexcept>

namespace tarvello::facturx {

namespace {

std::runtime_error failure(const QString &text) { return std::runtime_error(text.toStdString()); }

// Streams qpdf's output into the save file, so that no second copy of the PDF is held in memory.
class DevicePipeline : public Pipeline {
public:
    explicit DevicePipeline(QIODevice &device)
        : Pipeline("quittora save file", nullptr), device_(device) {}
    void write(unsigned char const *data, size_t length) override {
        if (device_.write(reinterpret_cast<const char *>(data), qint64(length)) != qint64(length)) {
            throw failure(QStringLiteral("Schreibfehler: %1").arg(device_.errorString()));
        }
    }
    void finish() override {}

private:
    QIODevice &device_;
};

// The refusal of a source that qpdf cannot read or take apart, with qpdf's own detail.
std::runtime_error unreadable(const QString &source_pdf, const std::exception &error) {
    const auto *pdf_error = dynamic_cast<const QPDFExc *>(&error);
    return failure(QStringLiteral("Die PDF-Datei „%1“ kann nicht gelesen werden: %2")
                       .arg(io::shown_path(source_pdf),
                            QString::fromStdString(pdf_error ? pdf_error->getMessageDetail()
                                                             : std::string(error.what()))));
}

void open_source(QPDF &pdf, const QString &source_pdf) {
    const QString shown = io::shown_path(source_pdf);
    size_t pages = 0;
    try {
        pdf.setSuppressWarnings(true);
        pdf.processFile(QFile::encodeName(source_pdf).constData());
        pages = QPDFPageDocumentHelper(pdf).getAllPages().size();
    } catch (const std::exception &error) {
        throw unreadable(source_pdf, error);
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

bool names_attachment(QPDFObjectHandle file_spec, const std::string &name) {
    if (!file_spec.isDictionary()) {
        return false;
    }
    for (const char *key : {"/UF", "/F"}) {
        QPDFObjectHandle value = file_spec.getKey(key);
        if (value.isString() && value.getUTF8Value() == name) {
            return true;
        }
    }
    return false;
}

// The catalog's associated files without any earlier invoice attachment and
// without entries that no longer lead to a file specification.
QPDFObjectHandle associated_files_without(QPDFObjectHandle root, const std::string &name) {
    QPDFObjectHandle kept = QPDFObjectHandle::newArray();
    QPDFObjectHandle existing = root.getKey("/AF");
    if (existing.isArray()) {
        for (QPDFObjectHandle file_spec : existing.aitems()) {
            if (file_spec.isDictionary() && !names_attachment(file_spec, name)) {
                kept.appendItem(file_spec);
            }
        }
    }
    return kept;
}

void attach_invoice(QPDF &pdf, const QByteArray &xml, const std::string &now) {
    const std::string name = en16931_profile().attachment_name;
    QPDFObjectHandle root = pdf.getRoot();
    QPDFObjectHandle associated = associated_files_without(root, name);
    QPDFEmbeddedFileDocumentHelper attachments(pdf);
    attachments.removeEmbeddedFile(name);

    QPDFEFStreamObjectHelper stream =
        QPDFEFStreamObjectHelper::createEFStream(pdf, xml.toStdString());
    stream.setSubtype("text/xml").setModDate(now).setCreationDate(now);
    QPDFFileSpecObjectHelper file_spec =
        QPDFFileSpecObjectHelper::createFileSpec(pdf, name, stream);
    file_spec.setDescription("Factur-X invoice (EN 16931)");
    file_spec.getObjectHandle().replaceKey("/AFRelationship",
                                           QPDFObjectHandle::newName("/Alternative"));
    attachments.replaceEmbeddedFile(name, file_spec);
    associated.appendItem(file_spec.getObjectHandle());
    root.replaceKey("/AF", associated);
}

// A PDF date as ISO 8601 for the XMP; false when the PDF date is not valid.
bool iso_date(const std::string &pdf_date, std::string &iso) {
    QUtil::QPDFTime time;
    if (!QUtil::pdf_time_to_qpdf_time(pdf_date, &time)) {
        return false;
    }
    iso = QUtil::qpdf_time_to_iso8601(time);
    return true;
}

QString info_text(QPDFObjectHandle info, const char *key) {
    QPDFObjectHandle value = info.getKey(key);
    return value.isString() ? QString::fromStdString(value.getUTF8Value()) : QString();
}

// Brings the document information up to date and returns it for the XMP
// packet, so that both say the same.
DocumentInfo update_document_info(QPDF &pdf, const std::string &now) {
    QPDFObjectHandle trailer = pdf.getTrailer();
    QPDFObjectHandle info = trailer.getKey("/Info");
    if (!info.isDictionary()) {
        info = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
        trailer.replaceKey("/Info", info);
    }
    // Both must say the same: an entry is cleaned of the characters the XMP packet
    // cannot carry, and an empty one has no counterpart there at all.
    for (const char *key :
         {"/Title", "/Author", "/Subject", "/Keywords", "/Creator", "/Producer"}) {
        if (!info.hasKey(key)) {
            continue;
        }
        const QString text = info_text(info, key);
        const QString cleaned = without_non_xml_characters(text);
        if (cleaned.isEmpty()) {
            info.removeKey(key);
        } else if (cleaned != text) {
            info.replaceKey(key, QPDFObjectHandle::newUnicodeString(cleaned.toStdString()));
        }
    }
    std::string created;
    QPDFObjectHandle creation = info.getKey("/CreationDate");
    if (!creation.isString() || !iso_date(creation.getUTF8Value(), created)) {
        info.replaceKey("/CreationDate", QPDFObjectHandle::newString(now));
        iso_date(now, created);
    }
    info.replaceKey("/ModDate", QPDFObjectHandle::newString(now));
    if (info_text(info, "/Producer").isEmpty()) {
        info.replaceKey("/Producer", QPDFObjectHandle::newUnicodeString("Quittora"));
    }
    std::string modified;
    iso_date(now, modified);
    return DocumentInfo{info_text(info, "/Title"),       info_text(info, "/Author"),
                        info_text(info, "/Subject"),     info_text(info, "/Keywords"),
                        info_text(info, "/Creator"),     info_text(info, "/Producer"),
                        QString::fromStdString(created), QString::fromStdString(modified)};
}

void replace_metadata(QPDF &pdf, const DocumentInfo &info) {
    QPDFObjectHandle metadata =
        QPDFObjectHandle::newStream(&pdf, facturx_xmp_packet(info).toStdString());
    metadata.getDict().replaceKey("/Type", QPDFObjectHandle::newName("/Metadata"));
    metadata.getDict().replaceKey("/Subtype", QPDFObjectHandle::newName("/XML"));
    pdf.getRoot().replaceKey("/Metadata", metadata);
}

void write_pdf(QPDF &pdf, const QString &target_pdf) {
    const QString shown = io::shown_path(target_pdf);
    QSaveFile file(target_pdf);
    if (!file.open(QIODevice::WriteOnly)) {
        throw failure(QStringLiteral("Die Datei „%1“ kann nicht geschrieben werden: %2")
                          .arg(shown, file.errorString()));
    }
    try {
        DevicePipeline output(file);
        QPDFWriter writer(pdf);
        writer.setOutputPipeline(&output);
        writer.setMinimumPDFVersion("1.7");
        writer.write();
    } catch (const std::exception &error) {
        file.cancelWriting();
        throw failure(QStringLiteral("Die Datei „%1“ kann nicht geschrieben werden: %2")
                          .arg(shown, QString::fromUtf8(error.what())));
    }
    io::commit_atomically(file);
}

}  // namespace

void embed_in_pdf(const QString &source_pdf, const QByteArray &xml, const QString &target_pdf) {
    QPDF pdf;
    open_source(pdf, source_pdf);
    try {
        const std::string now = QUtil::qpdf_time_to_pdf_time(QUtil::get_current_qpdf_time());
        attach_invoice(pdf, xml, now);
        replace_metadata(pdf, update_document_info(pdf, now));
    } catch (const std::exception &error) {
        // Only qpdf fails here: the invoice and the cleaned document information are valid XML.
        throw unreadable(source_pdf, error);
    }
    write_pdf(pdf, target_pdf);
}

}  // namespace tarvello::facturx
