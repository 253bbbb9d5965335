// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The visible part of every e-invoice is PDF/A-3b in fact: painted pages and
// imported PDFs of every kind, checked by our own PDF/A check and by qpdf.
#include "ci_skip.h"
#include "deflated_zeros.h"
#include "inflating_pdf.h"
#include "invoice_maps.h"
#include "outside_tools.h"
#include "pdfa_check.h"
#include "raw_pdf.h"
#include "test_files.h"

#include "tarvello/facturx/cii_writer.h"
#include "tarvello/facturx/pdf_embed.h"
#include "tarvello/facturx/pdfa_refusal.h"
#include "tarvello/facturx/pdfa_rules.h"
#include "tarvello/zugferd_export/pdfa_conversion.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFWriter.hh>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <new>

namespace tarvello::facturx {
namespace {

using testing::raw_pdf;
using testing::read_file;
using testing::run_tool;
using testing::write_file;

QByteArray stream_object(const QByteArray &dict, const QByteArray &data) {
    return "<< " + dict + " /Length " + QByteArray::number(data.size()) + " >>\nstream\n" + data +
           "\nendstream";
}

// One A4 page drawn by `content`, with `resources` and extra page entries.
QByteArray one_page_pdf(const QByteArray &content, const QByteArray &resources,
                        const QList<QByteArray> &more = {}, const QByteArray &page_extra = {}) {
    QList<QByteArray> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources << " + resources +
            " >> /Contents 4 0 R" + page_extra + " >>",
        stream_object({}, content),
    };
    return raw_pdf(objects + more);
}

QString refusal_of(const std::function<void()> &operation) {
    try {
        operation();
    } catch (const PdfaRefusal &refusal) {
        return QString::fromUtf8(refusal.what());
    }
    return QString();
}

class Pdfa : public ::testing::Test {
protected:
    QString path(const QString &name) const { return work_.filePath(name); }

    // The e-invoice of `source` as the export writes it: prepared, then embedded.
    QString export_imported(const QString &source, const QString &name,
                            const zugferd_export::PdfaLimits &limits = {}) {
        const QString folder = path(name + QStringLiteral("-work"));
        QDir().mkpath(folder);
        const QString visible = zugferd_export::pdfa_visible_pdf(source, folder, limits);
        const QString target = path(name + QStringLiteral(".pdf"));
        embed_in_pdf(visible, xml_, target);
        return target;
    }

