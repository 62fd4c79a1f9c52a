// The selection window's widgets, rearranged from the presenter's type table after every choice.
// A selector entry takes a typed name when Return is pressed (or at Print), its "..." opens the
// choosing window; a date entry takes a typed date when it is left (a text that is no date is
// told and stays), "Cal" the calendar's date.
// "Save as PDF" and "Print to File" each replace the printer, so ticking one clears the other.
#include "reports/ui/selection_dialog.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <functional>

#include "reports/selection.h"
#include "shell/ui/dialog_parts.h"
#include "shell/ui/form_parts.h"
#include "shell/ui/qt_text.h"

namespace tp::reports::ui {

namespace {

using shell::ui::toQString;
using shell::ui::toStdString;

// translated-texts begin
constexpr const char* kTitle = "Report Selection";
// Row t is the report type with value t and the id of its radio button; each row holds the text
// and then the tool tip.
constexpr const char* kTypeGroup = "Type of Report";
constexpr const char* kTypes[kReportTypes][2] = {
    {"Assignments Due", "Print assignments due now"},
    {"Current Reminders", "Print active reminders for today or earlier"},
    {"Look Forward (General)", "Print unconcluded assignments due before a specified date"},
    {"Look Forward (Person)", "Print unconcluded assignments of one person due by specified date"},
    {"Look Forward (Group)", "Print assignments of specified group due before a specified date"},
    {"History (General)", "Print assignments made in specific period"},
    {"History (Person)", "Print all assignments given to one person during specified period"},
    {"History (Group)", "Assignments given to specified group in a specified period"},
    {"Project (Single)", "Assignments of a specified project"},
    {"Project (All)", "Print all projects with their assignments"},
};
constexpr const char* kListByGroup = "List by";
// The buttons get ids 1 to 6, so button id equals the ListBy value, and a ListBy of 0 matches no
// button.
constexpr const char* kListBy[6] = {"Due Date",      "Priority",       "Person",
                                    "Date Assigned", "Date Concluded", "Alphabetically"};
constexpr const char* kSecondary[2] = {"Include Secondary",
                                       "Include secondary assignments in report"};
constexpr const char* kSummary[2] = {"Summary Format", "Mimimum assignement information printed"};
constexpr const char* kIncludeGroup = "Include";
constexpr const char* kComments[3] = {"General Comments", "Assignee Comments",
                                      "Confidential Comments"};
constexpr const char* kToFile[2] = {"Print to File", "Print to an ASCII text file"};
constexpr const char* kPreview[2] = {"Preview Report", "Preview report before printing"};
constexpr const char* kDueNow[2] = {"Include Due Now", "Include assignments that are already due"};
constexpr const char* kOpenOnly[2] = {"Open Only",
                                      "Do not inlcude any assignments that are concluded"};
// Rows are person, group and project, in the order of the layout's selector values 1, 2 and 3; the
// columns are the label, the entry's tip and the "..." button's tip.
constexpr const char* kSelectors[3][3] = {
    {"Person", "Short name of person", "Look up person"},
    {"Group", "Name of group", "Look up group"},
    {"Project", "Name of project", "Look up project"},
};
constexpr const char* kLookUp = "...";
constexpr const char* kStartDate = "Start Date";
constexpr const char* kEndDate = "End Date";
constexpr const char* kCal = "Cal";
constexpr const char* kToPdf[2] = {"Save as PDF", "Save the report as a PDF file"};
constexpr const char* kPrint = "Print";
constexpr const char* kCancel = "Cancel";
constexpr const char* kHelp = "Help";
// translated-texts end

constexpr std::string_view kHelpKey = "~Report_Selection_Window";
// The maximum length of the person, group and project entries, in that order.
constexpr int kSelectorLengths[3] = {15, 20, 30};

// A check box bound to one 0/1 report option.
QCheckBox* optionBox(const Translator& tr, const char* const (&text)[2], Byte& option,
                     const std::function<void()>& changed, QWidget* parent) {
    // The box writes through a reference to the option, so the option must outlive the box; here
    // the options belong to the presenter. Only a value of 1 shows as checked. Each toggle writes
    // 0 or 1 and then calls changed, which is refresh here.
    auto* box = new QCheckBox(toQString(tr.translate(text[0])), parent);
    box->setToolTip(toQString(tr.translate(text[1])));
    box->setChecked(option == 1);
    QObject::connect(box, &QCheckBox::toggled, parent, [&option, changed](bool on) {
        option = on ? 1 : 0;
        changed();
    });
    return box;
}

class SelectionDialog final : public QDialog {
  public:
    // Nothing is opened here; build opens the presenter and creates the widgets.
    SelectionDialog(shell::Session& session, shell::Windows& windows, const ReportDesk& desk,
                    QWidget* parent)
        : QDialog(parent), session_(session), desk_(desk), presenter_(session, windows) {}
    // The window's options end with it.
    ~SelectionDialog() override { presenter_.close(); }

