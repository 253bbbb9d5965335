// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor_window.h"
#include "stored_data.h"
#include "tarvello/io/backup_zip_reader.h"
#include "tarvello/store/backup_data.h"
#include "tarvello/store/backup_restore.h"
#include "tarvello/store/company_settings.h"
#include "tarvello/store/settings_store.h"
#include "zip_fixture.h"

#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTableView>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

namespace tarvello {
namespace {

using testing::make_zip;
using testing::read_file;
using testing::valid_backup;
using testing::write_file;

// The name, compression and time of each entry of a zip file.
struct ZipListing {
    // The three lists run in step: position i in each belongs to entry i of the zip, in the order
    // in which the zip lists its entries.
    QStringList names;
    std::vector<int> methods;
    std::vector<time_t> times;
};

ZipListing list_zip(const QString &path) {
    ZipListing listing;
    int code = 0;
    zip_t *archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code);
    // An EXPECT with a return of its own, because the ASSERT macros can only be used in functions
    // that return nothing. A file that cannot be opened yields an empty listing.
    EXPECT_NE(archive, nullptr) << path.toStdString();
    if (!archive) {
        return listing;
    }
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
        zip_stat_t stat;
        zip_stat_index(archive, i, 0, &stat);
        // libzip owns the name and keeps it only while the archive is open; fromUtf8() makes a
        // copy that outlives it.
        listing.names << QString::fromUtf8(stat.name);
        listing.methods.push_back(stat.comp_method);
        listing.times.push_back(stat.mtime);
    }
    // Closes and frees the archive without writing anything back, which suits a handle that was
    // only used for reading.
    zip_discard(archive);
    return listing;
}

class Backup : public testing::StoredDataTest {
protected:
    // Makes a backup through the window and returns the path it was really written to, which can
    // differ from `chosen`: backup_file_name() turns Sicherung.bak into Sicherung.zip. Tests have
    // to go on with the returned path.
    QString make_backup(const QString &chosen) {
        editor.dialogs->answer_save_file(chosen).expect_information();
        window.create_data_backup();
        const ScriptedCall call = editor.dialogs->last();
        EXPECT_EQ(call.title, QStringLiteral("Datensicherung erstellt"));
        const QString path = backup_file_name(chosen);
        EXPECT_EQ(call.text, QStringLiteral("Die Datensicherung wurde erstellt:\n\n") + path +
                                 QStringLiteral("\n\nEnthalten sind Firmeneinstellungen, Kunden, "
                                                "Artikel und das Rechnungsarchiv einschließlich "
                                                "archivierter Quelldateien."));
        return path;
    }
    // Restores through the window and expects the failure box with `details`.
    void expect_refused(const QString &zip, const QString &details) {
        // The answers are scripted in the order in which the window asks: the file, the
        // confirmation, then the failure box. Confirming matters here, because declining would end
        // the restore before the zip could be refused.
        editor.dialogs->answer_open_file(zip).answer_question(true).expect_critical();
        window.restore_data_backup();
        EXPECT_EQ(editor.dialogs->last().title, QStringLiteral("Wiederherstellung fehlgeschlagen"));
        EXPECT_EQ(editor.dialogs->last().text,
                  QStringLiteral("Die Datensicherung konnte nicht wiederhergestellt werden.\n\n"
                                 "Details: ") +
                      details);
    }
    void restore(const QString &zip) {
        editor.dialogs->answer_open_file(zip).answer_question(true).expect_information();
        window.restore_data_backup();
        EXPECT_EQ(editor.dialogs->last().title, QStringLiteral("Datensicherung wiederhergestellt"));
    }
    // Opens a store of its own and syncs it, so the value is in the settings file before the
    // window or a snapshot reads it through another QSettings object.
    static void set(const QString &key, const QVariant &value) {
        QSettings store = open_settings_store();
        store.setValue(key, value);
        store.sync();
    }
    // Opens the store anew for each read, so it reports what is stored and not what a widget or an
    // older object still holds.
    static QVariant stored(const QString &key) { return open_settings_store().value(key); }
    QString home(const QString &name) const { return QDir::home().filePath(name); }

    using ScriptedCall = testing::ScriptedDialogs::Call;
    testing::EditorWindow editor;
    // A reference into `editor`, which therefore has to be declared first.
    MainWindow &window = editor.window;
};

