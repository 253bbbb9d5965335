// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "pdfa_check.h"

#include "xml_query.h"

#include "tarvello/facturx/output_intent.h"
#include "tarvello/facturx/pdfa_rules.h"

#include <QDateTime>
#include <QFile>

#include <qpdf/QPDFEmbeddedFileDocumentHelper.hh>
#include <qpdf/QUtil.hh>

#include <set>

namespace tarvello::testing {

namespace {

void check_bytes(const QByteArray &data, QStringList &findings) {
    if (!data.startsWith("%PDF-1.")) {
        findings << QStringLiteral("header is not %PDF-1.n");
    }
    const qsizetype line_end = data.indexOf('\n');
    const QByteArray comment = data.mid(line_end + 1, 5);
    int high = 0;
    for (qsizetype i = 1; i < comment.size(); ++i) {
        high += static_cast<unsigned char>(comment.at(i)) > 127;
    }
    if (!comment.startsWith('%') || high < 4) {
        findings << QStringLiteral("no binary comment of four bytes above 127 after the header");
    }
    int bare_end = 0;
    int bare_start = 0;
    for (qsizetype at = data.indexOf("stream"); at >= 0; at = data.indexOf("stream", at + 6)) {
        if (at >= 3 && data.mid(at - 3, 3) == "end") {
            const char before = at >= 4 ? data.at(at - 4) : ' ';
            bare_end += before != '\n' && before != '\r';
        } else if (data.mid(at + 6, 1) != "\n" && data.mid(at + 6, 2) != "\r\n") {
            bare_start += 1;
        }
    }
    if (bare_end > 0) {
        findings << QStringLiteral("%1 endstream without an end-of-line before it").arg(bare_end);
    }
    if (bare_start > 0) {
        findings
            << QStringLiteral("%1 stream keyword without an end-of-line after it").arg(bare_start);
    }
    if (!data.trimmed().endsWith("%%EOF")) {
        findings << QStringLiteral("data after %%EOF");
    }
}

QString info_text(QPDFObjectHandle info, const char *key) {
    QPDFObjectHandle value = info.getKey(key);
    return value.isString() ? QString::fromStdString(value.getUTF8Value()) : QString();
}

QDateTime pdf_date(const QString &text) {
    QUtil::QPDFTime time;
    if (!QUtil::pdf_time_to_qpdf_time(text.toStdString(), &time)) {
        return {};
    }
    return QDateTime::fromString(QString::fromStdString(QUtil::qpdf_time_to_iso8601(time)),
                                 Qt::ISODate);
}

void check_xmp(QPDF &pdf, QStringList &findings) {
    QPDFObjectHandle metadata = pdf.getRoot().getKey("/Metadata");
    if (!metadata.isStream() || !metadata.getDict().getKey("/Type").isNameAndEquals("/Metadata") ||
        !metadata.getDict().getKey("/Subtype").isNameAndEquals("/XML")) {
        findings << QStringLiteral("no XMP metadata stream in the catalog");
        return;
    }
    const std::shared_ptr<Buffer> data = metadata.getStreamData(qpdf_dl_generalized);
    const QByteArray xmp(reinterpret_cast<const char *>(data->getBuffer()),
                         qsizetype(data->getSize()));
    auto one = [&](const char *path) {
        return xpath_values(xmp, QString::fromLatin1(path)).join(QLatin1Char('|'));
    };
    if (one("//pdfaid:part") != QStringLiteral("3") ||
        one("//pdfaid:conformance") != QStringLiteral("B")) {
        findings << QStringLiteral("XMP does not identify PDF/A-3B");
    }
    if (!xpath_values(xmp, QStringLiteral("//pdfaSchema:namespaceURI"))
             .contains(QStringLiteral("urn:factur-x:pdfa:CrossIndustryDocument:invoice:1p0#"))) {
        findings << QStringLiteral("XMP lacks the extension schema of its fx: properties");
    }
    QPDFObjectHandle info = pdf.getTrailer().getKey("/Info");
    const struct {
        const char *key;
        const char *path;
    } texts[] = {
        {"/Title", "//dc:title/rdf:Alt/rdf:li[@xml:lang='x-default']"},
        {"/Author", "//dc:creator/rdf:Seq/rdf:li"},
        {"/Subject", "//dc:description/rdf:Alt/rdf:li[@xml:lang='x-default']"},
        {"/Keywords", "//pdf:Keywords"},
        {"/Creator", "//xmp:CreatorTool"},
        {"/Producer", "//pdf:Producer"},
        {"/Trapped", "//pdf:Trapped"},
    };
    for (const auto &entry : texts) {
        const QString value = info.isDictionary() && info.getKey(entry.key).isName()
                                  ? QString::fromStdString(info.getKey(entry.key).getName()).mid(1)
                              : info.isDictionary() ? info_text(info, entry.key)
                                                    : QString();
        if (value != one(entry.path)) {
            findings
                << QStringLiteral("Info %1 differs from the XMP").arg(QLatin1String(entry.key));
        }
    }
    const struct {
        const char *key;
        const char *path;
    } dates[] = {{"/CreationDate", "//xmp:CreateDate"}, {"/ModDate", "//xmp:ModifyDate"}};
    for (const auto &entry : dates) {
        const QString value = info.isDictionary() ? info_text(info, entry.key) : QString();
        const QString xmp_value = one(entry.path);
        if (value.isEmpty() != xmp_value.isEmpty() ||
            (!value.isEmpty() &&
             pdf_date(value) != QDateTime::fromString(xmp_value, Qt::ISODate))) {
            findings
                << QStringLiteral("Info %1 differs from the XMP").arg(QLatin1String(entry.key));
        }
    }
}

void check_attachments(QPDF &pdf, QStringList &findings) {
    static const std::set<std::string> relationships = {"/Source", "/Data", "/Alternative",
                                                        "/Supplement", "/Unspecified"};
    QPDFObjectHandle associated = pdf.getRoot().getKey("/AF");
    bool invoice = false;
    for (const auto &[name, file_spec] : QPDFEmbeddedFileDocumentHelper(pdf).getEmbeddedFiles()) {
        const QString shown = QString::fromStdString(name);
        QPDFObjectHandle file_dict = file_spec->getObjectHandle();
        QPDFObjectHandle stream = file_spec->getEmbeddedFileStream();
        if (!file_dict.getKey("/F").isString() || !file_dict.getKey("/UF").isString()) {
            findings << QStringLiteral("%1: file specification lacks /F or /UF").arg(shown);
        }
        QPDFObjectHandle relationship = file_dict.getKey("/AFRelationship");
        if (!relationship.isName() || relationships.count(relationship.getName()) == 0) {
            findings << QStringLiteral("%1: no valid /AFRelationship").arg(shown);
        }
        bool listed = false;
        if (associated.isArray()) {
            for (QPDFObjectHandle item : associated.aitems()) {
                listed = listed || item.isSameObjectAs(file_dict);
            }
        }
        if (!listed) {
            findings << QStringLiteral("%1: not among the catalog's /AF").arg(shown);
        }
        QPDFObjectHandle dict = stream.isStream() ? stream.getDict() : QPDFObjectHandle();
        if (!dict.isInitialized() || !dict.getKey("/Subtype").isName()) {
            findings << QStringLiteral("%1: embedded file has no MIME /Subtype").arg(shown);
        }
        if (!dict.isInitialized() || !dict.getKey("/Params").isDictionary() ||
            !pdf_date(info_text(dict.getKey("/Params"), "/ModDate")).isValid()) {
            findings
                << QStringLiteral("%1: embedded file /Params lack a valid /ModDate").arg(shown);
        }
        if (name == "factur-x.xml") {
            invoice = relationship.isNameAndEquals("/Alternative") && dict.isInitialized() &&
                      dict.getKey("/Subtype").isNameAndEquals("/text/xml");
        }
    }
    if (!invoice) {
        findings << QStringLiteral("no factur-x.xml of relationship Alternative and type text/xml");
    }
}

}  // namespace

QStringList pdfa3_findings(const QString &pdf_path) {
    QStringList findings;
    QFile file(pdf_path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {QStringLiteral("cannot open %1").arg(pdf_path)};
    }
    check_bytes(file.readAll(), findings);
    QPDF pdf;
    try {
        pdf.setSuppressWarnings(true);
        pdf.processFile(QFile::encodeName(pdf_path).constData());
        QPDFObjectHandle trailer = pdf.getTrailer();
        QPDFObjectHandle id = trailer.getKey("/ID");
        if (!id.isArray() || id.getArrayNItems() != 2) {
            findings << QStringLiteral("trailer has no /ID");
        }
        if (pdf.isEncrypted() || trailer.hasKey("/Encrypt")) {
            findings << QStringLiteral("encrypted");
        }
        if (pdf.anyWarnings()) {
            findings << QStringLiteral("qpdf warns while reading");
        }
        findings << facturx::pdfa_page_findings(pdf, true);
        if (facturx::output_intent_components(facturx::pdfa_output_intent(pdf)) == 0) {
            findings << QStringLiteral("no PDF/A output intent with a usable profile");
        }
        check_xmp(pdf, findings);
        check_attachments(pdf, findings);
    } catch (const std::exception &error) {
        findings << QStringLiteral("unreadable: %1").arg(QString::fromUtf8(error.what()));
    }
    return findings;
}

}  // namespace tarvello::testing
