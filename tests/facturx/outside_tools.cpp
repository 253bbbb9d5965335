// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "outside_tools.h"

#include "xml_query.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace tarvello::testing {

// Starts the program directly, without a shell, and waits for it to end, so the arguments need no
// quoting. Output and errors are kept apart because callers parse the output.
ToolRun run_tool(const QString &program, const QStringList &arguments) {
    QProcess process;
    process.start(program, arguments);
    ToolRun run;
    // Also taken when the program could not be started, not only after the two minutes; the exit
    // code is then left as ToolRun sets it, and the reason is in `errors`.
    if (!process.waitForFinished(120000)) {
        run.errors = process.errorString().toUtf8();
        return run;
    }
    // After a crash the exit code has no meaning, so it becomes -1 and cannot pass for success.
    run.exit_code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.output = process.readAllStandardOutput();
    run.errors = process.readAllStandardError();
    return run;
}

bool tool_installed(const QString &program) {
    return !QStandardPaths::findExecutable(program).isEmpty();
}

// Returns the folder only if the EN 16931 schema is in it; callers take an empty text as "no
// schema".
QString schema_folder() {
    const QString folder = QStringLiteral(QUITTORA_FACTURX_XSD_DIR);
    return QFile::exists(folder + QStringLiteral("/Factur-X_1.07.3_EN16931.xsd")) ? folder
                                                                                  : QString();
}

QStringList attachment_names(const QString &pdf) {
    QStringList names;
    // Matches the entries of the listing, such as "1: factur-x.xml", and skips the line with the
    // number of files, which has no such prefix.
    static const QRegularExpression entry(QStringLiteral("^\\s*\\d+:\\s*(.+)$"));
    const QStringList lines =
        QString::fromUtf8(
            run_tool(QStringLiteral("pdfdetach"), {QStringLiteral("-list"), pdf}).output)
            .split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        const QRegularExpressionMatch match = entry.match(line);
        if (match.hasMatch()) {
            names << match.captured(1).trimmed();
        }
    }
    return names;
}

QByteArray detached_file(const QString &pdf, const QString &name) {
    QTemporaryDir folder;
    const QString saved = folder.filePath(QStringLiteral("detached"));
    // pdfdetach counts attachments from 1 and indexOf from 0. A name that is not found gives -1,
    // and so the index 0, which is caught below.
    const int index = int(attachment_names(pdf).indexOf(name)) + 1;
    if (index == 0) {
        return {};
    }
    run_tool(QStringLiteral("pdfdetach"),
             {QStringLiteral("-save"), QString::number(index), QStringLiteral("-o"), saved, pdf});
    QFile file(saved);
    // If pdfdetach saved nothing, the file cannot be opened and the result is empty, the same as
    // for an unknown name. The content is read before the temporary folder goes away.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

namespace {

// Runs one set of rules over all XML files of a folder with a single start of Java. Whatever keeps
// the rules from running is put into `not_run_because`, so a caller has to look there before it
// reads empty findings as a pass.
SchematronResult run_rules(const QString &folder, const QString &rules) {
    SchematronResult result;
    const QString saxon = QStringLiteral("/usr/share/java/Saxon-HE.jar");
    if (!QFile::exists(rules)) {
        result.not_run_because = QStringLiteral("the rules are not at ") + rules;
    } else if (!QFile::exists(saxon) || !tool_installed(QStringLiteral("java"))) {
        result.not_run_because = QStringLiteral("Saxon-HE or Java is not installed");
    }
    if (!result.not_run_because.isEmpty()) {
        return result;
    }
    QTemporaryDir reports;
    // With a folder as source, Saxon writes one report per input file into the output folder,
    // under the name of the input.
    const ToolRun run =
        run_tool(QStringLiteral("java"),
                 {QStringLiteral("-cp"), saxon, QStringLiteral("net.sf.saxon.Transform"),
                  QStringLiteral("-s:") + folder, QStringLiteral("-xsl:") + rules,
                  QStringLiteral("-o:") + reports.path()});
    if (run.exit_code != 0) {
        result.not_run_because = QStringLiteral("Saxon failed: ") + QString::fromUtf8(run.errors);
        return result;
    }
    // Goes through the inputs, not the reports: a file without a report gets an entry of its own
    // that counts as fatal instead of dropping out.
    for (const QString &name : QDir(folder).entryList({QStringLiteral("*.xml")}, QDir::Files)) {
        QFile report(reports.filePath(name));
        if (!report.open(QIODevice::ReadOnly)) {
            result.fatal_by_file[name] = QStringList{QStringLiteral("(no report)")};
            continue;
        }
        const QByteArray svrl = report.readAll();
        // The entry is made even if no rule failed, so the size of the map is the number of files
        // judged.
        result.fatal_by_file[name] =
            xpath_values(svrl, QStringLiteral("//svrl:failed-assert[@flag='fatal']/@id"));
        result.warnings_by_file[name] =
            xpath_values(svrl, QStringLiteral("//svrl:failed-assert[@flag='warning']/@id"));
    }
    return result;
}

}  // namespace

SchematronResult run_en16931_rules(const QString &folder) {
    return run_rules(folder, QStringLiteral(QUITTORA_EN16931_RULES));
}

SchematronResult run_xrechnung_rules(const QString &folder) {
    return run_rules(folder, QStringLiteral(QUITTORA_XRECHNUNG_RULES));
}

EInvoiceCheck run_einvoice_check(const QStringList &pdfs) {
    EInvoiceCheck check;
    // The script is looked for in the folder of the EN 16931 rules, so only one path has to be
    // configured.
    const QString script = QFileInfo(QStringLiteral(QUITTORA_EN16931_RULES))
                               .dir()
                               .filePath(QStringLiteral("einvoice-check.py"));
    if (!QFile::exists(script)) {
        check.not_run_because =
            QStringLiteral("einvoice-check.py is not beside the EN 16931 rules");
        return check;
    }
    // Checked beforehand so that a missing program is reported as "not run" and not as a failure
    // of the invoices.
    for (const char *tool : {"python3", "java", "qpdf", "pdfdetach", "xmllint", "pdffonts"}) {
        if (!tool_installed(QString::fromLatin1(tool))) {
            check.not_run_because =
                QString::fromLatin1(tool) +
                QStringLiteral(" is not installed (scripts/install-deps installs it)");
            return check;
        }
    }
    check.run = run_tool(
        QStringLiteral("python3"),
        QStringList{script, QStringLiteral("--xsd"), schema_folder(), QStringLiteral("--painted")} +
            pdfs);
    return check;
}

// The exit code alone would not show how many files were looked at, so the summary must name the
// expected number too. Each %1 takes the same value: for 7 files the output has to contain "files
// 7; structure ok 7/7; XSD ok 7/7; EN 16931 rules clean 7/7".
bool passed_every_file(const EInvoiceCheck &check, qsizetype files) {
    const QString summary =
        QStringLiteral("files %1; structure ok %1/%1; XSD ok %1/%1; EN 16931 rules clean %1/%1")
            .arg(files);
    return check.not_run_because.isEmpty() && check.run.exit_code == 0 &&
           check.run.output.contains(summary.toUtf8());
}

}  // namespace tarvello::testing