    QTemporaryDir work_;
    const QByteArray xml_ = generate_xml(testing::invoice_map({}));
};

TEST_F(Pdfa, PaintedPagesBecomeAPdfA3File) {
    testing::write_plain_pdf(path(QStringLiteral("painted.pdf")), 2, QStringLiteral("Rechnung"));
    embed_in_pdf(path(QStringLiteral("painted.pdf")), xml_, path(QStringLiteral("out.pdf")));
    EXPECT_EQ(testing::pdfa3_findings(path(QStringLiteral("out.pdf"))), QStringList());
}

TEST_F(Pdfa, TheRawFileHasTheSyntaxPdfAAsks) {
    testing::write_plain_pdf(path(QStringLiteral("painted.pdf")));
    embed_in_pdf(path(QStringLiteral("painted.pdf")), xml_, path(QStringLiteral("out.pdf")));
    const QByteArray data = read_file(path(QStringLiteral("out.pdf")));
    ASSERT_TRUE(data.startsWith("%PDF-1.7\n%"));
    int high = 0;
    for (const char c : data.mid(10, 4)) {
        high += static_cast<unsigned char>(c) > 127;
    }
    EXPECT_EQ(high, 4) << "the comment after the header needs four bytes above 127";
    int streams = 0;
    for (qsizetype at = data.indexOf("endstream"); at >= 0;
         at = data.indexOf("endstream", at + 1)) {
        ++streams;
        EXPECT_EQ(data.at(at - 1), '\n') << "no end-of-line before endstream at " << at;
    }
    EXPECT_GE(streams, 4);
    EXPECT_TRUE(data.contains("/ID ["));
    EXPECT_FALSE(data.contains("/Encrypt"));

    // The same file without those end-of-lines fails our check.
    QPDF pdf;
    pdf.processFile(QFile::encodeName(path(QStringLiteral("out.pdf"))).constData());
    // qpdf keeps the name's pointer until the file is written.
    const QByteArray bare_name = QFile::encodeName(path(QStringLiteral("bare.pdf")));
    QPDFWriter writer(pdf, bare_name.constData());
    writer.write();
    EXPECT_TRUE(testing::pdfa3_findings(path(QStringLiteral("bare.pdf")))
                    .filter(QStringLiteral("endstream without an end-of-line"))
                    .size() == 1);
}

// Imported PDFs as other programs write them; each ends as a PDF/A-3 e-invoice.
TEST_F(Pdfa, EveryImportedPdfBecomesAPdfA3EInvoice) {
    if (!testing::tool_installed(QStringLiteral("gs"))) {
        QUITTORA_SKIP_OR_FAIL_IN_CI(
            "Ghostscript is not installed (scripts/install-deps installs it)");
    }
    {
        QPdfWriter writer(path(QStringLiteral("pdfa1b.pdf")));
        writer.setPdfVersion(QPagedPaintDevice::PdfVersion_A1b);
        writer.setTitle(QStringLiteral("Rechnung 17"));
        QPainter painter(&writer);
        painter.drawText(400, 800, QStringLiteral("Rechnung 17 – bereits PDF/A-1b"));
    }
    testing::write_plain_pdf(path(QStringLiteral("plain.pdf")), 3, QStringLiteral("Rechnung"));
    write_file(path(QStringLiteral("type1.pdf")),
               one_page_pdf("BT /F1 24 Tf 72 720 Td (Rechnung 17) Tj ET\n"
                            "BT /F2 12 Tf 72 690 Td (Summe: 119,00 EUR) Tj ET",
                            "/Font << /F1 5 0 R /F2 6 0 R >>",
                            {"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica "
                             "/Encoding /WinAnsiEncoding >>",
                             "<< /Type /Font /Subtype /Type1 /BaseFont /Times-Roman >>"}));
    write_file(
        path(QStringLiteral("cmyk.pdf")),
        one_page_pdf("0 0 0 1 k 72 600 200 100 re f 0.1 0.8 0 0 K 4 w 72 400 m 400 400 l S", ""));
    write_file(path(QStringLiteral("transparency.pdf")),
               one_page_pdf("/GS1 gs 1 0 0 rg 72 500 200 200 re f 0 0 1 rg 150 420 200 200 re f",
                            "/ExtGState << /GS1 << /Type /ExtGState /ca 0.5 /CA 0.5 >> >>", {},
                            " /Group << /S /Transparency /CS /DeviceRGB >>"));
    const struct {
        const char *source;
        bool converted;  // by Ghostscript, not kept as it was
    } cases[] = {
        {"plain.pdf", false}, {"pdfa1b.pdf", false}, {"transparency.pdf", false},
        {"type1.pdf", true},  {"cmyk.pdf", true},
    };
    QStringList written_files;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.source);
        const QString source = path(QString::fromLatin1(c.source));
        const QString name = QString::fromLatin1(c.source).chopped(4);
        const QString written = export_imported(source, name);
        written_files << written;
        EXPECT_EQ(testing::pdfa3_findings(written), QStringList());
        const testing::ToolRun check =
            run_tool(QStringLiteral("qpdf"), {QStringLiteral("--check"), written});
        EXPECT_EQ(check.exit_code, 0) << check.output.constData();
        EXPECT_EQ(QFile::exists(path(name + QStringLiteral("-work/ghostscript.pdf"))), c.converted);
        EXPECT_EQ(run_tool(QStringLiteral("pdftotext"), {written, QStringLiteral("-")}).output,
                  run_tool(QStringLiteral("pdftotext"), {source, QStringLiteral("-")}).output);
    }
    // A PDF/A-1b source keeps its own output intent.
    QPDF pdfa;
    pdfa.processFile(QFile::encodeName(path(QStringLiteral("pdfa1b.pdf"))).constData());
    EXPECT_EQ(pdfa.getRoot().getKey("/OutputIntents").getArrayNItems(), 1);
    const testing::EInvoiceCheck outside = testing::run_einvoice_check(written_files);
    if (!outside.not_run_because.isEmpty()) {
        QUITTORA_SKIP_OR_FAIL_IN_CI(outside.not_run_because.toStdString());
    }
    EXPECT_EQ(outside.run.exit_code, 0) << outside.run.output.constData();
}