    bool build();

  private:
    void refresh();
    void print();
    // The selector rows, each an entry with its "..." button.
    QWidget* selectorRow(int which, QWidget* parent);
    bool choose(int which, const QString& typed, bool always);
    QString chosen(int which) const;
    // A date group: the entry shows the option in the long date format.
    QGroupBox* dateGroup(const char* title, const char* name, Long& option,
                         bool (SelectionPresenter::*lookUp)());

    shell::Session& session_;
    const ReportDesk& desk_;
    SelectionPresenter presenter_;
    QButtonGroup* types_ = nullptr;
    QButtonGroup* listBy_ = nullptr;
    QCheckBox* secondary_ = nullptr;
    QCheckBox* summary_ = nullptr;
    QGroupBox* include_ = nullptr;
    QCheckBox* confidential_ = nullptr;
    QCheckBox* dueNow_ = nullptr;
    QCheckBox* openOnly_ = nullptr;
    QCheckBox* toFile_ = nullptr;
    QCheckBox* toPdf_ = nullptr;
    QWidget* selectors_[3] = {};
    QLineEdit* entries_[3] = {};
    QGroupBox* start_ = nullptr;
    QGroupBox* end_ = nullptr;
    QLineEdit* startEntry_ = nullptr;
    QLineEdit* endEntry_ = nullptr;
};

bool SelectionDialog::build() {
    // When the presenter cannot open, no widget is built and runReportSelection shows nothing.
    if (!presenter_.open()) return false;
    const Translator& tr = session_.translator;
    shell::ui::nameWindow(*this, "reportSelection", kHelpKey, tr.translate(kTitle));
    shell::ReportOptions& o = presenter_.options();
    const std::function<void()> changed = [this] { refresh(); };
    auto* columns = new QHBoxLayout(this);

    auto* typeGroup = new QGroupBox(toQString(tr.translate(kTypeGroup)), this);
    auto* typeLayout = new QVBoxLayout(typeGroup);
    types_ = new QButtonGroup(this);
    for (int t = 0; t < kReportTypes; ++t) {
        auto* radio = new QRadioButton(toQString(tr.translate(kTypes[t][0])), typeGroup);
        radio->setToolTip(toQString(tr.translate(kTypes[t][1])));
        types_->addButton(radio, t);
        typeLayout->addWidget(radio);
    }
    // The first type is checked on the screen without a call to presenter_.choose.
    types_->button(0)->setChecked(true);
    // idClicked comes only from the user's clicks, not from setChecked, so every choice of type
    // reaches the presenter once.
    connect(types_, &QButtonGroup::idClicked, this, [this](int t) {
        presenter_.choose(static_cast<ReportType>(t));
        refresh();
    });
    secondary_ = optionBox(tr, kSecondary, o.Secondary, changed, this);
    typeLayout->addWidget(secondary_);
    columns->addWidget(typeGroup);

    auto* middle = new QVBoxLayout;
    auto* listGroup = new QGroupBox(toQString(tr.translate(kListByGroup)), this);
    auto* listLayout = new QVBoxLayout(listGroup);
    listBy_ = new QButtonGroup(this);
    for (int i = 0; i < 6; ++i) {
        auto* radio = new QRadioButton(toQString(tr.translate(kListBy[i])), listGroup);
        listBy_->addButton(radio, i + 1);
        listLayout->addWidget(radio);
    }
    connect(listBy_, &QButtonGroup::idClicked, this,
            [this](int id) { presenter_.options().ListBy = static_cast<Byte>(id); });
    middle->addWidget(listGroup);
    summary_ = optionBox(tr, kSummary, o.SummaryFormat, changed, this);
    middle->addWidget(summary_);
    include_ = new QGroupBox(toQString(tr.translate(kIncludeGroup)), this);
    auto* includeLayout = new QVBoxLayout(include_);
    Byte* commentOptions[3] = {&o.GenComms, &o.AssigneeComms, &o.ConfComms};
    for (int i = 0; i < 3; ++i) {
        auto* box = new QCheckBox(toQString(tr.translate(kComments[i])), include_);
        Byte& option = *commentOptions[i];
        // The comment boxes write their options but do not call refresh.
        connect(box, &QCheckBox::toggled, this, [&option](bool on) { option = on ? 1 : 0; });
        includeLayout->addWidget(box);
        if (i == 2) confidential_ = box;
    }
    // Whether confidential comments can be chosen is decided once, when the window is built, and
    // refresh does not change it.
    confidential_->setEnabled(presenter_.confidentialEnabled());
    middle->addWidget(include_);
    columns->addLayout(middle);

    auto* right = new QVBoxLayout;
    for (int i = 0; i < 3; ++i)
        right->addWidget(selectorRow(i, this));
    start_ = dateGroup(kStartDate, "startDate", o.StartDate, &SelectionPresenter::lookUpStart);
    // The date group holds a single line entry, the one dateEntry created, so findChild finds it.
    startEntry_ = start_->findChild<QLineEdit*>();
    right->addWidget(start_);
    end_ = dateGroup(kEndDate, "endDate", o.EndDate, &SelectionPresenter::lookUpEnd);
    endEntry_ = end_->findChild<QLineEdit*>();
    right->addWidget(end_);
    toFile_ = optionBox(tr, kToFile, o.PrintToFile, changed, this);
    toFile_->setObjectName(QStringLiteral("printToFile"));
    right->addWidget(toFile_);
    toPdf_ = new QCheckBox(toQString(tr.translate(kToPdf[0])), this);
    toPdf_->setObjectName(QStringLiteral("saveAsPdf"));
    toPdf_->setToolTip(toQString(tr.translate(kToPdf[1])));
    // Unchecking the other box fires its own toggled(false), which clears nothing more. Unchecking
    // Print to File also writes 0 to PrintToFile through optionBox and refreshes. Save as PDF is
    // bound to no option and is read only at Print.
    connect(toPdf_, &QCheckBox::toggled, this, [this](bool on) {
        if (on) toFile_->setChecked(false);
    });
    connect(toFile_, &QCheckBox::toggled, this, [this](bool on) {
        if (on) toPdf_->setChecked(false);
    });
    right->addWidget(toPdf_);
    // The preview box is not kept; refresh never changes it.
    right->addWidget(optionBox(tr, kPreview, o.Preview, changed, this));
    dueNow_ = optionBox(tr, kDueNow, o.IncludeDueNow, changed, this);
    right->addWidget(dueNow_);
    openOnly_ = optionBox(tr, kOpenOnly, o.OpenOnly, changed, this);
    right->addWidget(openOnly_);
    right->addStretch(1);
    auto* print = new QPushButton(toQString(tr.translate(kPrint)), this);
    print->setObjectName(QStringLiteral("print"));
    print->setDefault(true);
    connect(print, &QPushButton::clicked, this, [this] { this->print(); });
    auto* cancel = new QPushButton(toQString(tr.translate(kCancel)), this);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    right->addWidget(print);
    right->addWidget(cancel);
    right->addWidget(shell::ui::helpButton(tr.translate(kHelp), this));
    columns->addLayout(right);
    // The first refresh applies the type table to the first report type's widgets.
    refresh();
    return true;
}

void SelectionDialog::refresh() {
    const TypeLayout& l = presenter_.layout();
    const shell::ReportOptions& o = presenter_.options();
    for (int i = 0; i < 6; ++i)
        listBy_->button(i + 1)->setEnabled(l.listBy[i]);
    if (QAbstractButton* chosen = listBy_->button(o.ListBy)) chosen->setChecked(true);
    secondary_->setEnabled(l.secondary);
    summary_->setVisible(l.summary);
    include_->setVisible(presenter_.includeShown());
    dueNow_->setEnabled(l.dueNow);
    openOnly_->setEnabled(l.openOnly);
    // Only the selector row whose number equals the layout's selector is shown; a selector of 0
    // hides all three.
    for (int i = 0; i < 3; ++i)
        selectors_[i]->setVisible(static_cast<int>(l.selector) == i + 1);
    start_->setVisible(l.startDate);
    end_->setVisible(l.endDate);
}

QWidget* SelectionDialog::selectorRow(int which, QWidget* parent) {
    const Translator& tr = session_.translator;
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(toQString(tr.translate(kSelectors[which][0])), row);
    auto* entry = new QLineEdit(row);
    static const char* const kNames[3] = {"person", "group", "project"};
    entry->setObjectName(QString::fromLatin1(kNames[which]));
    entry->setMaxLength(kSelectorLengths[which]);
    entry->setToolTip(toQString(tr.translate(kSelectors[which][1])));
    label->setBuddy(entry);
    auto* button = new QPushButton(toQString(tr.translate(kLookUp)), row);
    button->setObjectName(QString::fromLatin1(kNames[which]) + QStringLiteral("LookUp"));
    button->setToolTip(toQString(tr.translate(kSelectors[which][2])));
    button->setAutoDefault(false);
    layout->addWidget(label);
    layout->addWidget(entry, 1);
    layout->addWidget(button);
    // Return on a blank entry does nothing; a typed name is looked up without forcing the choosing
    // window.
    connect(entry, &QLineEdit::returnPressed, this, [this, which, entry] {
        if (!entry->text().trimmed().isEmpty()) choose(which, entry->text(), false);
    });
    // "..." always asks for the choosing window, even with an empty entry.
    connect(button, &QPushButton::clicked, this,
            [this, which, entry] { choose(which, entry->text(), true); });
    selectors_[which] = row;
    entries_[which] = entry;
    return row;
}

bool SelectionDialog::choose(int which, const QString& typed, bool always) {
    const std::string text = toStdString(typed);
    const bool taken = which == 0   ? presenter_.choosePerson(text, always)
                       : which == 1 ? presenter_.chooseGroup(text, always)
                                    : presenter_.chooseProject(text, always);
    // The entry is rewritten with the presenter's accepted value whether or not the name was
    // taken, so a name that was not taken is replaced by the previous choice.
    entries_[which]->setText(chosen(which));
    return taken;
}

QString SelectionDialog::chosen(int which) const {
    return toQString(which == 0   ? presenter_.person()
                     : which == 1 ? presenter_.group()
                                  : presenter_.project());
}

QGroupBox* SelectionDialog::dateGroup(const char* title, const char* name, Long& option,
                                      bool (SelectionPresenter::*lookUp)()) {
    const Translator& tr = session_.translator;
    auto* group = new QGroupBox(toQString(tr.translate(title)), this);
    auto* layout = new QHBoxLayout(group);
    const shell::ui::DateEntry d = shell::ui::dateEntry({}, tr.translate(kCal), group);
    d.entry->setObjectName(QString::fromLatin1(name));
    d.entry->setText(shell::ui::longDateText(option));
    layout->addWidget(d.row);
    QLineEdit* entry = d.entry;
    // A text that is no date leaves the option unchanged and the text in place; a date is stored
    // and shown again in the long format.
    connect(entry, &QLineEdit::editingFinished, this, [this, entry, &option] {
        const std::optional<Long> day = shell::ui::readDate(*entry, session_);
        if (!day) return;
        option = *day;
        entry->setText(shell::ui::longDateText(option));
    });
    // The member function chosen at build time, lookUpStart or lookUpEnd, is called through the
    // pointer and sets the option itself; its result is ignored, and the entry always shows the
    // option afterwards.
    connect(d.calendar, &QPushButton::clicked, this, [this, entry, &option, lookUp] {
        (presenter_.*lookUp)();
        entry->setText(shell::ui::longDateText(option));
    });
    return group;
}

void SelectionDialog::print() {
    // A name typed but not yet accepted is looked up now; a date typed is taken as it is left.
    const int shown = static_cast<int>(presenter_.layout().selector) - 1;
    // A selector of 0 makes shown -1, so nothing is looked up. A name that differs from the
    // accepted one and is not taken keeps the window open.
    if (shown >= 0 && entries_[shown]->text() != chosen(shown) &&
        !choose(shown, entries_[shown]->text(), false))
        return;
    // When the presenter rejects the options, the window stays open for a correction.
    const std::optional<ReportKind> kind = presenter_.prepare();
    if (!kind) return;
    // A copy of the desk, so the caller's desk is never changed by the Save as PDF box.
    ReportDesk desk = desk_;
    desk.toPdf = toPdf_->isChecked();
    // How the report ended is not used: the selection window closes after any run, even a
    // cancelled one.
    runReportWindow(session_, *kind, this, desk);
    accept();
}

}  // namespace

void runReportSelection(shell::Session& session, shell::Windows& windows, QWidget* parent,
                        const ReportDesk& desk) {
    SelectionDialog dialog(session, windows, desk, parent);
    // The window runs modally only when build succeeded; the destructor then closes the
    // presenter's options either way.
    if (dialog.build()) dialog.exec();
}

}  // namespace tp::reports::ui
