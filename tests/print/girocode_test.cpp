// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/core/epc_payload.h"
#include "tarvello/print/invoice_painter.h"

#include <QDir>
#include <QPageSize>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tarvello {
namespace {

QByteArray run(const QString &program, const QStringList &arguments) {
    QProcess process;
    process.start(program, arguments);
    EXPECT_TRUE(process.waitForFinished(60000)) << program.toStdString();
    EXPECT_EQ(process.exitCode(), 0)
        << program.toStdString() << ": " << process.readAllStandardError().toStdString();
    return process.readAllStandardOutput();
}

// An invoice whose seller is paid at `iban`.
InvoiceFields invoice(const QString &number, const QString &iban) {
    InvoiceFields fields;
    fields.fields = {{field_key(InvoiceField::invoice_number), number},
                     {field_key(InvoiceField::invoice_date), QStringLiteral("07.03.2025")},
                     {field_key(InvoiceField::seller_name), QStringLiteral("Müller & Söhne GmbH")},
                     {field_key(InvoiceField::seller_iban), iban},
                     {field_key(InvoiceField::seller_bic), QStringLiteral("BYLADEM1001")},
                     {field_key(InvoiceField::seller_bank), QStringLiteral("Beispielbank")},
                     {field_key(InvoiceField::buyer_name), QStringLiteral("Kunde AG")}};
    fields.rows = {
        {{"1", "3", "Stück", "Beratung", "100,00", "", "300,00"}, QString(), true, std::nullopt},
        {{"2", "1", "Stück", "Anfahrt", "59,61", "", "59,61"}, QString(), true, std::nullopt}};
    return fields;
}

// The codes found on the page, as zbarimg reads them from the page as pdftoppm renders it.
QStringList codes_on_page(const InvoiceFields &fields, const CompanyProfile &profile) {
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("rechnung.pdf"));
    {
        QPdfWriter writer(pdf);
        writer.setResolution(96);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
        paint_invoice(
            writer, fields, profile,
            TaxMode{QStringLiteral("19 % Umsatzsteuer"), QStringLiteral("19"), {}, {}, {}, {}});
    }
    run(QStringLiteral("pdftoppm"),
        {QStringLiteral("-r"), QStringLiteral("200"), QStringLiteral("-png"),
         QStringLiteral("-singlefile"), pdf, dir.filePath(QStringLiteral("seite"))});
    QProcess zbar;
    zbar.start(QStringLiteral("zbarimg"),
               {QStringLiteral("--raw"), QStringLiteral("-q"), QStringLiteral("-Sbinary"),
                dir.filePath(QStringLiteral("seite.png"))});
    EXPECT_TRUE(zbar.waitForFinished(60000));
    // zbarimg ends with 4 when it finds no code.
    QByteArray found = zbar.readAllStandardOutput();
    if (found.endsWith('\n') && !found.endsWith("\n\n")) {
        found.chop(1);  // the line end zbarimg may add, not the code's own
    }
    return found.isEmpty() ? QStringList() : QStringList{QString::fromUtf8(found)};
}

TEST(GiroCode, ThePaintedPageCarriesExactlyTheTransferOfTheInvoice) {
    const CompanyProfile profile;  // the page names the invoice's own seller
    // 359,61 net and 19 % VAT: 427,94 €.
    EXPECT_EQ(codes_on_page(invoice(QStringLiteral("RE-2025-0042"),
                                    QStringLiteral("DE02 1203 0000 0000 2020 51")),
                            profile)
                  .join("|")
                  .toStdString(),
              std::string("BCD\n002\n1\nSCT\nBYLADEM1001\nMüller & Söhne GmbH\n"
                          "DE02120300000000202051\nEUR427.94\n\n\nRE-2025-0042"));

    // No IBAN, or one that fails its check: no code at all.
    for (const char *iban : {"", "DE03120300000000202051"}) {
        EXPECT_EQ(
            codes_on_page(invoice(QStringLiteral("RE-1"), QString::fromLatin1(iban)), profile),
            QStringList())
            << iban;
    }
}

}  // namespace
}  // namespace tarvello
