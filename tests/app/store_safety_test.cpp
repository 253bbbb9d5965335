// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The settings store under damage, refused writes, a second running copy and a
// writer killed mid-write: nothing stored may be lost without a word.
#include "record_dialog_answer.h"
#include "scripted_dialogs.h"
#include "tarvello/app/mainwindow.h"
#include "tarvello/store/settings_store.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QLockFile>
#include <QStandardPaths>
#include <QTableView>

#include <gtest/gtest.h>

#include <linux/capability.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <memory>

namespace tarvello {
namespace {

using testing::save_with;
using testing::ScriptedDialogs;

const QString kCustomersKey = QStringLiteral("customers/records");

// Root writes through any permission bits. While one of these lives, the
// process gives up that override, so read-only files and folders refuse it too.
class PermissionsApply {
public:
    // An ordinary user has no override to give up, so nothing changes for one. For root, the
    // result of the system call is remembered.
    PermissionsApply() {
        if (geteuid() == 0) {
            dropped_ = set_override(false);
        }
    }
    // Restores the override only if this object removed it, so a failed constructor leaves the
    // process as it was.
    ~PermissionsApply() {
        if (dropped_) {
            set_override(true);
        }
    }
    // False only for root whose override could not be dropped. Read-only permissions would then
    // refuse nothing, so the tests skip themselves.
    bool ok() const { return geteuid() != 0 || dropped_; }

private:
    static bool set_override(bool on) {
        // A pid of 0 addresses the calling thread.
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        // Version 3 of this interface spreads the capability bits over two 32-bit words, so the
        // kernel expects an array of two.
        __user_cap_data_struct data[2]{};
        // The present sets are read first, so that capset() below writes back everything except
        // the two changed bits unaltered.
        if (syscall(SYS_capget, &header, data) != 0) {
            return false;
        }
        for (const int capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH}) {
            // Selects word and bit: CAP_DAC_OVERRIDE is 1, giving word 0 and mask 2, and
            // CAP_DAC_READ_SEARCH is 2, giving word 0 and mask 4.
            const __u32 bit = 1u << (capability % 32);
            // Only the effective set changes. The permitted set keeps both capabilities, which is
            // what allows the destructor to switch them on again.
            data[capability / 32].effective =
                on ? data[capability / 32].effective | bit : data[capability / 32].effective & ~bit;
        }
        return syscall(SYS_capset, &header, data) == 0;
    }
    bool dropped_ = false;
};

// Gives empty bytes when the path cannot be opened as a file, for example because it is a folder.
// Comparisons before and after a refused write rely on that.
QByteArray file_bytes(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Replaces the whole file and bypasses QSettings, so damaged bytes land exactly as given. The
// QFile destructor flushes and closes before the caller goes on.
void write_bytes(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

class StoreSafety : public ::testing::Test {
protected:
    StoreSafety() {
        // No one-time copy from an older store may write in between.
        open_older_settings_store().clear();
        QSettings store = open_settings_store();
        store.clear();
        store.sync();
        store_path = store.fileName();
        // Copies kept by earlier tests would spoil the checks that expect exactly one such file.
        for (const QFileInfo &kept : kept_files()) {
            QFile::remove(kept.filePath());
        }
    }

    // Starts the program and opens the "Kunden" tab, which reads the list;
    // `at_start` announces the dialogs that these two show.
    std::unique_ptr<MainWindow> open_window(
        ScriptedDialogs *&dialogs, const std::function<void(ScriptedDialogs &)> &at_start = {}) {
        auto scripted = std::make_unique<ScriptedDialogs>();
        dialogs = scripted.get();
        // The announcements have to be in place before the window is constructed, because warnings
        // about damaged data can already appear during the start.
        if (at_start) {
            at_start(*dialogs);
        }
        auto window = std::make_unique<MainWindow>(std::move(scripted));
        // Building the tabs first makes customers_table non-null. Its parent widget is the tab
        // page, which is how the index is found without relying on the title.
        window->build_all_tabs();
        window->main_tabs->setCurrentIndex(
            window->main_tabs->indexOf(window->customers_table->parentWidget()));
        return window;
    }

    static QFileInfoList kept_files() {
        return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
            .entryInfoList({QStringLiteral("Beschädigte Daten *")}, QDir::Files);
    }
    // sync() writes the value to the file before returning, so callers can read, damage or lock
    // that file straight away.
    static void store_value(const QString &key, const QString &value) {
        QSettings store = open_settings_store();
        store.setValue(key, value);
        store.sync();
    }
    static QStringList names(const RecordList &records) {
        QStringList result;
        for (const Record &record : records) {
            result << record.value(QStringLiteral("name"));
        }
        return result;
    }
    // Reads column 0, the name, through the table's model. Comparing it with names() tells what
    // the user sees apart from what is stored.
    static QStringList shown_names(const QTableView *table) {
        QStringList result;
        for (int row = 0; row < table->model()->rowCount(); ++row) {
            result << table->model()->index(row, 0).data().toString();
        }
        return result;
    }
    // The dialog answer is queued first, because add_customer() uses it up while it runs.
    static void add_customer(MainWindow &window, ScriptedDialogs &dialogs, const QString &name) {
        dialogs.answer_exec(save_with({{QStringLiteral("name"), name}}));
        window.add_customer();
    }

    QString store_path;
};

TEST_F(StoreSafety, DamagedDataIsKeptAsideByteForByteBeforeASaveWritesOverIt) {
    const QString list_title = QStringLiteral("Beschädigte Kundenliste");
    const QString store_title = QStringLiteral("Beschädigte Einstellungen");
    const QByteArray healthy = "[company]\ncompany_name=Alt GmbH\n";
    // Stores `text` as the customer list; what must be kept is that text.
    const auto stored_list = [](const QString &text) {
        // `text` is captured by value: the parameter refers to a temporary that is gone by the
        // time the damage is applied.
        return [text](const QString &) {
            store_value(kCustomersKey, text);
            return text.toUtf8();
        };
    };
    // Damage inside the list is reported under the list's title and keeps the list text. Damage to
    // the file itself is reported under the settings title and keeps the whole file. The text with
    // NUL bytes is passed with its length of 18, since it would otherwise end at the first NUL.
    const struct {
        const char *damage;
        // Damages the store and returns the bytes that must be kept.
        std::function<QByteArray(const QString &store)> damage_store;
        QString title;
        QStringList readable;  // the names the table shows of the damaged list
    } cases[] = {
        {"missing ]",
         stored_list(QStringLiteral("[{\"name\": \"A\"}, {\"name\": \"B\"}")),
         list_title,
         {}},
        {"three NUL bytes",
         stored_list(QString::fromUtf8("[{\"name\": \"A\0\0\0\"}]", 18)),
         list_title,
         {}},
        {"random prefix of the list",
         stored_list(QStringLiteral("x9#§[{\"name\": \"A\"}]")),
         list_title,
         {}},
        {"elements that are no records",
         stored_list(
             QStringLiteral("[{\"name\": \"A\"}, 42, {\"name\": \"B\", \"note\": {\"x\": 1}}]")),
         list_title,
         {QStringLiteral("A"), QStringLiteral("B")}},
        {"store file cut in half",
         [](const QString &store) {
             // A sound list is stored first, so the cut is the only damage. It is the only value
             // in the freshly cleared store, so half of the file ends inside it.
             store_value(kCustomersKey,
                         QStringLiteral("[{\"name\": \"Meyer\", \"address\": \"Weg 1\"}, "
                                        "{\"name\": \"Schulz\", \"address\": \"Gasse 2\"}]"));
             QByteArray bytes = file_bytes(store);
             bytes.truncate(bytes.size() / 2);
             write_bytes(store, bytes);
             // What the store reads of the cut value: the text up to the cut.
             return open_settings_store().value(kCustomersKey).toString().toUtf8();
         },
         list_title,
         {}},
        {"invalid UTF-8 in the company name",
         [](const QString &store) {
             // The byte FC is "ü" in Latin-1 but invalid in UTF-8, while the city holds a correct
             // two-byte "ö". The file must be kept whole, with its readable part too.
             const QByteArray bytes = "[company]\ncompany_name=M\xfcller GmbH\ncity=K\xc3\xb6ln\n";
             write_bytes(store, bytes);
             return bytes;
         },
         store_title,
         {}},
        {"random bytes before the store file",
         [&healthy](const QString &store) {
             // The explicit length of 5 is needed because the fourth byte is NUL.
             const QByteArray bytes = QByteArray("\x8f\xfe\x01\x00\x9c", 5) + healthy;
             write_bytes(store, bytes);
             return bytes;
         },
         store_title,
         {}},
        {"section line without ]",
         [&healthy](const QString &store) {
             const QByteArray bytes = healthy + "[extra\nkey=1\n";
             write_bytes(store, bytes);
             return bytes;
         },
         store_title,
         {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.damage);
        // Each case needs an undamaged, empty store and no kept files, or the count of one below
        // would include the previous case.
        open_settings_store().clear();
        for (const QFileInfo &kept : kept_files()) {
            QFile::remove(kept.filePath());
        }
        const QByteArray found = c.damage_store(store_path);

        // Every start warns until the list is saved anew, naming the one kept file.
        for (int start = 0; start < 2; ++start) {
            ScriptedDialogs *dialogs = nullptr;
            auto window = open_window(dialogs, [](ScriptedDialogs &d) { d.expect_warning(); });
            // Also checked on the second start: finding the same damage again must reuse the
            // existing copy, not add another.
            ASSERT_EQ(kept_files().size(), 1);
            const QString kept = kept_files().first().filePath();
            EXPECT_EQ(file_bytes(kept), found);
            EXPECT_EQ(dialogs->last().title, c.title);
            EXPECT_TRUE(dialogs->last().text.contains(kept)) << dialogs->last().text.toStdString();
            EXPECT_EQ(shown_names(window->customers_table), c.readable);
            // The first pass ends without saving, so the second start meets the same damage. Only
            // the second pass saves.
            if (start == 0) {
                continue;
            }
            add_customer(*window, *dialogs, QStringLiteral("Neu"));
            // The save builds on what could be read. For the list holding A, the number 42 and B,
            // the result is A, B, Neu. The number is gone from the store but still in the kept
            // file.
            EXPECT_EQ(names(window->_load_records(QStringLiteral("customers"))),
                      c.readable + QStringList{QStringLiteral("Neu")});
            EXPECT_EQ(file_bytes(kept), found);
        }
        // The next start finds a sound store and stays quiet.
        ScriptedDialogs *dialogs = nullptr;
        auto window = open_window(dialogs);
        EXPECT_EQ(shown_names(window->customers_table).last(), QStringLiteral("Neu"));
        // Repairing the store does not remove the kept copy.
        EXPECT_EQ(kept_files().size(), 1);
    }
}

TEST_F(StoreSafety, DamagedListThatCannotBeKeptAsideIsNotWrittenOver) {
    const PermissionsApply permissions;
    if (!permissions.ok()) {
        GTEST_SKIP() << "cannot give up root's permission override";
    }
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    // The folder must exist before its write permission can be taken away.
    ASSERT_TRUE(QDir().mkpath(data));
    // Without write permission no new file can be created here, so the damaged text cannot be put
    // aside. The settings file lies elsewhere and stays writable, which leaves the missing copy as
    // the only reason to refuse the save.
    ASSERT_TRUE(QFile::setPermissions(data, QFile::ReadOwner | QFile::ExeOwner));
    const QString damaged = QStringLiteral("[{\"name\": \"A\"}, {\"name\": \"B\"");
    store_value(kCustomersKey, damaged);

    ScriptedDialogs *dialogs = nullptr;
    auto window = open_window(dialogs, [](ScriptedDialogs &d) { d.expect_critical(); });
    EXPECT_EQ(dialogs->last().title, QStringLiteral("Beschädigte Kundenliste"));
    EXPECT_TRUE(dialogs->last().text.contains(QStringLiteral("nicht aufbewahrt")));
    dialogs->answer_exec(save_with({{QStringLiteral("name"), QStringLiteral("Neu")}}))
        .expect_critical();
    window->add_customer();
    EXPECT_EQ(dialogs->last().title, QStringLiteral("Speichern fehlgeschlagen"));
    // The damaged text is its own last copy at this point, so it must still be stored unchanged
    // after the refused save.
    EXPECT_EQ(window->settings.value(kCustomersKey).toString(), damaged);
    // The permission is given back because later tests put their kept files into the same folder.
    ASSERT_TRUE(
        QFile::setPermissions(data, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
}

TEST_F(StoreSafety, RefusedWriteIsReportedAndTheTableShowsWhatIsStored) {
    const QString folder = QFileInfo(store_path).absolutePath();
    const auto chmod = [](const QString &path, QFile::Permissions permissions) {
        ASSERT_TRUE(QFile::setPermissions(path, permissions));
    };
    const QFile::Permissions owner_rw = QFile::ReadOwner | QFile::WriteOwner;
    const QFile::Permissions owner_rwx = owner_rw | QFile::ExeOwner;
    const struct {
        const char *obstacle;
        std::function<void()> block, unblock;
        const char *reason;
        QStringList stored;  // what the table shows before and after the refused write
    } cases[] = {
        {"read-only store file",
         [&] { chmod(store_path, QFile::ReadOwner); },
         [&] { chmod(store_path, owner_rw); },
         "Keine Schreibberechtigung für die Einstellungsdatei",
         {QStringLiteral("A")}},
        {"read-only store folder",
         [&] { chmod(folder, QFile::ReadOwner | QFile::ExeOwner); },
         [&] { chmod(folder, owner_rwx); },
         "Keine Schreibberechtigung für den Ordner",
         {QStringLiteral("A")}},
        {"store path is a folder",
         [&] {
             // The file has to go first, since a folder cannot be created under a name that a file
             // occupies.
             QFile::remove(store_path);
             QDir().mkpath(store_path);
         },
         [&] { QDir(store_path).removeRecursively(); },
         "liegt ein Ordner",
         {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.obstacle);
        // Declared before the windows of the pass, so it is destroyed after them and the
        // permissions apply during their whole life.
        const PermissionsApply permissions;
        if (!permissions.ok()) {
            GTEST_SKIP() << "cannot give up root's permission override";
        }
        open_settings_store().clear();
        store_value(kCustomersKey, QStringLiteral("[{\"name\": \"A\"}]"));
        // Blocking comes after the list has been stored, as the seeding itself needs write access.
        c.block();
        const QByteArray before = file_bytes(store_path);

        ScriptedDialogs *dialogs = nullptr;
        auto window = open_window(dialogs);
        // Opening shows no dialog: a store that cannot be written can still be read, and a folder
        // in its place reads as an empty list.
        EXPECT_EQ(shown_names(window->customers_table), c.stored);
        dialogs->answer_exec(save_with({{QStringLiteral("name"), QStringLiteral("Neu")}}))
            .expect_critical();
        window->add_customer();
        EXPECT_EQ(dialogs->last().title, QStringLiteral("Speichern fehlgeschlagen"));
        EXPECT_TRUE(dialogs->last().text.startsWith(
            QStringLiteral("Die Kundenliste konnte nicht gespeichert werden.\n\nDetails: ")));
        EXPECT_TRUE(dialogs->last().text.contains(QString::fromUtf8(c.reason)))
            << dialogs->last().text.toStdString();
        // The new row must not stay visible when it was not stored: with A in the store, the table
        // shows A and not A, Neu.
        EXPECT_EQ(shown_names(window->customers_table), c.stored);
        EXPECT_EQ(file_bytes(store_path), before);

        // The same window must be able to save once the obstacle is gone. The expected single
        // "Neu" also shows that the refused record was not held back and added a second time.
        c.unblock();
        add_customer(*window, *dialogs, QStringLiteral("Neu"));
        EXPECT_EQ(shown_names(window->customers_table), c.stored + QStringList{"Neu"});
        ScriptedDialogs *restarted_dialogs = nullptr;
        // A second window reads the list afresh, which shows that the record reached the store and
        // not just the first window's table.
        auto restarted = open_window(restarted_dialogs);
        EXPECT_EQ(shown_names(restarted->customers_table), c.stored + QStringList{"Neu"});
    }
}

TEST_F(StoreSafety, RefusedCompanySavesReportNoSuccess) {
    const PermissionsApply permissions;
    if (!permissions.ok()) {
        GTEST_SKIP() << "cannot give up root's permission override";
    }
    store_value(QStringLiteral("company/company_name"), QStringLiteral("Alt GmbH"));
    ScriptedDialogs *dialogs = nullptr;
    auto window = open_window(dialogs);
    // Remembered so that a success message set by one of the refused saves would show up as a
    // difference.
    const QString status = window->status->text();
    ASSERT_TRUE(QFile::setPermissions(store_path, QFile::ReadOwner));
    // The field now differs from the stored name, so each place that wrongly takes over the new
    // value can be told apart.
    window->company_edits.front().second->setText(QStringLiteral("Neu GmbH"));
    const std::vector<std::pair<const char *, std::function<void()>>> saves = {
        {"Die Firmendaten konnten nicht gespeichert werden.", [&] { window->save_company_tab(); }},
        {"Die Rechnungstexte konnten nicht gespeichert werden.",
         [&] { window->save_company_texts(); }},
        {"Die Logo-Einstellungen konnten nicht gespeichert werden.",
         [&] { window->save_logo_settings(); }},
    };
    // The three ways to save share the read-only file, and each must name in its message which
    // data was not saved.
    for (const auto &[intro, save] : saves) {
        dialogs->expect_critical();
        save();
        EXPECT_TRUE(dialogs->last().text.startsWith(QString::fromUtf8(intro)));
    }
    EXPECT_EQ(window->status->text(), status);
    // The invoice page takes over the seller name only after a successful save. Here it keeps the
    // old one.
    EXPECT_EQ(window->seller_name_edit->text(), QStringLiteral("Alt GmbH"));
    // The window's own settings object must drop the refused value as well, or it would go on
    // returning something that the file does not hold.
    EXPECT_EQ(window->settings.value(QStringLiteral("company/company_name")),
              QStringLiteral("Alt GmbH"));

    // The edited text is still in the field, so the same save now succeeds without typing it
    // again.
    ASSERT_TRUE(QFile::setPermissions(store_path, QFile::ReadOwner | QFile::WriteOwner));
    dialogs->expect_information();
    window->save_company_tab();
    EXPECT_EQ(window->seller_name_edit->text(), QStringLiteral("Neu GmbH"));
}

// Changes are applied to the list as stored at that moment, and the record to change is found by
// its content, not by its row in a table that may be out of date.
TEST_F(StoreSafety, TwoWindowsOnOneStoreKeepEachOthersChanges) {
    store_value(kCustomersKey, QStringLiteral("[{\"name\": \"A\"}, {\"name\": \"B\"}]"));
    ScriptedDialogs *first_dialogs = nullptr;
    ScriptedDialogs *second_dialogs = nullptr;
    auto first = open_window(first_dialogs);
    auto second = open_window(second_dialogs);
    const auto select = [](MainWindow &window, int row) {
        window.customers_table->setCurrentIndex(window.customers_table->model()->index(row, 0));
    };
    const auto stored = [&] { return names(first->_load_records(QStringLiteral("customers"))); };

    add_customer(*second, *second_dialogs, QStringLiteral("C"));
    add_customer(*first, *first_dialogs, QStringLiteral("D"));  // its table still shows A, B
    // C survives although the first window never showed it before saving, so that save cannot have
    // written its own old rows back.
    EXPECT_EQ(stored(), (QStringList{"A", "B", "C", "D"}));

    select(*second, 0);
    second_dialogs->answer_question(true);
    second->remove_customer();  // A, from a table showing A, B, C
    EXPECT_EQ(stored(), (QStringList{"B", "C", "D"}));

    // In this table B is at row 1, but in the store it is at row 0 and row 1 holds C. Going by the
    // row number would overwrite C.
    select(*first, 1);  // B, which has moved up meanwhile
    first_dialogs->answer_exec(save_with({{QStringLiteral("name"), QStringLiteral("B2")}}));
    first->edit_customer();
    EXPECT_EQ(stored(), (QStringList{"B2", "C", "D"}));

    // The second window still shows B, which is gone: its change is refused, not guessed.
    select(*second, 0);
    second_dialogs->answer_exec(save_with({{QStringLiteral("name"), QStringLiteral("B3")}}))
        .expect_warning();
    second->edit_customer();
    EXPECT_EQ(second_dialogs->last().title, QStringLiteral("Liste wurde geändert"));
    EXPECT_EQ(stored(), (QStringList{"B2", "C", "D"}));
    // After the refusal the table is loaded again, so the next change starts from the stored rows.
    EXPECT_EQ(shown_names(second->customers_table), (QStringList{"B2", "C", "D"}));
}

TEST_F(StoreSafety, StrayTemporaryFilesOfAnInterruptedWriteAreRemovedAtStart) {
    store_value(QStringLiteral("company/company_name"), QStringLiteral("A"));
    // These have the shape of Qt's temporary names: the store's name, a dot and six letters or
    // digits.
    const QStringList strays = {QStringLiteral(".aB3xYz"), QStringLiteral(".000000")};
    // Near misses that must survive: six characters with a dot among them, seven characters, three
    // characters, and six with a hyphen.
    const QStringList kept = {QStringLiteral(".lock.x"), QStringLiteral(".aB3xYz7"),
                              QStringLiteral(".bak"), QStringLiteral(".aB3x-z")};
    for (const QString &suffix : strays + kept) {
        write_bytes(store_path + suffix, "x");
    }
    // What Qt leaves when a process is killed while it clears a stale lock: a
    // lock held by a process that is gone.
    const QStringList removal_locks = {QStringLiteral(".lock.rmlock"),
                                       QStringLiteral(".lock.rmlock.rmlock")};
    for (const QString &suffix : removal_locks) {
        // A child process takes the lock and ends, so the lock file names a process that no longer
        // runs.
        const pid_t holder = fork();
        ASSERT_GE(holder, 0);
        if (holder == 0) {
            QLockFile lock(store_path + suffix);
            // _exit() skips destructors. A normal return would let QLockFile unlock and delete the
            // file.
            _exit(lock.tryLock(0) ? 0 : 1);
        }
        int status = 0;
        // Waiting also reaps the child. As a zombie its process id would still exist and the lock
        // could pass as held.
        ASSERT_EQ(waitpid(holder, &status, 0), holder);
        ASSERT_TRUE(QFile::exists(store_path + suffix));
    }
    ScriptedDialogs *dialogs = nullptr;
    auto window = open_window(dialogs);
    for (const QString &suffix : strays + removal_locks) {
        EXPECT_FALSE(QFile::exists(store_path + suffix)) << suffix.toStdString();
    }
    for (const QString &suffix : kept) {
        EXPECT_TRUE(QFile::exists(store_path + suffix)) << suffix.toStdString();
        QFile::remove(store_path + suffix);
    }
    EXPECT_EQ(window->settings.value(QStringLiteral("company/company_name")), QStringLiteral("A"));
}

// A list whose length and names follow from `n`, so a torn write shows.
RecordList numbered_customers(int n) {
    RecordList records;
    // The length runs from 1 to 40 and then starts over: n = 0 gives one record, n = 39 gives 40,
    // n = 40 gives one again. The long address makes the file bigger, so a write takes longer to
    // finish.
    for (int i = 0; i <= n % 40; ++i) {
        records.push_back(
            Record{{{QStringLiteral("name"), QStringLiteral("Kunde %1-%2").arg(n).arg(i)},
                    {QStringLiteral("address"), QString(200, QLatin1Char('x'))}}});
    }
    return records;
}

TEST_F(StoreSafety, ALockLeftEmptyByAKilledWriterDoesNotKeepItsTemporaryFile) {
    ASSERT_TRUE(QDir().mkpath(QFileInfo(store_path).absolutePath()));
    const QString temporary = store_path + QStringLiteral(".Ab3dEf");
    // Both files are created empty. An empty lock file names no owner, so it must not count as a
    // sign that a writer is still at work.
    for (const QString &path : {store_path + QStringLiteral(".lock"), temporary}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    remove_stray_store_temporaries(store_path);
    EXPECT_FALSE(QFile::exists(temporary));
    EXPECT_FALSE(QFile::exists(store_path + QStringLiteral(".lock")));
}

TEST_F(StoreSafety, AWriterKilledMidWriteLeavesTheOldOrTheNewValues) {
    // The highest number found in the store so far, or -1 while no write has been seen. The forked
    // writer inherits it and continues with the next number.
    int last = -1;
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        const pid_t writer = fork();
        ASSERT_GE(writer, 0);
        if (writer == 0) {
            alarm(10);  // never outlive a failed test
            QSettings store = open_settings_store();
            // The loop has no end, so the child never returns into the test framework. Only a
            // signal stops it.
            for (int n = last + 1;; ++n) {
                // List and number go out in one call, so after a kill they must belong to the same
                // n.
                write_settings(store, {{kCustomersKey, records_to_json(numbered_customers(n))},
                                       {QStringLiteral("company/company_name"), n}});
            }
        }
        // However busy the machine, the first write lands before the first kill.
        for (int wait = 0;
             last < 0 && wait < 500 && !file_bytes(store_path).contains("company_name"); ++wait) {
            // At most 500 waits of 10 ms, about 5 seconds, which stays below the writer's alarm of
            // 10.
            usleep(10000);
        }
        // The delay grows from 15 ms in the first round to 70 ms in the twelfth, so the kills fall
        // at different moments of a write.
        usleep(useconds_t(15000 + 5000 * round));
        // SIGKILL cannot be caught, so the writer gets no chance to finish or tidy up.
        kill(writer, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(writer, &status, 0), writer);
        ASSERT_TRUE(WIFSIGNALED(status));

        const QSettings store = open_settings_store();
        ASSERT_EQ(store.status(), QSettings::NoError);
        if (!store.contains(QStringLiteral("company/company_name"))) {
            // A missing number is acceptable only until one has been seen. After that it would
            // mean that stored data was lost.
            ASSERT_EQ(last, -1);  // killed before its first write
            continue;
        }
        bool number = false;
        const int n = store.value(QStringLiteral("company/company_name")).toInt(&number);
        ASSERT_TRUE(number);
        // Equal is allowed, as the writer may be killed before its first write of the round. A
        // smaller number would mean that an older state came back.
        EXPECT_GE(n, last);
        const StoredRecords list = read_records(store.value(kCustomersKey).toString());
        EXPECT_TRUE(list.complete);
        // The list is worked out again from n. For n = 41 it must be exactly two records, "Kunde
        // 41-0" and "Kunde 41-1", so a mix of two writes cannot pass.
        EXPECT_EQ(list.records, numbered_customers(n));
        last = n;
    }
    // Without this, rounds that all ended before a first write would pass without testing
    // anything.
    EXPECT_GE(last, 0);

    // Killed writers may leave temporary files behind. After the removal only the store and lock
    // files may remain in the folder.
    remove_stray_store_temporaries(store_path);
    const QFileInfoList beside =
        QFileInfo(store_path).dir().entryInfoList(QDir::Files | QDir::Hidden);
    for (const QFileInfo &file : beside) {
        EXPECT_TRUE(file.fileName() == QFileInfo(store_path).fileName() ||
                    file.fileName().endsWith(QStringLiteral(".lock")))
            << file.fileName().toStdString();
    }
}

}  // namespace
}  // namespace tarvello
