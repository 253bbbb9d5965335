// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ci_skip.h"
#include "invoice_maps.h"
#include "outside_tools.h"
#include "test_files.h"
#include "xml_query.h"

#include "tarvello/facturx/cii_writer.h"
#include "tarvello/facturx/pdf_embed.h"
#include "tarvello/zugferd_export/zugferd_pdf.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <qpdf/QPDF.hh>
#include <qpdf/QUtil.hh>

#include <gtest/gtest.h>

namespace tarvello::facturx {
namespace {

using testing::read_file;
using testing::run_tool;
using testing::xpath_values;

QString failure_of(const std::function<void()> &operation) {
    try {
        operation();
    } catch (const std::runtime_error &error) {
        return QString::fromUtf8(error.what());
    }
    return QString();
}

class PdfEmbed : public ::testing::Test {
protected:
    QString path(const QString &name) const { return work_.filePath(name); }
    QTemporaryDir work_;
    const QByteArray xml_ = generate_xml(testing::invoice_map({}));
};

TEST_F(PdfEmbed, AttachesTheInvoiceWithTheFacturXMetadataMatchingTheDocumentInformation) {
    testing::write_plain_pdf(path(QStringLiteral("source.pdf")), 2,
                             QStringLiteral("Rechnung & Co – Übersicht"));
    embed_in_pdf(path(QStringLiteral("source.pdf")), xml_, path(QStringLiteral("out.pdf")));

    QPDF pdf;
    pdf.processFile(QFile::encodeName(path(QStringLiteral("out.pdf"))).constData());
    QPDFObjectHandle root = pdf.getRoot();
    ASSERT_TRUE(root.getKey("/AF").isArray());
    ASSERT_EQ(root.getKey("/AF").getArrayNItems(), 1);
    QPDFObjectHandle file_spec = root.getKey("/AF").getArrayItem(0);
    EXPECT_EQ(file_spec.getKey("/F").getUTF8Value(), "factur-x.xml");
    EXPECT_EQ(file_spec.getKey("/UF").getUTF8Value(), "factur-x.xml");
    EXPECT_TRUE(file_spec.getKey("/Desc").isString());
    EXPECT_EQ(file_spec.getKey("/AFRelationship").getName(), "/Alternative");
    QPDFObjectHandle stream = file_spec.getKey("/EF").getKey("/F");
    EXPECT_EQ(stream.getDict().getKey("/Subtype").getName(), "/text/xml");
    QPDFObjectHandle params = stream.getDict().getKey("/Params");
    EXPECT_TRUE(QUtil::pdf_time_to_qpdf_time(params.getKey("/ModDate").getUTF8Value()));
    EXPECT_EQ(params.getKey("/Size").getIntValue(), xml_.size());
    EXPECT_EQ(QByteArray::fromStdString(params.getKey("/CheckSum").getStringValue()),
              QCryptographicHash::hash(xml_, QCryptographicHash::Md5));
    QPDFObjectHandle names = root.getKey("/Names").getKey("/EmbeddedFiles").getKey("/Names");
    ASSERT_TRUE(names.isArray());
    EXPECT_EQ(names.getArrayNItems(), 2);
    EXPECT_EQ(names.getArrayItem(0).getUTF8Value(), "factur-x.xml");
    EXPECT_EQ(names.getArrayItem(1).getObjGen(), file_spec.getObjGen());
    EXPECT_EQ(pdf.getPDFVersion(), "1.7");

    QPDFObjectHandle metadata = root.getKey("/Metadata");
    EXPECT_FALSE(metadata.getDict().hasKey("/Filter"));
    const QByteArray xmp = QByteArray::fromStdString(
        metadata.getStreamData(qpdf_dl_generalized)->getBuffer()
            ? std::string(reinterpret_cast<const char *>(
                              metadata.getStreamData(qpdf_dl_generalized)->getBuffer()),
                          metadata.getStreamData(qpdf_dl_generalized)->getSize())
            : std::string());
    QPDFObjectHandle info = pdf.getTrailer().getKey("/Info");
    auto iso = [](QPDFObjectHandle date) {
        QUtil::QPDFTime time;
        return QUtil::pdf_time_to_qpdf_time(date.getUTF8Value(), &time)
                   ? QString::fromStdString(QUtil::qpdf_time_to_iso8601(time))
                   : QStringLiteral("(invalid)");
    };
    const struct {
        const char *path;
        QString expected;
    } cases[] = {
        {"//pdfaid:part", QStringLiteral("3")},
        {"//pdfaid:conformance", QStringLiteral("B")},
        {"//fx:DocumentType", QStringLiteral("INVOICE")},
        {"//fx:DocumentFileName", QStringLiteral("factur-x.xml")},
        {"//fx:Version", QStringLiteral("1.0")},
        {"//fx:ConformanceLevel", QStringLiteral("EN 16931")},
        {"//pdfaExtension:schemas//pdfaSchema:namespaceURI",
         QStringLiteral("urn:factur-x:pdfa:CrossIndustryDocument:invoice:1p0#")},
        {"//pdfaExtension:schemas//pdfaSchema:prefix", QStringLiteral("fx")},
        {"//pdfaSchema:property//pdfaProperty:name",
         QStringLiteral("DocumentFileName|DocumentType|Version|ConformanceLevel")},
        {"//dc:title/rdf:Alt/rdf:li[@xml:lang='x-default']",
         QString::fromStdString(info.getKey("/Title").getUTF8Value())},
        {"//pdf:Producer", QString::fromStdString(info.getKey("/Producer").getUTF8Value())},
        {"//xmp:CreateDate", iso(info.getKey("/CreationDate"))},
        {"//xmp:ModifyDate", iso(info.getKey("/ModDate"))},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(xpath_values(xmp, QString::fromLatin1(c.path)).join(QLatin1Char('|')), c.expected)
            << c.path;
    }
    EXPECT_EQ(QString::fromStdString(info.getKey("/Title").getUTF8Value()),
              QStringLiteral("Rechnung & Co – Übersicht"));
    EXPECT_TRUE(xmp.startsWith("<?xpacket begin=\"\xEF\xBB\xBF\""));
    EXPECT_TRUE(xmp.trimmed().endsWith("<?xpacket end=\"w\"?>"));
}

TEST_F(PdfEmbed, CleansDocumentInformationThatXmlCannotCarry) {
    testing::write_plain_pdf(path(QStringLiteral("source.pdf")), 1,
                             QStringLiteral("Rechnung\x01 17\x1f"));
    QPDF source;
    source.processFile(QFile::encodeName(path(QStringLiteral("source.pdf"))).constData());
    ASSERT_EQ(source.getTrailer().getKey("/Info").getKey("/Title").getUTF8Value(),
              "Rechnung\x01 17\x1f");
    embed_in_pdf(path(QStringLiteral("source.pdf")), xml_, path(QStringLiteral("out.pdf")));
    QPDF pdf;
    pdf.processFile(QFile::encodeName(path(QStringLiteral("out.pdf"))).constData());
    QPDFObjectHandle info = pdf.getTrailer().getKey("/Info");
    EXPECT_EQ(info.getKey("/Title").getUTF8Value(), "Rechnung 17");
    EXPECT_FALSE(info.hasKey("/Creator")) << "an empty entry has no counterpart in the XMP";
    const std::shared_ptr<Buffer> data =
        pdf.getRoot().getKey("/Metadata").getStreamData(qpdf_dl_generalized);
    const QByteArray xmp(reinterpret_cast<const char *>(data->getBuffer()),
                         qsizetype(data->getSize()));
    EXPECT_EQ(xpath_values(xmp, QStringLiteral("//dc:title//rdf:li")),
              QStringList{QStringLiteral("Rechnung 17")});
    EXPECT_EQ(xpath_values(xmp, QStringLiteral("//xmp:CreatorTool")), QStringList());
}

TEST_F(PdfEmbed, ReplacesAnEarlierInvoiceAndKeepsOtherAttachments) {
    if (!testing::tool_installed(QStringLiteral("qpdf")) ||
        !testing::tool_installed(QStringLiteral("pdfdetach"))) {
        QUITTORA_SKIP_OR_FAIL_IN_CI("qpdf or pdfdetach is not installed");
    }
    testing::write_plain_pdf(path(QStringLiteral("plain.pdf")));
    QFile note(path(QStringLiteral("anhang.txt")));
    ASSERT_TRUE(note.open(QIODevice::WriteOnly));
    note.write("Lieferschein");
    note.close();
    ASSERT_EQ(run_tool(QStringLiteral("qpdf"),
                       {path(QStringLiteral("plain.pdf")), QStringLiteral("--add-attachment"),
                        path(QStringLiteral("anhang.txt")), QStringLiteral("--"),
                        path(QStringLiteral("source.pdf"))})
                  .exit_code,
              0);
    embed_in_pdf(path(QStringLiteral("source.pdf")), "<a/>", path(QStringLiteral("first.pdf")));
    // Again over the same file, as a user who exports twice does.
    embed_in_pdf(path(QStringLiteral("first.pdf")), xml_, path(QStringLiteral("first.pdf")));

    EXPECT_EQ(testing::attachment_names(path(QStringLiteral("first.pdf"))),
              (QStringList{QStringLiteral("anhang.txt"), QStringLiteral("factur-x.xml")}));
    EXPECT_EQ(
        testing::detached_file(path(QStringLiteral("first.pdf")), QStringLiteral("factur-x.xml")),
        xml_);
    QPDF pdf;
    pdf.processFile(QFile::encodeName(path(QStringLiteral("first.pdf"))).constData());
    // One invoice, and the other attachment among the associated files as PDF/A-3 asks.
    QPDFObjectHandle associated = pdf.getRoot().getKey("/AF");
    ASSERT_EQ(associated.getArrayNItems(), 2);
    EXPECT_EQ(associated.getArrayItem(0).getKey("/UF").getUTF8Value(), "anhang.txt");
    EXPECT_EQ(associated.getArrayItem(0).getKey("/AFRelationship").getName(), "/Unspecified");
    EXPECT_EQ(associated.getArrayItem(1).getKey("/UF").getUTF8Value(), "factur-x.xml");
    EXPECT_EQ(run_tool(QStringLiteral("qpdf"),
                       {QStringLiteral("--check"), path(QStringLiteral("first.pdf"))})
                  .exit_code,
              0);
    EXPECT_EQ(QDir(work_.path()).entryList(QDir::Files).size(), 4)
        << "a temporary file was left behind";
}

TEST_F(PdfEmbed, RefusesSourcesItCannotUseAndLeavesTheTargetAsItWas) {
    testing::write_plain_pdf(path(QStringLiteral("plain.pdf")));
    const bool can_encrypt = testing::tool_installed(QStringLiteral("qpdf"));
    if (can_encrypt) {
        run_tool(QStringLiteral("qpdf"),
                 {QStringLiteral("--encrypt"), QString(), QStringLiteral("owner"),
                  QStringLiteral("256"), QStringLiteral("--"), path(QStringLiteral("plain.pdf")),
                  path(QStringLiteral("encrypted.pdf"))});
        run_tool(QStringLiteral("qpdf"),
                 {QStringLiteral("--encrypt"), QStringLiteral("user"), QStringLiteral("owner"),
                  QStringLiteral("256"), QStringLiteral("--"), path(QStringLiteral("plain.pdf")),
                  path(QStringLiteral("locked.pdf"))});
    }
    QFile text(path(QStringLiteral("text.pdf")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("Das ist keine PDF-Datei.\n");
    text.close();
    QFile(path(QStringLiteral("empty.pdf"))).open(QIODevice::WriteOnly);
    const struct {
        const char *source;
        QString expected;
        bool needs_qpdf;
    } cases[] = {
        {"encrypted.pdf",
         QStringLiteral("ist verschlüsselt. Eine E-Rechnung lässt sich nur aus einer "
                        "unverschlüsselten PDF-Datei erstellen."),
         true},
        // qpdf's own words only in the parentheses.
        {"locked.pdf",
         QStringLiteral("kann nicht gelesen werden: die Datei ist mit einem Kennwort geschützt "
                        "(invalid password)"),
         true},
        {"text.pdf", QStringLiteral("kann nicht gelesen werden: die Datei ist beschädigt ("),
         false},
        {"empty.pdf", QStringLiteral("kann nicht gelesen werden: die Datei ist beschädigt ("),
         false},
        {"missing.pdf", QStringLiteral("kann nicht gelesen werden: die Datei gibt es nicht (open "),
         false},
    };
    QFile target(path(QStringLiteral("target.pdf")));
    ASSERT_TRUE(target.open(QIODevice::WriteOnly));
    target.write("alte Datei");
    target.close();
    for (const auto &c : cases) {
        if (c.needs_qpdf && !can_encrypt) {
            continue;
        }
        SCOPED_TRACE(c.source);
        const QString source = path(QString::fromLatin1(c.source));
        const QString text =
            failure_of([&] { embed_in_pdf(source, xml_, path(QStringLiteral("target.pdf"))); });
        EXPECT_TRUE(text.startsWith(
            QStringLiteral("Die PDF-Datei „%1“ ").arg(QDir::toNativeSeparators(source))))
            << text.toStdString();
        EXPECT_TRUE(text.contains(c.expected)) << text.toStdString();
        EXPECT_EQ(read_file(path(QStringLiteral("target.pdf"))), "alte Datei");
    }
}

TEST_F(PdfEmbed, WritesNothingWhenTheTargetFolderCannotBeWritten) {
    testing::write_plain_pdf(path(QStringLiteral("plain.pdf")));
    QFile blocker(path(QStringLiteral("blocker")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // A regular file where the folder should be stops even a root user.
    const QString inside_a_file = path(QStringLiteral("blocker/e-rechnung.pdf"));
    EXPECT_TRUE(
        failure_of([&] { embed_in_pdf(path(QStringLiteral("plain.pdf")), xml_, inside_a_file); })
            .startsWith(QStringLiteral("Die Datei „%1“ kann nicht geschrieben werden: ")
                            .arg(inside_a_file)));
    EXPECT_EQ(failure_of([&] {
                  zugferd_export::write_zugferd_pdf(
                      testing::invoice_map({}), path(QStringLiteral("plain.pdf")),
                      path(QStringLiteral("blocker/sub/e-rechnung.pdf")));
              }),
              QStringLiteral("Der Ordner „%1“ kann nicht angelegt werden.")
                  .arg(path(QStringLiteral("blocker/sub"))));
    EXPECT_EQ(QDir(work_.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              (QStringList{QStringLiteral("blocker"), QStringLiteral("plain.pdf")}));
}

TEST_F(PdfEmbed, FailedSchemaCheckWritesNoFile) {
    testing::write_plain_pdf(path(QStringLiteral("plain.pdf")));
    testing::InvoiceCase invoice;
    invoice.line_sum_text = QStringLiteral("100,00");  // a decimal comma, which the schema refuses
    const QString target = path(QStringLiteral("neu/e-rechnung.pdf"));
    EXPECT_TRUE(failure_of([&] {
                    zugferd_export::write_zugferd_pdf(testing::invoice_map(invoice),
                                                      path(QStringLiteral("plain.pdf")), target);
                })
                    .startsWith(QStringLiteral(
                        "Die CII-XML entspricht nicht dem Factur-X-Schema (EN 16931):\nZeile ")));
    EXPECT_FALSE(QFile::exists(target));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("neu"))));
}

}  // namespace
}  // namespace tarvello::facturx
