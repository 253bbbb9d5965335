// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/facturx/pdf_embed.h"

#include "tarvello/facturx/output_intent.h"
#include "tarvello/facturx/pdf_source.h"
#include "tarvello/facturx/pdfa_refusal.h"
#include "tarvello/facturx/pdfa_rules.h"
#include "tarvello/facturx/profile.h"
#include "tarvello/facturx/xml_document.h"
#include "tarvello/facturx/xmp_packet.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFEFStreamObjectHelper.hh>
#include <qpdf/QPDFEmbeddedFileDocumentHelper.hh>
#include <qpdf/QPDFFileSpecObjectHelper.hh>
#include <qpdf/QUtil.hh>

#include <stdexcept>

namespace tarvello::facturx {

namespace {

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

// PDF/A-3 asks of every embedded file what the invoice's has: a MIME type, a
// modification date, a relationship and a place in the associated files.
// Only dictionaries change; the files' data stays as it is.
void conform_other_attachments(QPDF &pdf, QPDFObjectHandle associated, const std::string &now) {
    for (const auto &[name, file_spec] : QPDFEmbeddedFileDocumentHelper(pdf).getEmbeddedFiles()) {
        QPDFObjectHandle file_dict = file_spec->getObjectHandle();
        QPDFObjectHandle stream = file_spec->getEmbeddedFileStream();
        if (!file_dict.isDictionary() || !stream.isStream()) {
            continue;
        }
        if (!file_dict.getKey("/F").isString() || !file_dict.getKey("/UF").isString()) {
            const std::string file_name =
                file_spec->getFilename().empty() ? name : file_spec->getFilename();
            file_dict.replaceKey("/F", QPDFObjectHandle::newString(file_name));
            file_dict.replaceKey("/UF", QPDFObjectHandle::newUnicodeString(file_name));
        }
        if (!file_dict.getKey("/AFRelationship").isName()) {
            file_dict.replaceKey("/AFRelationship", QPDFObjectHandle::newName("/Unspecified"));
        }
        QPDFEFStreamObjectHelper embedded(stream);
        if (!stream.getDict().getKey("/Subtype").isName()) {
            embedded.setSubtype("application/octet-stream");
        }
        if (embedded.getModDate().empty()) {
            embedded.setModDate(now);
        }
        bool listed = false;
        for (QPDFObjectHandle item : associated.aitems()) {
            listed = listed || item.isSameObjectAs(file_dict);
        }
        if (!listed) {
            associated.appendItem(file_dict.isIndirect() ? file_dict
                                                         : pdf.makeIndirectObject(file_dict));
        }
    }
}

void attach_invoice(QPDF &pdf, const QByteArray &xml, const std::string &now) {
    const std::string name = en16931_profile().attachment_name;
    QPDFObjectHandle root = pdf.getRoot();
    QPDFObjectHandle associated = associated_files_without(root, name);
    QPDFEmbeddedFileDocumentHelper attachments(pdf);
    attachments.removeEmbeddedFile(name);
    conform_other_attachments(pdf, associated, now);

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
    // The XMP packet does not repeat the trapping state, and PDF/A wants both to agree.
    info.removeKey("/Trapped");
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

}  // namespace

void embed_in_pdf(const QString &source_pdf, const QByteArray &xml, const QString &target_pdf) {
    QPDF pdf;
    open_pdf_source(pdf, source_pdf);
    QStringList findings;
    try {
        // The contents were read where the source was prepared; the file claims
        // PDF/A-3 only when its structure allows it too.
        findings = pdfa_page_findings(pdf, false);
    } catch (const std::exception &error) {
        throw unreadable_pdf(source_pdf, error);
    }
    if (!findings.isEmpty()) {
        throw PdfaRefusal(source_pdf, findings.join(QStringLiteral("; ")));
    }
    try {
        const std::string now = QUtil::qpdf_time_to_pdf_time(QUtil::get_current_qpdf_time());
        attach_invoice(pdf, xml, now);
        ensure_output_intent(pdf);
        replace_metadata(pdf, update_document_info(pdf, now));
    } catch (const std::exception &error) {
        // Only qpdf fails here: the invoice and the cleaned document information are valid XML.
        throw unreadable_pdf(source_pdf, error);
    }
    write_pdf(pdf, target_pdf, PdfCopy::UserFile);
}

}  // namespace tarvello::facturx
