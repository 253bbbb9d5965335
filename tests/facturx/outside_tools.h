// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

namespace tarvello::testing {

// Checks of e-invoice files by programs no one here wrote.
struct ToolRun {
    int exit_code = -1;
    QByteArray output;  // standard output
    QByteArray errors;  // standard error
};

ToolRun run_tool(const QString &program, const QStringList &arguments);
bool tool_installed(const QString &program);

// The folder of the Factur-X XSD files; empty when absent.
QString schema_folder();
// The file names pdfdetach lists in `pdf`.
QStringList attachment_names(const QString &pdf);
// The attachment `name` of `pdf` as pdfdetach saves it.
QByteArray detached_file(const QString &pdf, const QString &name);

// The EN 16931 business rules for CII, run by Saxon-HE once over every XML file
// of `folder`: for each file name, the rules it fails that are flagged fatal.
// Empty reason: ran. Otherwise why the rules could not run.
struct SchematronResult {
    QString not_run_because;
    QMap<QString, QStringList> fatal_by_file;
    QMap<QString, QStringList> warnings_by_file;
};
SchematronResult run_en16931_rules(const QString &folder);
// The same for the XRechnung 3.0 rules for CII, which an XRechnung must pass too.
SchematronResult run_xrechnung_rules(const QString &folder);

// The shared end-to-end check einvoice-check.py (beside the EN 16931 rules) over
// `pdfs`, all fonts required embedded. Empty reason: ran, with its run.
struct EInvoiceCheck {
    QString not_run_because;
    ToolRun run;
};
EInvoiceCheck run_einvoice_check(const QStringList &pdfs);
// Whether the check passed every one of `files` files: it ended well and its summary says so.
bool passed_every_file(const EInvoiceCheck &check, qsizetype files);

}  // namespace tarvello::testing

// In a test body: every one of `files` passes einvoice-check.py; where it cannot
// run, the test skips (and fails in CI). A macro, for the skip ends the test.
#define QUITTORA_EXPECT_EINVOICE_CHECK_PASSES(files)                                \
    do {                                                                            \
        const ::tarvello::testing::EInvoiceCheck check_ =                           \
            ::tarvello::testing::run_einvoice_check(files);                         \
        if (!check_.not_run_because.isEmpty()) {                                    \
            QUITTORA_SKIP_OR_FAIL_IN_CI(check_.not_run_because.toStdString());      \
        }                                                                           \
        EXPECT_TRUE(::tarvello::testing::passed_every_file(check_, (files).size())) \
            << check_.run.output.constData();                                       \
    } while (false)
