// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/zugferd_export/pdfa_conversion.h"

#include "tarvello/facturx/pdfa_refusal.h"
#include "tarvello/facturx/srgb_profile.h"
#include "tarvello/io/bounded_process.h"
#include "tarvello/io/file_errors.h"
#include "tarvello/io/helper_program.h"
#include "tarvello/io/shown_path.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <stdexcept>

namespace tarvello::zugferd_export {

namespace {

using facturx::PdfaRefusal;
using Clock = std::chrono::steady_clock;

// The path is made absolute, so it holds whatever folder a child process works in and cannot begin
// with a dash and pass for an option.
QByteArray native(const QString &path) {
    return QFile::encodeName(QFileInfo(path).absoluteFilePath());
}

// A PostScript string literal of `bytes`.
QByteArray postscript_string(const QByteArray &bytes) {
    // Parentheses delimit the literal and a backslash escapes, so a folder named a)b has to become
    // (a\)b); unescaped, the literal would end after the a.
    QByteArray text = "(";
    for (const char c : bytes) {
        if (c == '\\' || c == '(' || c == ')') {
            text += '\\';
        }
        text += c;
    }
    return text + ")";
}

// A file of the work folder, which lives no longer than the export: no need
// to wait for the disk.
void write_working_file(const QString &path, const QByteArray &data) {
    QFile file(path);
    // Writes are buffered, so a full disk may show only at the flush. Left to the destructor's
    // close, that error would go unnoticed.
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.flush()) {
        throw std::runtime_error(
            QStringLiteral("Die Datei „%1“ kann nicht geschrieben werden: %2")
                .arg(io::shown_path(path), io::german_file_error(file, io::FileUse::Writing))
                .toStdString());
    }
}

// Ghostscript's PDF/A output intent: our sRGB profile.
QByteArray intent_definitions(const QString &profile_path) {
    // The script opens the profile by the absolute path put in here, so that file must still be
    // there when Ghostscript runs. Each object is defined before it is filled or referred to, and
    // the catalog entry comes last. /N 3 is the number of colour components, as the profile is
    // RGB.
    return "/ICCProfile " + postscript_string(native(profile_path)) +
           " def\n"
           "[/_objdef {icc_PDFA} /type /stream /OBJ pdfmark\n"
           "[{icc_PDFA} << /N 3 >> /PUT pdfmark\n"
           "[{icc_PDFA} ICCProfile (r) file /PUT pdfmark\n"
           "[/_objdef {OutputIntent_PDFA} /type /dict /OBJ pdfmark\n"
           "[{OutputIntent_PDFA} << /Type /OutputIntent /S /GTS_PDFA1\n"
           "  /DestOutputProfile {icc_PDFA} /OutputConditionIdentifier (sRGB IEC61966-2.1)\n"
           "  /Info (sRGB IEC61966-2.1) /RegistryName (http://www.color.org) >> /PUT pdfmark\n"
           "[{Catalog} << /OutputIntents [ {OutputIntent_PDFA} ] >> /PUT pdfmark\n";
}

}  // namespace

// Besides building the command, this writes the two files that the command refers to, so the work
// folder must exist and be writable, and must stay until Ghostscript has run.
QList<QByteArray> ghostscript_command(const QString &ghostscript, const QString &source_pdf,
                                      const QString &work_folder) {
    const QString profile = QDir(work_folder).filePath(QStringLiteral("sRGB.icc"));
    const QString definitions = QDir(work_folder).filePath(QStringLiteral("pdfa_intent.ps"));
    write_working_file(profile, facturx::srgb_profile());
    write_working_file(definitions, intent_definitions(profile));
    // Ghostscript reads a % in the output name as a page number.
    QByteArray output = native(QDir(work_folder).filePath(QStringLiteral("ghostscript.pdf")));
    // A folder named 50% is passed as 50%%, which Ghostscript turns back into 50% when it creates
    // the file.
    output.replace("%", "%%");
    // Ghostscript runs its input files in the order given, so the definitions stand before the
    // source. -dSAFER bars scripts from reading other files, hence the read permission for the
    // work folder, where the definitions open the profile.
    return {native(ghostscript),
            "-q",
            "-dNOPAUSE",
            "-dBATCH",
            "-dSAFER",
            "-sDEVICE=pdfwrite",
            "-dPDFA=3",
            "-dPDFACompatibilityPolicy=1",
            "-sColorConversionStrategy=RGB",
            "-sProcessColorModel=DeviceRGB",
            "-dEmbedAllFonts=true",
            "-dAutoRotatePages=/None",
            "-sOutputFile=" + output,
            "--permit-file-read=" + native(work_folder) + "/",
            native(definitions),
            native(source_pdf)};
}