TEST_F(Backup, HoldsItsEntriesInOrderCompressedWithTheirTimes) {
    set(QStringLiteral("company/company_name"), QStringLiteral("Bäckerei Groß"));
    set(QStringLiteral("company/logo_margin_x"), 40);
    // An inner dot and capital letters in the name: the entry in the zip is called
    // assets/logo.png, while the full original name is kept in a text entry of its own.
    const QString logo = home(QStringLiteral("Firmen.Logo.PNG"));
    write_file(logo, "PNG-Daten");
    set(company_keys::LOGO_PATH, logo);
    write_file(archive() + "/b/rechnung.json", "{}");
    // A long run of one byte shows that large content survives packing. It is read back and
    // compared at the end of the test.
    write_file(archive() + "/b/Quelldatei.pdf", QByteArray(100000, 'x'));
    write_file(archive() + "/a/tief/unten.txt", "tief");
    // A date long past, so that an entry stamped with the time of the backup cannot pass for one
    // that kept its file's time.
    const QDateTime old(QDate(2020, 6, 1), QTime(8, 0, 0));
    {
        QFile file(archive() + "/b/Quelldatei.pdf");
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        file.setFileTime(old, QFileDevice::FileModificationTime);
    }

    const QString path = make_backup(home(QStringLiteral("Sicherung.bak")));
    EXPECT_TRUE(path.endsWith(QStringLiteral("/Sicherung.zip")));
    const ZipListing listing = list_zip(path);
    // The manifest and the settings come first, then the archive, then the logo with its name.
    // Within the archive the files are sorted by path: folder a stands before b although b was
    // written first.
    EXPECT_EQ(listing.names,
              (QStringList{"backup_manifest.json", "settings.json", "Rechnungsarchiv/.keep",
                           "Rechnungsarchiv/a/tief/unten.txt", "Rechnungsarchiv/b/Quelldatei.pdf",
                           "Rechnungsarchiv/b/rechnung.json", "assets/logo.png",
                           "logo_original_name.txt"}));
    for (std::size_t i = 0; i < listing.methods.size(); ++i) {
        EXPECT_EQ(listing.methods[i], ZIP_CM_DEFLATE) << listing.names[int(i)].toStdString();
    }
    // Index 4 is the archived PDF, index 0 the manifest. The classic time field of a zip counts in
    // steps of two seconds, hence the tolerance for the PDF. The manifest has no file behind it
    // and carries the time of the backup.
    EXPECT_LE(std::abs(listing.times[4] - old.toSecsSinceEpoch()), 2);
    EXPECT_LE(std::abs(listing.times[0] - QDateTime::currentSecsSinceEpoch()), 5);

    const BackupZipReader zip(path);
    // The pattern fixes the layout too: two spaces of indentation, the order of the keys, the
    // version as a number, and a time with seconds but without a zone.
    EXPECT_TRUE(QRegularExpression(
                    QStringLiteral("^\\{\n  \"product\": \"Quittora\",\n  \"backup_version\": "
                                   "1,\n  \"created_at\": \"\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:"
                                   "\\d\\d\"\n\\}$"))
                    .match(QString::fromUtf8(zip.read(*zip.find(BACKUP_MANIFEST))))
                    .hasMatch());
    const QString settings = QString::fromUtf8(zip.read(*zip.find(BACKUP_SETTINGS)));
    // Umlauts stand in the JSON as they are and not as escapes. The margin checked next stays a
    // number without quotes, so a restore can give it back as one.
    EXPECT_TRUE(
        settings.contains(QStringLiteral("\n  \"company/company_name\": \"Bäckerei Groß\"")))
        << settings.toStdString();
    EXPECT_TRUE(settings.contains(QStringLiteral("\n  \"company/logo_margin_x\": 40")));
    EXPECT_EQ(zip.read(*zip.find(QStringLiteral("logo_original_name.txt"))),
              QByteArray("Firmen.Logo.PNG"));
    EXPECT_EQ(zip.read(*zip.find(QStringLiteral("Rechnungsarchiv/b/Quelldatei.pdf"))),
              QByteArray(100000, 'x'));
}

