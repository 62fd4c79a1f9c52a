// Start of the desktop program: settings and configuration folder, the language, the store, the
// main frame's tables and the records a new installation needs, the main frame with its placement,
// the log-in, the administrator items and the start-up notices. Closing the frame runs the backup
// check and then saves the frame's placement. Every rule is in the shell's presenters; this file
// only runs them in order and ends the program when one of them says so.
#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "app/ui/desktop_windows.h"
#include "assign/repeat_languages.h"
#include "export/export_command.h"
#include "shell/data_folder.h"
#include "shell/file_damage.h"
#include "shell/help.h"
#include "shell/notices.h"
#include "shell/open_routine.h"
#include "shell/owner_password.h"
#include "shell/placement.h"
#include "shell/session.h"
#include "shell/settings.h"
#include "shell/startup.h"
#include "shell/stop.h"
#include "shell/translation.h"
#include "shell/ui/change_password_dialog.h"
#include "shell/ui/form_parts.h"
#include "shell/ui/frame_geometry.h"
#include "shell/ui/frame_items.h"
#include "shell/ui/help_window.h"
#include "shell/ui/icons.h"
#include "shell/ui/login_dialog.h"
#include "shell/ui/main_frame.h"
#include "shell/ui/qt_prompter.h"
#include "shell/ui/qt_text.h"
#include "store/backup.h"
#include "store/store.h"
#include "store/warnings.h"
#include "views/change_follow.h"
#include "views/ui/station_follower.h"

