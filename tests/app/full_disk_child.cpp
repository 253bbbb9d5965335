// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Started by the full-disk test through `unshare --mount`: as root in a private
// mount namespace it mounts a small tmpfs in its own home, fills it, and has
// the window write each of its files there. Every write must fail with its box
// and leave every file as it was, byte for byte. Outside such a namespace, or
// without root, it skips.
#include "editor_window.h"
#include "stored_data.h"
#include "valid_invoice.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStorageInfo>

#include <gtest/gtest.h>

#include <sys/mount.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>
#include <random>
#include <string>

namespace tarvello {
namespace {

QString mount_namespace(const char *process) {
    return QFileInfo(QStringLiteral("/proc/%1/ns/mnt").arg(QString::fromLatin1(process)))
        .symLinkTarget();
}

// Fills the disk of `file` until at most `leave` bytes are free.
void fill_disk(const QString &file, qint64 leave) {
    QFile filler(file);
    ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered));
    const QByteArray piece(4096, 'f');
    while (QStorageInfo(QFileInfo(file).absolutePath()).bytesAvailable() > leave &&
           filler.write(piece) == piece.size()) {
    }
}

TEST(FullDisk, EveryWriteLeavesEveryFileAsItWasAndShowsTheFailure) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "not root: no tmpfs can be mounted";
    }
    if (mount_namespace("self") == mount_namespace("1")) {
        GTEST_SKIP() << "not in a private mount namespace";
    }
    // The settings, the application data and the files the user picks live on
    // the small disk; the temporary folder stays where it is.
    const QString home = QDir::home().filePath(QStringLiteral("Datenträger"));
    ASSERT_TRUE(QDir().mkpath(home));
    ASSERT_EQ(::mount("tmpfs", QFile::encodeName(home).constData(), "tmpfs", 0, "size=2m"), 0)
        << std::strerror(errno);
    for (const char *variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME"}) {
        const QString folder = home + QLatin1Char('/') + QString::fromLatin1(variable);
        ASSERT_TRUE(QDir().mkpath(folder));
        qputenv(variable, QFile::encodeName(folder));
    }
    testing::EditorWindow editor;
    MainWindow &window = editor.window;
    auto &dialogs = *editor.dialogs;

    // Everything the window writes exists once before the disk fills.
    for (const auto &[key, edit] : window.company_edits) {
        if (key == QLatin1String("company_name")) {
            edit->setText(QStringLiteral("Alte GmbH"));
        } else if (key == QLatin1String("tax_number")) {
            edit->setText(QStringLiteral("12/345/67890"));
        } else if (key == QLatin1String("street")) {
            edit->setText(QStringLiteral("Hauptstraße 1"));
        } else if (key == QLatin1String("postal_code")) {
            edit->setText(QStringLiteral("12345"));
        } else if (key == QLatin1String("city")) {
            edit->setText(QStringLiteral("Musterstadt"));
        }
    }
    dialogs.expect_information();
    window.save_company_tab();
    testing::fill_valid_invoice(editor);
    dialogs.expect_information();
    window.save_invoice_to_archive();
    const QString exported = QDir(home).filePath(QStringLiteral("RE-1_ZUGFeRD.pdf"));
    dialogs.expect_information();
    window.check_btn->click();
    dialogs.answer_save_file(exported).expect_information();
    window.export_zugferd_btn->click();
    ASSERT_TRUE(QFileInfo::exists(exported));
    // A file that does not pack, so that no backup fits into what is left.
    QByteArray noise(96 * 1024, Qt::Uninitialized);
    std::mt19937 random(22);
    for (char &byte : noise) {
        byte = char(random());
    }
    testing::write_file(window._archive_directory() + QStringLiteral("/") +
                            *window.current_archive_id + QStringLiteral("/Notiz.bin"),
                        noise);
    const QString zip = QDir(home).filePath(QStringLiteral("Sicherung.zip"));
    dialogs.answer_save_file(zip).expect_information();
    window.create_data_backup();
    const QString filler = QDir(home).filePath(QStringLiteral("Füllung"));
    const auto snapshot = [&] {
        auto files = testing::folder_snapshot(home);
        files.erase(QDir(home).relativeFilePath(filler));
        return files;
    };
    const auto before = snapshot();
    ASSERT_GE(before.size(), 3u);

    // Full, and nearly full with a new text larger than what is left.
    for (const qint64 leave : {qint64(0), qint64(24 * 1024)}) {
        SCOPED_TRACE("left free: " + std::to_string(leave));
        QFile::remove(filler);
        fill_disk(filler, leave);
        const QString large(64 * 1024, QLatin1Char('x'));
        const auto fails = [&](const char *what, const QString &title) {
            EXPECT_EQ(dialogs.last().kind, QStringLiteral("critical")) << what;
            EXPECT_EQ(dialogs.last().title, title) << what;
            EXPECT_EQ(snapshot(), before) << what;
            EXPECT_TRUE(dialogs.all_answered()) << what;
        };

        // The export writes its pages in the temporary folder, the e-invoice on the full disk.
        dialogs.expect_information();
        window.check_btn->click();
        dialogs.answer_save_file(exported).expect_critical();
        window.export_zugferd_btn->click();
        fails("export e-invoice", QStringLiteral("ZUGFeRD-Export fehlgeschlagen"));

        const QString number = window.number_edit->text();
        const QString address = window.seller_address_edit->text();
        const QString company = window.company_edits.front().second->text();
        window.number_edit->setText(QStringLiteral("RE-1-neu"));
        window.seller_address_edit->setText(large);
        dialogs.expect_critical();
        window.save_invoice_to_archive();
        fails("save invoice", QStringLiteral("Speichern fehlgeschlagen"));

        window.company_edits.front().second->setText(large);
        dialogs.expect_critical();
        window.save_company_tab();
        fails("save company data", QStringLiteral("Speichern fehlgeschlagen"));

        dialogs.answer_save_file(zip).expect_critical();
        window.create_data_backup();
        fails("make backup", QStringLiteral("Datensicherung fehlgeschlagen"));

        dialogs.answer_open_file(zip).answer_question(true).expect_critical();
        window.restore_data_backup();
        fails("restore backup", QStringLiteral("Wiederherstellung fehlgeschlagen"));

        dialogs.expect_critical();
        EXPECT_FALSE(window._keep_damaged(
            large.toUtf8() + QByteArray::number(leave),
            {QStringLiteral("Beschädigte Kundenliste"), QStringLiteral("Kundenliste"),
             QStringLiteral("json"), QStringLiteral("Die Kundenliste ist beschädigt."),
             QStringLiteral("Die Liste"), QString()}));
        fails("keep damaged data", QStringLiteral("Beschädigte Kundenliste"));
        window.number_edit->setText(number);
        window.seller_address_edit->setText(address);
        window.company_edits.front().second->setText(company);
    }
}

}  // namespace
}  // namespace tarvello