TEST_F(Backup, OfAnEmptyArchiveHoldsOnlyTheKeepFileAndALogoWithoutExtensionKeepsNone) {
    const QString logo = home(QStringLiteral("logo"));
    // The name has no extension, so the entry becomes plain assets/logo. A restore does not keep
    // such a logo and leaves the logo path empty.
    write_file(logo, "Bild");
    set(company_keys::LOGO_PATH, logo);
    const QString path = make_backup(home(QStringLiteral("leer")));
    EXPECT_EQ(list_zip(path).names,
              (QStringList{"backup_manifest.json", "settings.json", "Rechnungsarchiv/.keep",
                           "assets/logo", "logo_original_name.txt"}));

    restore(path);
    EXPECT_EQ(stored(company_keys::LOGO_PATH).toString(), QString());
    // The .keep entry only makes the empty archive visible inside the zip; it does not turn up in
    // the restored folder.
    EXPECT_TRUE(testing::folder_snapshot(archive()).empty());
    EXPECT_EQ(window.archive_table->rowCount(), 0);
}

TEST_F(Backup, CancelledDialogsDoNothing) {
    // An empty path is what a cancelled file dialog returns. No further answer is scripted, since
    // both calls should end right there.
    editor.dialogs->answer_save_file(QString());
    window.create_data_backup();
    editor.dialogs->answer_open_file(QString());
    window.restore_data_backup();
    const QString zip = home(QStringLiteral("gut.zip"));
    make_zip(zip, valid_backup());
    set(QStringLiteral("company/company_name"), QStringLiteral("Bleibt"));
    // Here a valid file is chosen and only the confirmation is declined, so the refusal cannot
    // come from the zip.
    editor.dialogs->answer_open_file(zip).answer_question(false);
    window.restore_data_backup();
    EXPECT_EQ(stored(QStringLiteral("company/company_name")).toString(), QStringLiteral("Bleibt"));
    EXPECT_TRUE(QDir::home().entryList({QStringLiteral("*.zip")}).contains("gut.zip"));
}

