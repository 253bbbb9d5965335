// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
//
// quittora-pdfa MEMORY_BYTES prepare SOURCE TARGET
// quittora-pdfa MEMORY_BYTES exec PROGRAM ARGUMENT...
//
// The helper in which Quittora reads an imported PDF for the e-invoice, so
// that no file can exhaust or freeze the window. It runs with an
// address-space limit and dies with the program. "prepare" reads the pages,
// contents included, against the PDF/A-3 rules: when nothing stands in the
// way it writes TARGET (streams as they are, no object streams); otherwise
// it prints its findings. "exec" runs PROGRAM (Ghostscript) under the same
// limits.
#include "tarvello/facturx/pdf_source.h"
#include "tarvello/facturx/pdfa_rules.h"
#include "tarvello/zugferd_export/pdfa_conversion.h"

#include <QFile>

#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

using namespace tarvello;
using zugferd_export::PdfaHelperExit;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

void set_limit(int resource, rlim_t value) {
    const rlimit limit{value, value};
    ::setrlimit(resource, &limit);
}

void confine(rlim_t memory_bytes) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    ::syscall(SYS_close_range, 3U, ~0U, 0);
    // The address sanitizer reserves terabytes of shadow memory up front.
    if (!kAddressSanitizer) {
        set_limit(RLIMIT_AS, memory_bytes);
    }
    set_limit(RLIMIT_CORE, 0);
    // Nothing it writes is larger than a few times its input.
    set_limit(RLIMIT_FSIZE, rlim_t(4) << 30);
}

int say(const QString &text, int code) {
    std::fputs(text.toUtf8().constData(), stdout);
    std::fflush(stdout);
    return code;
}

int prepare(const QString &source, const QString &target) {
    QPDF pdf;
    try {
        facturx::open_pdf_source(pdf, source);
    } catch (const std::bad_alloc &) {
        throw;
    } catch (const std::exception &error) {
        return say(QString::fromUtf8(error.what()), PdfaHelperExit::Unreadable);
    }
    QStringList findings;
    try {
        findings = facturx::pdfa_page_findings(pdf, true);
    } catch (const std::bad_alloc &) {
        throw;
    } catch (const std::exception &error) {
        return say(facturx::unreadable_pdf(source, error).what(), PdfaHelperExit::Unreadable);
    }
    if (!findings.isEmpty()) {
        return say(findings.join(QLatin1Char('\n')), PdfaHelperExit::NeedsConversion);
    }
    try {
        facturx::write_pdf(pdf, target, false);
    } catch (const std::bad_alloc &) {
        throw;
    } catch (const std::exception &error) {
        return say(QString::fromUtf8(error.what()), PdfaHelperExit::Unreadable);
    }
    return PdfaHelperExit::Prepared;
}

}  // namespace

int main(int argc, char **argv) {
    if (argc < 4) {
        return 2;
    }
    confine(rlim_t(std::strtoull(argv[1], nullptr, 10)));
    if (std::strcmp(argv[2], "exec") == 0) {
        char *no_environment[] = {nullptr};
        ::execve(argv[3], argv + 3, no_environment);
        return 127;
    }
    if (std::strcmp(argv[2], "prepare") != 0 || argc != 5) {
        return 2;
    }
    try {
        return prepare(QFile::decodeName(argv[3]), QFile::decodeName(argv[4]));
    } catch (const std::bad_alloc &) {
        return PdfaHelperExit::TooComplex;
    }
}