namespace {

// One attempt at preparing one PDF. The checking and converting happen in a helper process bounded
// in time and memory; this class puts together its arguments and translates how it ended into a
// path or an exception. PdfaRefusal speaks about the document, std::runtime_error about the
// installation, the work files or an unreadable PDF.
class Preparation {
public:
    // The deadline starts here, so finding Ghostscript and writing its files count against the
    // limit as well. A missing helper throws from here, before anything is written.
    Preparation(const QString &source_pdf, const QString &work_folder, const PdfaLimits &limits)
        : source_(source_pdf),
          work_(work_folder),
          limits_(limits),
          deadline_(Clock::now() + limits.time),
          helper_(pdfa_helper_program()),
          visible_(QDir(work_folder).filePath(QStringLiteral("sichtbar.pdf"))) {}

    QString run() {
        // An empty result is no error yet: the helper is still run and may report that the PDF is
        // prepared without a conversion. Only NeedsConversion turns the absence into a refusal.
        const QString ghostscript = QStandardPaths::findExecutable(
            limits_.ghostscript.isEmpty() ? QStringLiteral("gs") : limits_.ghostscript);
        // The helper's arguments go by position: memory limit, source and target, and with
        // Ghostscript found also its output file and then its whole command.
        QList<QByteArray> arguments = {QByteArray::number(limits_.memory_bytes), native(source_),
                                       native(visible_)};
        if (!ghostscript.isEmpty()) {
            // This is the real file name, with any % left single; only the name inside
            // Ghostscript's own command has it doubled. Both must mean the same file.
            arguments << native(QDir(work_).filePath(QStringLiteral("ghostscript.pdf")));
            arguments += ghostscript_command(ghostscript, source_, work_);
        }
        const io::BoundedRun run = io::run_bounded(helper_, arguments, deadline_);
        // These two ends have no exit code to interpret, so they are dealt with before the switch.
        // The limit counts milliseconds: 90000 is shown as 90 seconds.
        if (run.end == io::BoundedRun::End::TimedOut) {
            throw PdfaRefusal(source_, QStringLiteral("die Umwandlung dauerte länger als %1 "
                                                      "Sekunden")
                                           .arg(limits_.time.count() / 1000));
        }
        if (run.end == io::BoundedRun::End::NotStarted) {
            throw std::runtime_error(
                "Das Umwandlungsmodul „quittora-pdfa“ konnte nicht gestartet werden. Bitte "
                "installieren Sie Quittora neu.");
        }
        // The helper's lines become one phrase for the messages below: "a\nb\n" gives "a; b".
        // Trimming first keeps the last line break from adding an empty finding.
        const QString findings = QString::fromUtf8(run.output)
                                     .trimmed()
                                     .split(QLatin1Char('\n'))
                                     .join(QStringLiteral("; "));
        // The exit code means something only when the helper ended by itself; whatever other end
        // is left here is reported as too complex.
        switch (run.end == io::BoundedRun::End::Exited ? run.exit_code : TooComplex) {
            case Prepared:
                return visible_;
            // Here the output is the complete message for the user, so it is passed on as it came
            // instead of being joined into findings.
            case Unreadable:
                throw std::runtime_error(run.output.toStdString());
            case NeedsConversion:
                throw PdfaRefusal(source_, findings + QStringLiteral(", und Ghostscript, das sie "
                                                                     "umwandeln könnte, ist nicht "
                                                                     "installiert"));
            case ConversionFailed:
                throw PdfaRefusal(source_, findings + QStringLiteral(", und Ghostscript konnte "
                                                                     "sie nicht umwandeln"));
            case StillNotPdfa:
                throw PdfaRefusal(
                    source_,
                    QStringLiteral("auch nach der Umwandlung mit Ghostscript: ") + findings);
            case TooComplex:
                throw PdfaRefusal(source_, QStringLiteral("sie ist zu komplex, um umgewandelt "
                                                          "zu werden"));
            // An exit code outside the agreed ones says nothing about the PDF itself, so the text
            // only says that the check broke off.
            default:
                throw PdfaRefusal(source_, QStringLiteral("ihre Prüfung brach ab"));
        }
    }

private:
    QString source_;
    QString work_;
    PdfaLimits limits_;
    // Taken from the steady clock, so setting the system time during a run neither shortens nor
    // extends it.
    Clock::time_point deadline_;
    QByteArray helper_;
    QString visible_;
};

}  // namespace

// Throws rather than returning an empty path, so a caller can start the result without checking
// it.
QByteArray pdfa_helper_program() {
    const QByteArray path = io::installed_helper("quittora-pdfa");
    if (path.isEmpty()) {
        throw std::runtime_error(
            "Das Umwandlungsmodul „quittora-pdfa“ wurde nicht gefunden. Bitte installieren Sie "
            "Quittora neu.");
    }
    return path;
}

// The returned path lies inside `work_folder`, so the caller has to be done with the file before
// removing that folder.
QString pdfa_visible_pdf(const QString &source_pdf, const QString &work_folder,
                         const PdfaLimits &limits) {
    return Preparation(source_pdf, work_folder, limits).run();
}

}  // namespace tarvello::zugferd_export
