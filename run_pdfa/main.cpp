// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
//
// quittora-pdfa MEMORY_BYTES SOURCE TARGET [CONVERTED PROGRAM ARGUMENT...]
//
// The helper in which Quittora reads an imported PDF for the e-invoice, so
// that no file can exhaust or freeze the window. It runs with an
// address-space limit and dies with the program. It reads the pages,
// contents included, against the PDF/A-3 rules: when nothing stands in the
// way it writes TARGET (streams as they are, no object streams). Otherwise
// it runs PROGRAM (Ghostscript, which writes CONVERTED) under the same limits
// and checks CONVERTED the same way. What stood in the way is printed, one
// finding a line.
#include "tarvello/facturx/pdf_source.h"
#include "tarvello/facturx/pdfa_rules.h"
#include "tarvello/io/process_limits.h"
#include "tarvello/zugferd_export/pdfa_conversion.h"

#include <QFile>

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <optional>

namespace {

using namespace tarvello;
using zugferd_export::PdfaHelperExit;

// Nothing it writes is larger than a few times its input.
constexpr rlim_t kLargestFile = rlim_t(4) << 30;

int say(const QString &text, int code) {
    std::fputs(text.toUtf8().constData(), stdout);
    std::fflush(stdout);
    return code;
}

// Opens and checks `source`; true when it may become the visible PDF as it is.
// Contents are read only when the rest already passes.
bool passes(QPDF &pdf, const QString &source, QStringList &findings) {
    facturx::open_pdf_source(pdf, source);
    try {
        findings = facturx::pdfa_page_findings(pdf, false);
        if (findings.isEmpty()) {
            findings = facturx::pdfa_page_findings(pdf, true);
        }
    } catch (const std::bad_alloc &) {
        throw;
    } catch (const std::exception &error) {
        throw facturx::unreadable_pdf(source, error);
    }
    return findings.isEmpty();
}

// Runs `argv` as a child that dies with this process and says nothing; its exit code.
int run(char **argv) {
    const pid_t child = ::fork();
    if (child == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        const int quiet = ::open("/dev/null", O_RDWR);
        ::dup2(quiet, 1);
        ::dup2(quiet, 2);
        char *no_environment[] = {nullptr};
        ::execve(argv[0], argv, no_environment);
        ::_exit(127);
    }
    int status = 0;
    while (child > 0 && ::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return child > 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int prepare(int argc, char **argv) {
    const QString source = QFile::decodeName(argv[2]);
    const QString target = QFile::decodeName(argv[3]);
    QStringList findings;
    std::optional<QPDF> pdf(std::in_place);
    try {
        if (!passes(*pdf, source, findings)) {
            if (argc < 6) {
                return say(findings.join(QLatin1Char('\n')), PdfaHelperExit::NeedsConversion);
            }
            if (run(argv + 5) != 0) {
                return say(findings.join(QLatin1Char('\n')), PdfaHelperExit::ConversionFailed);
            }
            pdf.emplace();
            bool converted = false;
            try {
                converted = passes(*pdf, QFile::decodeName(argv[4]), findings);
            } catch (const std::bad_alloc &) {
                throw;
            } catch (const std::exception &) {
                findings = QStringList{QStringLiteral("sie ist nicht lesbar")};
            }
            if (!converted) {
                return say(findings.join(QLatin1Char('\n')), PdfaHelperExit::StillNotPdfa);
            }
        }
        facturx::write_pdf(*pdf, target, facturx::PdfCopy::WorkingCopy);
    } catch (const std::bad_alloc &) {
        throw;
    } catch (const std::exception &error) {
        return say(QString::fromUtf8(error.what()), PdfaHelperExit::Unreadable);
    }
    return PdfaHelperExit::Prepared;
}

}  // namespace

int main(int argc, char **argv) {
    if (argc != 4 && argc < 6) {
        return 2;
    }
    io::limit_process(2, rlim_t(std::strtoull(argv[1], nullptr, 10)), kLargestFile);
    try {
        return prepare(argc, argv);
    } catch (const std::bad_alloc &) {
        return PdfaHelperExit::TooComplex;
    }
}