TEST_F(Backup, RoundTripPutsBackEveryByteAndEveryValue) {
    // Three invoices, one from a PDF, with umlauts everywhere.
    const QString pdf = home(QStringLiteral("Eingang.pdf"));
    // The byte 0x9c is not valid UTF-8 on its own, so a conversion to text anywhere along the way
    // would change the content.
    write_file(pdf, QByteArray("%PDF-1.4\n") + QByteArray(50000, '\x9c'));
    const char *numbers[] = {"RE-Ä1", "RE-Ö2", "RE-Ü3"};
    for (const char *number : numbers) {
        // Starts a new entry for each number; without it the later rounds would overwrite the
        // first invoice.
        window.new_invoice();
        window.number_edit->setText(QString::fromUtf8(number));
        window.buyer_name_edit->setPlainText(QStringLiteral("Jürgen Weiß\nStraße 5"));
        // Compares pointers, not texts. That works because `number` is a copy of the very element
        // of the array it is compared with.
        if (number == numbers[1]) {
            window.buyer_reference_edit->setText(QStringLiteral("04011000-1234512345-06"));
            window.public_buyer_edit->setText(QStringLiteral("ja"));
            window.buyer_iban_edit->setText(QStringLiteral("DE89370400440532013000"));
        }
        if (number == numbers[2]) {
            window.pdf_path = pdf;
            window.is_new_invoice = false;
        }
        editor.dialogs->expect_information();
        window.save_invoice_to_archive();
    }
    // The logo already lies where a restore puts it. A logo from another place would get a new
    // path on restoring, and the comparison of all settings below would fail.
    const QString logo = app_data() + QStringLiteral("/BackupAssets/logo.png");
    write_file(logo, "PNG-Original");
    set(company_keys::LOGO_PATH, logo);
    set(QStringLiteral("company/company_name"), QStringLiteral("Müller & Söhne"));
    set(QStringLiteral("company/logo_max_width"), 200);
    set(QStringLiteral("customers/records"),
        QStringLiteral(R"([{"name": "Kundin Özlem", "buyer_reference": "04011000-1234512345-06", )"
                       R"("public_buyer": "ja", "iban": "DE89370400440532013000"}])"));
    const auto archive_before = testing::folder_snapshot(archive());
    // Three files named rechnung.json and one archived PDF. The check makes sure that the
    // comparison after the restore covers what it is meant to cover.
    ASSERT_EQ(archive_before.size(), 4u);
    const QString zip = make_backup(home(QStringLiteral("Rundreise.zip")));
    // As the backup found them, the folder it went to remembered.
    const auto settings_before = testing::settings_snapshot();

    // Everything changes after the backup.
    window.archive_table->selectRow(0);
    editor.dialogs->answer_question(true);
    // One old invoice is removed and a new one added, so the restore has to bring back the first
    // and take away the second. Merging the two archives would not be enough.
    window.delete_selected_archive_invoice();
    window.new_invoice();
    editor.dialogs->expect_information();
    window.save_invoice_to_archive();
    write_file(logo, "PNG-neu");
    set(QStringLiteral("company/company_name"), QStringLiteral("Andere GmbH"));
    set(QStringLiteral("company/logo_max_width"), 90);
    set(QStringLiteral("customers/records"), QStringLiteral("[]"));
    // Brings the table in line with the emptied list, so the row counted after the restore can
    // only come from the restore refreshing it.
    window.refresh_customer_table();
    // Guards against an empty proof: if nothing had changed by now, an idle restore would pass as
    // well.
    ASSERT_NE(testing::folder_snapshot(archive()), archive_before);

    restore(zip);
    EXPECT_EQ(testing::folder_snapshot(archive()), archive_before);
    EXPECT_EQ(testing::settings_snapshot(), settings_before);
    // The public buyer's keys came back with the rest, in the list and in the archive.
    EXPECT_EQ(window._load_records(QStringLiteral("customers")).at(0).value("public_buyer"),
              QStringLiteral("ja"));
    // Only the second invoice was given these buyer fields, so exactly one file may contain both.
    // In the snapshot `second` is the content of a file.
    EXPECT_EQ(std::count_if(archive_before.begin(), archive_before.end(),
                            [](const auto &file) {
                                return file.second.contains("\"public_buyer\": \"ja\"") &&
                                       file.second.contains("\"buyer_iban\": \"DE89");
                            }),
              1);
    EXPECT_EQ(read_file(logo), QByteArray("PNG-Original"));
    // Includes hidden entries, so folders used for unpacking or for setting the old data aside
    // would show up here if they stayed behind.
    EXPECT_EQ(QDir(app_data()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{"BackupAssets", "Rechnungsarchiv"}));
    // The tabs show the restored data at once, so a save there keeps it.
    EXPECT_EQ(window.archive_table->rowCount(), 3);
    EXPECT_EQ(window.customers_table->model()->rowCount(), 1);
    for (const auto &[key, edit] : window.company_edits) {
        if (key == QLatin1String("company_name")) {
            EXPECT_EQ(edit->text(), QStringLiteral("Müller & Söhne"));
        }
    }
    EXPECT_EQ(window.logo_max_width->text(), QStringLiteral("200"));
    EXPECT_EQ(window.main_tabs->tabText(2), QStringLiteral("Firma"));
    editor.dialogs->expect_information();
    window.save_company_tab();
    EXPECT_EQ(stored(QStringLiteral("company/company_name")).toString(),
              QStringLiteral("Müller & Söhne"));
}

TEST_F(Backup, ItsOwnBackupWithALargePlainLogoRestores) {
    // A 1800 x 600 bitmap of one colour: 3.2 MB that pack several hundred times.
    const QString logo = home(QStringLiteral("Logo.bmp"));
    // At three bytes a pixel, 1800 times 600 gives 3,240,000 bytes. The rows of 5400 bytes are a
    // multiple of four, so the bitmap needs no padding.
    QImage image(1800, 600, QImage::Format_RGB888);
    image.fill(QColor(20, 60, 140));
    ASSERT_TRUE(image.save(logo, "BMP"));
    // Makes sure the image was written uncompressed; a small file would not reach the high packing
    // ratio this test depends on.
    ASSERT_GT(QFileInfo(logo).size(), 3000000);
    editor.dialogs->answer_open_file(logo);
    window.choose_company_logo();
    window.number_edit->setText(QStringLiteral("RE-1"));
    editor.dialogs->expect_information();
    window.save_invoice_to_archive();
    const auto archive_before = testing::folder_snapshot(archive());
    const QString zip = make_backup(home(QStringLiteral("mit Logo.zip")));

    restore(zip);
    EXPECT_EQ(testing::folder_snapshot(archive()), archive_before);
    // The restored logo belongs to the application data, and the setting moves there from the file
    // the user chose. That file still exists, so the two can be compared byte for byte.
    EXPECT_EQ(stored(company_keys::LOGO_PATH).toString(),
              app_data() + QStringLiteral("/BackupAssets/logo.bmp"));
    EXPECT_EQ(read_file(stored(company_keys::LOGO_PATH).toString()), read_file(logo));
}