TEST_F(Pdfa, TheRulesFindWhatKeepsPagesFromPdfA) {
    const QByteArray text = "BT /F1 12 Tf 72 720 Td (Rechnung) Tj ET";
    const QByteArray font = "/Font << /F1 5 0 R >>";
    const QByteArray helvetica = "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>";
    const struct {
        const char *label;
        QByteArray pdf;
        QString finding;  // empty: none
    } cases[] = {
        {"gray only", one_page_pdf("0.5 g 72 72 100 100 re f", ""), QString()},
        {"unembedded font", one_page_pdf(text, font, {helvetica}),
         QStringLiteral("die Schrift „Helvetica“ ist nicht eingebettet")},
        {"cmyk operator", one_page_pdf("0 0 0 1 k 72 72 100 100 re f", ""),
         QStringLiteral("sie verwendet CMYK-Gerätefarben, die ihr Ausgabeprofil nicht erlaubt")},
        {"cmyk image",
         one_page_pdf("/Im1 Do", "/XObject << /Im1 5 0 R >>",
                      {stream_object("/Type /XObject /Subtype /Image /Width 1 /Height 1 "
                                     "/ColorSpace /DeviceCMYK /BitsPerComponent 8",
                                     QByteArray(4, '\0'))}),
         QStringLiteral("sie verwendet CMYK-Gerätefarben, die ihr Ausgabeprofil nicht erlaubt")},
        {"inline image interpolated",
         one_page_pdf("BI /W 1 /H 1 /CS /G /BPC 8 /I true ID \x7f EI", ""),
         QStringLiteral("sie lässt Bilder weichzeichnen (Interpolate)")},
        {"lzw stream", one_page_pdf("", "", {stream_object("/Filter /LZWDecode", "\x80\x0b")}),
         QStringLiteral("sie enthält LZW-komprimierte Daten")},
        {"javascript action",
         raw_pdf({"<< /Type /Catalog /Pages 2 0 R /OpenAction << /S /JavaScript /JS (app.alert(1)) "
                  ">> >>",
                  "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                  "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] >>"}),
         QStringLiteral("sie enthält eine Aktion der Art „JavaScript“")},
        {"launch action in a link",
         one_page_pdf("", "",
                      {"<< /Type /Annot /Subtype /Link /Rect [0 0 10 10] /F 4 "
                       "/A << /S /Launch /F (calc.exe) >> >>"},
                      " /Annots [5 0 R]"),
         QStringLiteral("sie enthält eine Aktion der Art „Launch“")},
        {"hidden annotation",
         one_page_pdf("", "", {"<< /Type /Annot /Subtype /Text /Rect [0 0 10 10] /F 2 >>"},
                      " /Annots [5 0 R]"),
         QStringLiteral("sie enthält Anmerkungen, die nicht gedruckt werden")},
        {"unknown operator", one_page_pdf("72 72 m 1 2 zz", ""),
         QStringLiteral("ihr Seiteninhalt enthält Befehle, die PDF/A nicht kennt")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        const QString file = path(QString::fromLatin1(c.label) + QStringLiteral(".pdf"));
        write_file(file, c.pdf);
        QPDF pdf;
        pdf.processFile(QFile::encodeName(file).constData());
        const QStringList findings = pdfa_page_findings(pdf, true);
        if (c.finding.isEmpty()) {
            EXPECT_EQ(findings, QStringList());
        } else {
            EXPECT_TRUE(findings.contains(c.finding))
                << findings.join(QLatin1Char('|')).toStdString();
        }
    }
}

TEST_F(Pdfa, AContentBeyondItsBoundStopsTheCheck) {
    const QByteArray content = QByteArray(2 << 20, ' ');
    write_file(path(QStringLiteral("big.pdf")),
               one_page_pdf("", "",
                            {stream_object("/Type /XObject /Subtype /Form /BBox [0 0 1 1] "
                                           "/Filter /FlateDecode",
                                           qCompress(content).mid(4))}));
    QPDF pdf;
    pdf.processFile(QFile::encodeName(path(QStringLiteral("big.pdf"))).constData());
    EXPECT_THROW(pdfa_page_findings(pdf, true, ContentLimits{1 << 20}), std::bad_alloc);
}

TEST_F(Pdfa, ARefusalSaysWhyInGermanAndLeavesNoVisiblePdf) {
    write_file(path(QStringLiteral("type1.pdf")),
               one_page_pdf("BT /F1 24 Tf 72 720 Td (Rechnung) Tj ET", "/Font << /F1 5 0 R >>",
                            {"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"}));
    write_file(path(QStringLiteral("langsam")), "#!/bin/sh\nexec sleep 30\n");
    QFile(path(QStringLiteral("langsam")))
        .setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const QString source = path(QStringLiteral("type1.pdf"));
    const QString start =
        QStringLiteral("Die PDF-Datei „%1“ kann nicht in PDF/A-3 umgewandelt werden: ").arg(source);
    const QString font = QStringLiteral("die Schrift „Helvetica“ ist nicht eingebettet");
    const struct {
        const char *label;
        QString ghostscript;
        std::chrono::milliseconds time;
        QString reason;
    } cases[] = {
        {"no Ghostscript", path(QStringLiteral("fehlt")), std::chrono::seconds(60),
         font +
             QStringLiteral(", und Ghostscript, das sie umwandeln könnte, ist nicht installiert")},
        {"Ghostscript fails", QStringLiteral("false"), std::chrono::seconds(60),
         font + QStringLiteral(", und Ghostscript konnte sie nicht umwandeln")},
        {"Ghostscript hangs", path(QStringLiteral("langsam")), std::chrono::seconds(2),
         QStringLiteral("die Umwandlung dauerte länger als 2 Sekunden")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        const QString folder = path(QString::fromLatin1(c.label));
        QDir().mkpath(folder);
        zugferd_export::PdfaLimits limits;
        limits.ghostscript = c.ghostscript;
        limits.time = c.time;
        EXPECT_EQ(refusal_of([&] {
                      zugferd_export::pdfa_visible_pdf(source, folder, limits);
                  }).toStdString(),
                  (start + c.reason).toStdString());
        EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/sichtbar.pdf")));
    }
}

// A page whose content inflates beyond what the helper reads: refused, whatever
// the helper's memory limit.
TEST_F(Pdfa, AContentThatInflatesBeyondItsBoundIsRefusedAsTooComplex) {
    const QByteArray content = testing::deflated_zeros(qint64(300) << 20);
    write_file(
        path(QStringLiteral("gross.pdf")),
        raw_pdf({"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                 "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Contents 4 0 R >>",
                 stream_object("/Filter /FlateDecode", content)}));
    const QString source = path(QStringLiteral("gross.pdf"));
    EXPECT_EQ(
        refusal_of([&] { zugferd_export::pdfa_visible_pdf(source, work_.path()); }).toStdString(),
        QStringLiteral("Die PDF-Datei „%1“ kann nicht in PDF/A-3 umgewandelt werden: sie ist "
                       "zu komplex, um umgewandelt zu werden")
            .arg(source)
            .toStdString());
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("sichtbar.pdf"))));
}

// A stream that inflates twice over to 64 MiB, hung off the catalog, is copied
// byte for byte: neither the helper nor the embedding decodes it.
TEST_F(Pdfa, AnImportedPdfsStreamsAreCopiedAsTheyAre) {
    testing::write_plain_pdf(path(QStringLiteral("plain.pdf")));
    const std::string bomb =
        qCompress(qCompress(QByteArray(64 << 20, '\0')).mid(4)).mid(4).toStdString();
    testing::write_with_inflating_stream(path(QStringLiteral("plain.pdf")), bomb,
                                         path(QStringLiteral("bomb.pdf")));
    const QString written =
        export_imported(path(QStringLiteral("bomb.pdf")), QStringLiteral("out"));
    QPDF pdf;
    pdf.processFile(QFile::encodeName(written).constData());
    QPDFObjectHandle ballast = pdf.getRoot().getKey("/Ballast");
    ASSERT_TRUE(ballast.isStream());
    const std::shared_ptr<Buffer> raw = ballast.getRawStreamData();
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(raw->getBuffer()), raw->getSize()), bomb);
    EXPECT_LT(QFileInfo(written).size(), 200 * 1024);
}

}  // namespace
}  // namespace tarvello::facturx