namespace {

namespace fs = std::filesystem;
using namespace tp;
using namespace tp::shell;
using namespace tp::shell::ui;

// Translation and help files: resources/ beside the program when installed that way, else the
// source tree the program was built from.
// Asks for the installation's owner password; nothing when the user cancels.
std::optional<std::string> askOwnerPassword(const fs::path& dataFolder, bool again,
                                            const Translator& tr) {
    const std::string question =
        again ? tr.translate("This owner password does not open the data files. Type it again:")
              : mergeString(tr.translate("The data files in %1 are protected by their own owner "
                                         "password. Type it (your System Administrator knows "
                                         "it):"),
                            {dataFolder.string()});
    bool ok = false;
    const QString typed = QInputDialog::getText(nullptr, toQString(tr.translate("Owner Password")),
                                                toQString(question), QLineEdit::Password, {}, &ok);
    if (!ok) return std::nullopt;
    return toStdString(typed);
}

fs::path resourceFolder() {
    const fs::path beside =
        fs::path(toStdString(QCoreApplication::applicationDirPath())) / "resources";
    std::error_code ec;
    if (fs::is_directory(beside / "translations", ec)) return beside;
    return TASKPILOT_RESOURCE_DIR;
}

// For scripts/screenshots only: TASKPILOT_AUTOLOGIN=<user>:<password> fills in and confirms the
// log-in window, and TASKPILOT_SCREENSHOT=<file.png> saves a picture of the main frame once it is
// ready and then closes it. Neither is meant for people.
struct ScriptedRun {
    std::optional<std::pair<std::string, std::string>> login;
    std::string screenshot;
};

ScriptedRun scriptedRun(const Environment& environment) {
    ScriptedRun run;
    if (const auto login = environment.get("TASKPILOT_AUTOLOGIN")) {
        const auto colon = login->find(':');
        if (colon != std::string::npos)
            run.login.emplace(login->substr(0, colon), login->substr(colon + 1));
    }
    run.screenshot = environment.get("TASKPILOT_SCREENSHOT").value_or("");
    return run;
}

// The backup check of a closing frame, under the wait cursor; a progress window appears only when
// copies are being made. A stop the check reports is shown, and a user who goes on still gets the
// copies that were due. Copies that were not made are reported.
void runBackupCheck(Session& session, QWidget& frame) {
    std::unique_ptr<QProgressDialog> progress;
    const store::BackupProgress feed = [&](int percent) {
        if (!progress) {
            progress = std::make_unique<QProgressDialog>(QString(), QString(), 0, 100, &frame);
            progress->setWindowTitle(toQString(session.translator.translate(frame::kTitle)));
            progress->setWindowModality(Qt::ApplicationModal);
            progress->setMinimumDuration(0);
        }
        progress->setValue(percent);
        QCoreApplication::processEvents();
    };
    store::Backup backup(session.store, session.clock);
    const store::BackupOutcome outcome = [&] {
        const shell::ui::BusyCursor busy;
        return backup.checkAndRun(feed);
    }();
    store::BackupFiles copies = outcome.copies;
    if (outcome.stop && !stop(session.prompter, session.translator, outcome.stopText) &&
        outcome.copiesPending) {
        const shell::ui::BusyCursor busy;
        copies = backup.makeCopies(feed);
    }
    progress.reset();
    const std::string failure =
        backupFailureText(copies, session.store.options().folder, session.translator);
    if (!failure.empty())
        session.prompter.show({.caption = session.translator.translate("Backup"),
                               .text = failure,
                               .icon = Icon::Warning,
                               .buttons = kOk,
                               .defaultButton = kOk});
}

void savePlacementOf(MainFrame& frame, Settings& settings) {
    WidgetFrameGeometry geometry(frame);
    savePlacement(geometry, settings.mainFile());
    if (const std::error_code error = settings.save())
        std::cerr << "taskpilot: settings not saved: " << error.message() << '\n';
}

// Fills in the log-in window and confirms it once the window is showing.
void autoLogin(LoginDialog& dialog, const std::pair<std::string, std::string>& login) {
    QTimer::singleShot(0, &dialog, [&dialog, login] {
        dialog.userNameEdit()->setText(toQString(login.first));
        dialog.passwordEdit()->setText(toQString(login.second));
        dialog.okButton()->click();
    });
}

void takeScreenshot(MainFrame& frame, const std::string& file) {
    QTimer::singleShot(400, &frame, [&frame, file] {
        if (!frame.grab().save(toQString(file), "PNG"))
            std::cerr << "taskpilot: cannot write " << file << '\n';
        frame.close();
    });
}

// `taskpilot export ...`: the export without a window, in the user's language, with no display.
int runExportCommand(int argc, char** argv) {
    QCoreApplication core(argc, argv);
    const ProcessEnvironment environment;
    const Settings settings = Settings::load(environment);
    FileTranslator translator(resourceFolder() / "translations", messagesLocale(environment));
    const LanguageChoice language = chooseLanguage(translator, settings.language());
    if (language.error != kTranslatorOk) {
        std::cerr << language.errorText << '\n';
        return exporting::kExitUsage;
    }
    const std::vector<std::string_view> args(argv + 2, argv + argc);
    return exporting::runExportCommand(args, settings, SystemClock(), translator, std::cout,
                                       std::cerr);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::string_view(argv[1]) == exporting::kExportCommand)
        return runExportCommand(argc, argv);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("TASKPILOT"));
    QApplication::setWindowIcon(icon(IconId::Logo));
    const ProcessEnvironment environment;
    const ScriptedRun scripted = scriptedRun(environment);
    QtPrompter prompter;

    Settings settings = Settings::load(environment);
    const fs::path resources = resourceFolder();
    FileTranslator translator(resources / "translations", messagesLocale(environment));
    const LanguageChoice language = chooseLanguage(translator, settings.language());
    if (language.error != kTranslatorOk) {
        prompter.endProgram(language.errorText);
        return 1;
    }
    shell::StandardWarnings warnings(prompter, translator);

    const fs::path dataFolder = settings.dataFolder();
    if (!prepareDataFolder(dataFolder, settings.dataFolderConfigured(), prompter, translator))
        return 1;
    store::StoreOptions options;
    options.folder = dataFolder;
    store::Error error;
    const std::unique_ptr<store::Store> store = store::Store::connect(options, error);
    if (!store) {
        warnings.show(store::warnings::kFileAccessError, error, dataFolder.string());
        prompter.endProgram(translator.translate(store::kDiskError));
        return 1;
    }
    OwnerPasswords keptPasswords(settings.configFolder());
    if (!unlockOwnerKey(*store, keptPasswords, [&](bool again) {
            return askOwnerPassword(dataFolder, again, translator);
        }))
        return 1;
    // Damage is told once, after the store call that met it has returned to the event loop.
    store->setDamageListener([&prompter, &translator](const store::Damage& damage) {
        QTimer::singleShot(0, [&prompter, &translator, damage] {
            prompter.show(damageBox(damage.file, damage.detail, translator));
        });
    });
    shell::OpenRoutine opener(*store, warnings, prompter, translator);
    const SystemClock clock;
    Session session({*store, translator, prompter, warnings, opener, settings, clock},
                    toStdString(QCoreApplication::applicationDirPath()));
    session.languageFile = language.languageFile;

    Startup startup(session);
    if (startup.openTables().ended || prompter.ended()) return 1;

    MainFrame frame(translator);
    WidgetFrameGeometry geometry(frame);
    restorePlacement(settings.mainFile(), geometry);
    frame.setClosingHandler([&] {
        if (prompter.ended()) return;
        runBackupCheck(session, frame);
        savePlacementOf(frame, settings);
    });
    std::string helpError;
    const fs::path helpFile = helpFilePath(resources / "help", language.helpFile,
                                           helpLanguageFolder(language.languageFile));
    if (auto book = HelpBook::load(helpFile, &helpError))
        (new HelpDesk(std::move(*book), translator, &frame))->connectTo(frame);  // frame owns it
    else
        std::cerr << "taskpilot: no help: " << helpError << '\n';
    frame.connectAction(frame::kChangePassword, [&] {
        ChangePasswordDialog dialog(session, &frame);
        dialog.exec();
    });
    frame.show();

    if (startup.prepareUsers().ended || prompter.ended()) return 1;
    {
        LoginDialog login(session, &frame);
        if (scripted.login) autoLogin(login, *scripted.login);
        if (login.exec() != QDialog::Accepted) {
            if (prompter.ended()) return 1;
            frame.close();
            return 0;
        }
    }
    showLoggedIn(frame, session);
    std::vector<std::string> languageFaults;
    app::ui::DesktopWindows windows(
        session, frame,
        assign::shippedRuleTexts(resources / "translations", translator, &languageFaults));
    for (const std::string& fault : languageFaults)
        std::cerr << "taskpilot: repeat rules: " << fault << '\n';
    windows.connectFrame();
    runStartupNotices(session);
    views::ui::StationFollower follower(session, frame);
    if (views::followsOtherStations(session.settings)) {
        follower.showDueNotice();
        follower.start();
    }
    frame.activateWindow();
    frame.raise();
    if (!scripted.screenshot.empty()) takeScreenshot(frame, scripted.screenshot);
    return QApplication::exec();
}