TEST_F(Backup, RestoreReplacesOnlyTheKeysItHoldsAndTheArchiveAsAWhole) {
    set(QStringLiteral("customers/records"), QStringLiteral(R"([{"name": "Bleibt"}])"));
    set(QStringLiteral("articles/records"), QStringLiteral(R"([{"name": "Geht"}])"));
    set(QStringLiteral("company/email"), QStringLiteral("bleibt@example.de"));
    write_file(archive() + "/alt/rechnung.json", "{}");
    const QString zip = home(QStringLiteral("teil.zip"));
    // The version is the text "1" here, where the program itself writes a number; both are
    // accepted. The archive consists of a bare folder entry without a .keep file.
    make_zip(zip, {{"backup_manifest.json", R"({"product": "Quittora", "backup_version": "1"})"},
                   {"settings.json", R"({"articles/records": "[]", "company/logo_margin_y": 12,
                                         "company/logo_path": "/woanders/logo.png"})"},
                   {"assets/logo", "kein Logo"},
                   {"Rechnungsarchiv/", ""}});
    restore(zip);
    // Keys missing from settings.json keep their values: the customers and the e-mail address
    // stay, while the articles and the margin are replaced.
    EXPECT_EQ(stored(QStringLiteral("customers/records")).toString(),
              QStringLiteral(R"([{"name": "Bleibt"}])"));
    EXPECT_EQ(stored(QStringLiteral("articles/records")).toString(), QStringLiteral("[]"));
    EXPECT_EQ(stored(QStringLiteral("company/email")).toString(),
              QStringLiteral("bleibt@example.de"));
    EXPECT_EQ(stored(QStringLiteral("company/logo_margin_y")).toInt(), 12);
    // The path from the settings is not taken over, as it names a place outside the application
    // data. The logo in the zip has no extension and is not kept either, so the setting ends up
    // empty.
    EXPECT_EQ(stored(company_keys::LOGO_PATH).toString(), QString());
    // The old entry is gone although the backup brings no files for the archive: settings are
    // merged key by key, but the archive is exchanged as a whole.
    EXPECT_TRUE(testing::folder_snapshot(archive()).empty());
    EXPECT_EQ(window.articles_table->model()->rowCount(), 0);
}

