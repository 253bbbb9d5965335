// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
//
// window-screenshot MODE SCENE FILE [page]: shows the main window in the theme MODE
// ("light" or "dark") and saves SCENE as PNG to FILE. SCENE is a tab number (with "page":
// the tab's whole scrolling page instead of the window), "tax-modes" (the open tax-mode
// list with an entry highlighted), "item-rates" (positions at 19 % and 7 % with the
// open rate list of one), "credit-note" (the invoice data of a credit note with the
// invoice it refers to), "invoice-menu" (the open menu "Rechnung" with its keys),
// "service-calendar", "date-calendar", "about", "guide" (the "Anleitung"), "customers"
// (the "Kunden" list with a few customers, one of them a public buyer) or "import:PATH"
// (the window after reading the file at PATH; with "page" the whole invoice page).
// Headless unless QT_QPA_PLATFORM says otherwise; under Xvfb with QT_QPA_PLATFORM=xcb it
// photographs the real window with its pop-ups. Runs with a temporary HOME, so it shows a
// first start and touches no settings.
#include "tarvello/app/german_language.h"
#include "tarvello/app/line_items.h"
#include "tarvello/app/mainwindow.h"
#include "temporary_home.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollArea>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <functional>

namespace {

// Lets the events of a shown window run for a moment, so that it is painted on screen.
void settle() {
    QEventLoop loop;
    QTimer::singleShot(300, &loop, &QEventLoop::quit);
    loop.exec();
}

// A click of the left mouse button at `where` inside `widget`.
void click(QWidget *widget, QPoint where) {
    const QPointF local(where);
    const QPointF global(widget->mapToGlobal(where));
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, local, global, Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                          Qt::NoModifier);
        QApplication::sendEvent(widget, &event);
    }
}

// The screen area that holds the main window and every window open above it.
QImage photograph(const QWidget &window) {
    QRect area = window.frameGeometry();
    for (const QWidget *top : QApplication::topLevelWidgets()) {
        if (top->isVisible()) {
            area |= top->frameGeometry();
        }
    }
    QScreen *screen = QGuiApplication::primaryScreen();
    area &= screen->geometry();
    return screen->grabWindow(0, area.x(), area.y(), area.width(), area.height()).toImage();
}

// Our dialogs are shown without blocking, photographed and closed.
class PhotographingDialogs : public tarvello::Dialogs {
public:
    std::function<void(QDialog &)> on_dialog;
    int exec(QDialog &dialog) override {
        dialog.show();
        settle();
        on_dialog(dialog);
        dialog.hide();
        return QDialog::Rejected;
    }
    // A message box as the program shows it, photographed like the dialogs.
    void information(QWidget *parent, const QString &title, const QString &text) override {
        QMessageBox box(QMessageBox::Information, title, text, QMessageBox::Ok, parent);
        exec(box);
    }
};

}  // namespace

