// Start of the desktop program. For now it connects to the data folder, opens every table through
// the open routine (creating a new installation's tables) and shows the tables and their records.
#include <QApplication>
#include <QHeaderView>
#include <QMainWindow>
#include <QTableWidget>

#include "data_folder.h"
#include "qt_prompter.h"
#include "store/open_routine.h"
#include "store/store.h"
#include "store/translator.h"
#include "store/warnings.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("TASKPILOT"));
    tp::app::QtPrompter prompter;
    tp::IdentityTranslator translator;
    tp::store::StandardWarnings warnings(prompter, translator);

    const auto folder = tp::app::dataFolder();
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    tp::store::StoreOptions options;
    options.folder = folder;
    tp::store::Error error;
    auto store = tp::store::Store::connect(options, error);
    if (!store) {
        warnings.show(30, error, folder.string());
        prompter.endProgram("Disk Error");
        return 1;
    }
    tp::store::OpenRoutine opener(*store, warnings, prompter, translator);
    const auto& tables = tp::store::OpenRoutine::registeredTables();
    for (const auto* def : tables)
        if (!opener.open(def->id)) return 1;

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("TASKPILOT Multi-User 2.1h — %1")
                              .arg(QString::fromStdString(folder.string())));
    auto* list = new QTableWidget(static_cast<int>(tables.size()), 3, &window);
    list->setHorizontalHeaderLabels(
        {QStringLiteral("Table"), QStringLiteral("Stored as"), QStringLiteral("Records")});
    for (int row = 0; row < static_cast<int>(tables.size()); ++row) {
        const auto* def = tables[row];
        std::int64_t n = 0;
        store->count(def->id, n);
        list->setItem(row, 0, new QTableWidgetItem(QString::fromStdString(def->label)));
        list->setItem(row, 1, new QTableWidgetItem(QString::fromStdString(def->storedName)));
        list->setItem(row, 2, new QTableWidgetItem(QString::number(n)));
    }
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->horizontalHeader()->setStretchLastSection(true);
    window.setCentralWidget(list);
    window.resize(520, 560);
    window.show();
    return QApplication::exec();
}