TEST_F(Backup, RefusedOrFailingRestoreLeavesEverythingAsItWas) {
    write_file(archive() + "/bisher/rechnung.json", R"({"fields": {"invoice_number": "RE-alt"}})");
    write_file(archive() + "/bisher/Quelldatei.pdf", "%PDF alt");
    set(QStringLiteral("company/company_name"), QStringLiteral("Bisherige GmbH"));
    const QString logo = app_data() + QStringLiteral("/BackupAssets/logo.png");
    write_file(logo, "altes Logo");
    set(company_keys::LOGO_PATH, logo);
    const auto archive_before = testing::folder_snapshot(archive());
    const auto settings_before = testing::settings_snapshot();
    // Compares with the state taken above and is called after each failed restore; `what` tells
    // the cases apart in the output. The folder listing also catches leftovers of an attempt that
    // was rolled back.
    const auto unchanged = [&](const char *what) {
        EXPECT_EQ(testing::folder_snapshot(archive()), archive_before) << what;
        EXPECT_EQ(testing::settings_snapshot(), settings_before) << what;
        EXPECT_EQ(read_file(logo), QByteArray("altes Logo")) << what;
        EXPECT_EQ(
            QDir(app_data()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            (QStringList{"BackupAssets", "Rechnungsarchiv"}))
            << what;
    };
    const QString zip = home(QStringLiteral("feindlich.zip"));

    // The first entry is in order, and only the second climbs out of the archive folder. One bad
    // path refuses the whole backup, so the first must not arrive either.
    make_zip(zip, valid_backup({{"Rechnungsarchiv/neu/rechnung.json", "{}"},
                                {"Rechnungsarchiv/../../.profile", "boese"}}));
    expect_refused(zip, QStringLiteral("Die Datensicherung enthält einen ungültigen Dateipfad."));
    unchanged("dot-dot");

    // A damaged entry is found while unpacking, before anything in place changes.
    make_zip(
        zip,
        valid_backup({{"Rechnungsarchiv/neu/rechnung.json", "{}"},
                      {"Rechnungsarchiv/neu/Quelldatei.pdf", "UNVERSEHRTER INHALT", false, true}}));
    QByteArray bytes = read_file(zip);
    // Both texts are 19 bytes long, so the offsets and sizes in the zip remain right and only the
    // checksum of this entry no longer fits. The replacement relies on the content lying
    // uncompressed in the file.
    bytes.replace("UNVERSEHRTER INHALT", "BESCHAEDIGTER INHAL");
    write_file(zip, bytes);
    expect_refused(zip, QStringLiteral("Der Eintrag „Rechnungsarchiv/neu/Quelldatei.pdf“ der "
                                       "Zip-Datei ist beschädigt."));
    unchanged("damaged entry");

    // A folder of the application data that cannot be made: the new archive waiting
    // beside the old one goes again.
    make_zip(zip, valid_backup({{"Rechnungsarchiv/neu/rechnung.json", "{}"},
                                {"assets/logo.png", "neues Logo"}}));
    const QString assets = app_data() + QStringLiteral("/BackupAssets");
    // Moves the folder aside instead of deleting it, because the logo inside is still needed for
    // the comparison at the end of this case.
    ASSERT_TRUE(QDir().rename(assets, assets + QStringLiteral(".beiseite")));
    write_file(assets, "eine Datei, wo der Ordner hingehört");
    expect_refused(zip,
                   QStringLiteral("Der Ordner „%1“ konnte nicht angelegt werden.").arg(assets));
    // unchanged() cannot be used yet: the logo is not in its usual place and the folder listing
    // has an additional name. Archive and listing are therefore checked one by one.
    EXPECT_EQ(testing::folder_snapshot(archive()), archive_before);
    EXPECT_EQ(QDir(app_data()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{"BackupAssets", "BackupAssets.beiseite", "Rechnungsarchiv"}));
    ASSERT_TRUE(QFile::remove(assets));
    // Puts the folder back under its name, which works only after the file in its place is gone.
    // Now the full comparison is possible.
    ASSERT_TRUE(QDir().rename(assets + QStringLiteral(".beiseite"), assets));
    unchanged("folder in the way");

    // A store that cannot take the settings after archive and logo were already
    // replaced: both go back, and so do the store's values.
    write_file(home(QStringLiteral("gesperrt")), "eine Datei, wo der Ordner hingehört");
    // The store's folder would have to be created below a plain file, which fails on any system.
    // The file name lies one level deeper, so the message names the folder.
    QSettings unwritable(home(QStringLiteral("gesperrt/store.conf")), QSettings::IniFormat);
    // QSettings holds this value in memory until it is written. It is the state the store has to
    // return to after the failure.
    unwritable.setValue(QStringLiteral("company/company_name"), QStringLiteral("Im Speicher"));
    try {
        // Goes past the window, which opens a store of its own, and so can be given one that
        // fails. The zip is still the one with a new archive entry and a new logo.
        BackupRestore(zip).apply(app_data(), unwritable);
        ADD_FAILURE() << "the settings were taken";
    } catch (const std::runtime_error &failure) {
        EXPECT_EQ(
            QString::fromUtf8(failure.what()),
            QStringLiteral("Der Ordner „%1“ für die Einstellungen kann nicht angelegt werden.")
                .arg(home(QStringLiteral("gesperrt"))));
    }
    EXPECT_EQ(unwritable.value(QStringLiteral("company/company_name")).toString(),
              QStringLiteral("Im Speicher"));
    // The restore of a logo sets this key, which the store did not have before. Going back
    // therefore means removing it, not just putting old values in place.
    EXPECT_FALSE(unwritable.contains(company_keys::LOGO_PATH));
    unchanged("store that cannot be written");
}

}  // namespace
}  // namespace tarvello