int main(int argc, char *argv[]) {
    if (argc != 4 && !(argc == 5 && std::strcmp(argv[4], "page") == 0)) {
        std::fprintf(stderr,
                     "usage: window-screenshot light|dark TAB|tax-modes|item-rates|invoice-menu|"
                     "service-calendar|date-calendar|about|guide|customers|import:PATH FILE.png "
                     "[page]\n");
        return 2;
    }
    QTemporaryDir home;
    tarvello::use_temporary_home(home);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quittora"));
    tarvello::use_german_language(app);
    const QString scene = QString::fromLocal8Bit(argv[2]);
    const QString file = QString::fromLocal8Bit(argv[3]);

    auto *dialogs = new PhotographingDialogs;
    tarvello::MainWindow window{std::unique_ptr<tarvello::Dialogs>(dialogs)};
    window.set_theme(QString::fromLocal8Bit(argv[1]));
    window.move(0, 0);
    window.show();
    settle();

    bool saved = false;
    const auto save = [&] { saved = photograph(window).save(file); };
    dialogs->on_dialog = [&](QDialog &) { save(); };
    const auto bring_into_view = [&](QWidget *widget) {
        qobject_cast<QScrollArea *>(window.main_tabs->widget(0))->ensureWidgetVisible(widget);
        settle();
    };
    if (scene == QLatin1String("tax-modes")) {
        bring_into_view(window.tax_mode_combo);
        window.tax_mode_combo->showPopup();
        QAbstractItemView *list = window.tax_mode_combo->view();
        list->setCurrentIndex(list->model()->index(4, 0));
        settle();
        save();
    } else if (scene == QLatin1String("invoice-menu")) {
        QMenu *menu = window.menuBar()->actions().front()->menu();
        menu->popup(window.menuBar()->mapToGlobal(QPoint(0, window.menuBar()->height())));
        menu->setActiveAction(menu->actions().at(4));
        settle();
        save();
    } else if (scene == QLatin1String("item-rates")) {
        const char *const rows[][3] = {
            {"Brötchen", "0,45", "40"}, {"Torte", "24,90", "1"}, {"Lieferung", "5,00", "1"}};
        QTableWidget *table = window.items_table;
        for (int row = 0; row < 3; ++row) {
            if (row > 0) {
                window.add_item_row();
            }
            table->item(row, tarvello::COL_DESCRIPTION)->setText(QString::fromUtf8(rows[row][0]));
            table->item(row, tarvello::COL_QUANTITY)->setText(QString::fromUtf8(rows[row][2]));
            table->item(row, tarvello::COL_UNIT_PRICE)->setText(QString::fromUtf8(rows[row][1]));
        }
        for (const int row : {0, 1}) {
            table->item(row, tarvello::COL_TAX_MODE)
                ->setData(tarvello::TAX_MODE_ROLE, tarvello::TAX_REDUCED);
        }
        bring_into_view(window.vat_breakdown_label);
        table->setFocus();
        table->setCurrentCell(1, tarvello::COL_TAX_MODE);
        QKeyEvent edit_key(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier);
        QApplication::sendEvent(table, &edit_key);
        settle();
        save();
    } else if (scene == QLatin1String("credit-note")) {
        window.invoice_type_combo->setCurrentIndex(tarvello::INVOICE_CREDIT_NOTE);
        window.number_edit->setText(QStringLiteral("GS-2024-0007"));
        window.preceding_invoice_edit->setText(QStringLiteral("RE-2024-0042"));
        window.preceding_invoice_date_edit->setText(QStringLiteral("05.03.2024"));
        bring_into_view(window.buyer_endpoint_edit);
        save();
    } else if (scene == QLatin1String("service-calendar")) {
        window._pick_service_date();
    } else if (scene == QLatin1String("date-calendar")) {
        QDateEdit *date = window.date_edit;
        date->setFocus();
        click(date, QPoint(date->width() - 8, date->height() / 2));
        settle();
        save();
    } else if (scene == QLatin1String("about")) {
        window.show_about();
    } else if (scene == QLatin1String("guide")) {
        window.show_help();
    } else if (scene == QLatin1String("customers")) {
        window.settings.setValue(
            QStringLiteral("customers/records"),
            QString::fromUtf8(
                R"([{"name": "Bäckerei Müller\nFiliale Süd", "address": "Hauptstraße 5\n50667 Köln", )"
                R"("tax": "214/5678/1234", "vat_id": "DE123456789", "email": "info@mueller.de", )"
                R"("payment": "14 Tage netto"}, )"
                R"({"name": "Stadtverwaltung Musterstadt", "address": "Rathausplatz 1\n54321 )"
                R"(Musterstadt", "tax": "", "vat_id": "", "email": "rechnung@musterstadt.de", )"
                R"("payment": "30 Tage netto", "buyer_reference": "04011000-1234512345-06", )"
                R"("public_buyer": "ja", "iban": "DE89 3704 0044 0532 0130 00"}, )"
                R"({"name": "Landesamt für Statistik", "address": "Am Markt 2\n01067 Dresden", )"
                R"("tax": "", "vat_id": "", "email": "", "payment": "", )"
                R"("buyer_reference": "14-AB12-34", "public_buyer": "ja", "iban": ""}])"));
        window.build_all_tabs();
        window.main_tabs->setCurrentIndex(
            window.main_tabs->indexOf(window.customers_table->parentWidget()));
        settle();
        saved = window.grab().save(file);
    } else if (scene.startsWith(QLatin1String("import:"))) {
        // The window after reading a file; with "page" the whole form, findings and read-out.
        window._start_import(scene.mid(7));
        settle();
        saved = argc == 5 ? qobject_cast<QScrollArea *>(window.main_tabs->widget(0))
                                ->widget()
                                ->grab()
                                .save(file)
                          : photograph(window).save(file);
    } else {
        window.main_tabs->setCurrentIndex(scene.toInt());
        settle();
        QWidget *shown = &window;
        if (auto *scroll = qobject_cast<QScrollArea *>(window.main_tabs->currentWidget());
            scroll && argc == 5) {
            shown = scroll->widget();
        }
        saved = shown->grab().save(file);
    }
    return saved ? 0 : 1;
}
