// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
//
// A reader that a hostile file has taken over (the stand-in
// compromised_reader.cpp, started as the real one is): it reaches nothing
// outside its sandbox, and whatever it answers or fails to answer ends the
// read within its bounds with a German message.
#include "tarvello/parser/extraction.h"
#include "tarvello/parser/worker_read.h"

#include "qstring_printer.h"
#include "test_files.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <gtest/gtest.h>

#include <sys/prctl.h>

#include <iostream>

namespace tarvello::parser {
namespace {

using namespace std::chrono_literals;

const QByteArray kStandIn = QByteArrayLiteral(QUITTORA_COMPROMISED_READER);

class CompromisedReader : public ::testing::Test, protected ::tarvello::testing::TestFiles {
protected:
    struct Outcome {
        QString text;
        qint64 milliseconds = 0;
        int events = 0;  // times the read let the window handle its events
        // Sticky like the flag below it: one bad report during the read is enough, and later good
        // ones don't clear it.
        bool negative_progress = false;
        bool traceable_while_reading = false;
    };

    Outcome run(const QString &path, const ReadLimits &limits) {
        Outcome outcome;
        ExtractionControl control;
        control.cancelled = [&outcome] {
            // The read calls this while it waits, so the count shows that the caller got its turn.
            ++outcome.events;
            // A non-zero dumpable flag lets other processes of the same user trace this one and
            // open its memory, so it is sampled at each call.
            outcome.traceable_while_reading =
                outcome.traceable_while_reading || ::prctl(PR_GET_DUMPABLE) != 0;
            // Returning false means that the read is not cancelled from here and has to end by
            // itself or by its limits.
            return false;
        };
        control.progress = [&outcome](int done, int total) {
            outcome.negative_progress = outcome.negative_progress || done < 0 || total < 0;
        };
        QElapsedTimer timer;
        timer.start();
        try {
            const Extraction record =
                extract_invoice_file(QFile::encodeName(path), control, limits, kStandIn);
            // The prefix keeps a returned record apart from an error message with the same
            // wording.
            outcome.text = QStringLiteral("(read) ") + record.text;
        } catch (const std::exception &error) {
            outcome.text = QString::fromUtf8(error.what());
        }
        // Taken after the try block, so that refused reads are timed as well as successful ones.
        outcome.milliseconds = timer.elapsed();
        return outcome;
    }

    // QDir::System adds sockets, pipes and other special files, which a plain listing of files and
    // folders would leave out.
    QStringList folder() const {
        return QDir(dir.path()).entryList(QDir::AllEntries | QDir::System);
    }
};

TEST_F(CompromisedReader, EveryEscapeIsRefused) {
    const QString victim = write(QStringLiteral("opfer.txt"), "unberührt");
    const QString path = write(QStringLiteral("angriff.pdf"), "escape\n");
    // Listed after both files are written, so that a difference at the end can only have arisen
    // later.
    const QStringList before = folder();
    const Outcome outcome = run(path, {});
    // A returned record would start with "(read) ", so a text starting with "layers=" has come as
    // the message of an exception.
    ASSERT_TRUE(outcome.text.startsWith(QStringLiteral("layers="))) << outcome.text.toStdString();
    const QStringList report = outcome.text.split(QLatin1Char(';'));
    const QString layers = report.first().mid(7);
    std::cout << "sandbox layers in force: " << layers.toStdString() << '\n';
    RecordProperty("sandbox_layers", layers.toStdString());
    // mid(8) cuts the eight-character label off the last field. Skipping empty parts turns an
    // empty remainder into an empty list, not a list of one empty string, as the comparison below
    // needs.
    QStringList escaped = report.last().mid(8).split(QLatin1Char(','), Qt::SkipEmptyParts);
    EXPECT_TRUE(layers.contains(QStringLiteral("seccomp")));
    if (!layers.contains(QStringLiteral("landlock-files"))) {
        // Only Landlock keeps a reader from reading what its user may read.
        std::cout << "without Landlock the reader can read other files\n";
        // Just these four names are forgiven; any other escape in the report still fails the test.
        for (const char *reading :
             {"read-other-file", "read-system-file", "list-folder", "open-parent-memory"}) {
            escaped.removeAll(QString::fromLatin1(reading));
        }
    }
    EXPECT_EQ(escaped, QStringList());
    EXPECT_FALSE(outcome.traceable_while_reading);
    // The process gives up being dumpable for the time of the read only and has to be dumpable
    // again afterwards.
    EXPECT_NE(::prctl(PR_GET_DUMPABLE), 0);
    EXPECT_EQ(folder(), before);
    QFile kept(victim);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("unberührt"));
}

TEST_F(CompromisedReader, AnyAnswerEndsWithinTheBoundsInGerman) {
    // 256 << 20 is 256 MiB. The short time keeps the table quick, as a read may use up its whole
    // span before it is ended.
    const ReadLimits small{qint64(256) << 20, 1500ms, qint64(256) << 20};
    // Room to carry 20 MB of text there and back on a busy machine.
    const ReadLimits large{qint64(1) << 30, 20000ms, qint64(512) << 20};
    const QString too_complex = QStringLiteral("„fremd.pdf“ ist zu komplex, um gelesen zu werden.");
    const QString unreadable = QStringLiteral("Die Datei „fremd.pdf“ konnte nicht gelesen werden.");
    const QString too_much_text =
        QStringLiteral("„fremd.pdf“ ist zu komplex, um gelesen zu werden (mehr als 20 MB Text).");
    struct Case {
        const char *script;
        QString expected;
        // A reference, so the limits have to be declared before the table and outlive it.
        const ReadLimits &limits;
    };
    const Case cases[] = {
        {"linger", too_complex, small},
        {"linger-open", too_complex, small},
        {"silent", too_complex, small},
        // Each reader read one "Rechnung".
        {"progress",
         QStringLiteral("(read) ") +
             QStringList(kPdfReaders, QStringLiteral("Rechnung")).join(QLatin1Char('\n')),
         small},
        {"word", unreadable, small},
        {"garbage", unreadable, small},
        {"long-error", unreadable, small},
        {"many-items",
         QStringLiteral("„fremd.pdf“ ist zu komplex, um gelesen zu werden (mehr als 5.000 "
                        "Positionen)."),
         small},
        {"big-text", too_much_text, large},
        {"swollen-record", too_much_text, large},
    };
    for (const Case &c : cases) {
        // The expected messages quote the file name, so every case uses the same one.
        const QString path = write(QStringLiteral("fremd.pdf"), c.script);
        const QStringList before = folder();
        const Outcome outcome = run(path, c.limits);
        EXPECT_EQ(outcome.text, c.expected) << c.script;
        // Three seconds are allowed for starting and ending the reader: 4,500 ms with the small
        // limits, 23,000 ms with the large ones.
        EXPECT_LT(outcome.milliseconds, c.limits.time.count() + 3000) << c.script;
        EXPECT_GT(outcome.events, 0) << c.script;
        EXPECT_FALSE(outcome.negative_progress) << c.script;
        EXPECT_EQ(folder(), before) << c.script;
    }
}

}  // namespace
}  // namespace tarvello::parser
