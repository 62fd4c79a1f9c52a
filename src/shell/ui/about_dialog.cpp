// A fixed-size window laid out as one column: logo, name, edition, version, OK.
#include "shell/ui/about_dialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "shell/help.h"
#include "shell/ui/help_keys.h"
#include "shell/ui/icons.h"
#include "shell/ui/qt_text.h"

namespace tp::shell::ui {

// The strings passed to translate are the English texts. The product name and the version are put
// in as they stand, so every language shows them the same way.
AboutDialog::AboutDialog(const Translator& translator, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("AboutDialog"));
    setHelpKey(*this, kAboutHelpKey);
    setWindowTitle(toQString(translator.translate("About TASKPILOT")));
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(6);
    layout->setContentsMargins(28, 20, 28, 16);

    auto* logo = new QLabel(this);
    // The logo is drawn at 64 by 64 pixels. QIcon::pixmap may return a smaller image when the icon
    // has no size that large.
    logo->setPixmap(icon(IconId::Logo).pixmap(64, 64));
    logo->setAlignment(Qt::AlignCenter);
    layout->addWidget(logo);

    auto* name = new QLabel(QStringLiteral("TASKPILOT<sup>TM</sup>"), this);
    name->setObjectName(QStringLiteral("productName"));
    // Rich text lets <sup> raise TM as a superscript; as plain text the tags would show literally.
    name->setTextFormat(Qt::RichText);
    QFont big = name->font();
    // The name's font is scaled from the label's inherited font, for example 9 pt times 1.8 gives
    // 16.2 pt bold.
    big.setPointSizeF(big.pointSizeF() * 1.8);
    big.setBold(true);
    name->setFont(big);
    name->setAlignment(Qt::AlignCenter);
    layout->addWidget(name);

    auto* edition = new QLabel(toQString(translator.translate("Multi-User")), this);
    edition->setAlignment(Qt::AlignCenter);
    layout->addWidget(edition);

    auto* version = new QLabel(QString::fromLatin1(kProductVersion), this);
    version->setObjectName(QStringLiteral("version"));
    version->setAlignment(Qt::AlignCenter);
    layout->addWidget(version);
    layout->addSpacing(10);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok =
        buttons->addButton(toQString(translator.translate("OK")), QDialogButtonBox::AcceptRole);
    // As the default button, OK is pressed by Enter, and its AcceptRole connection then closes the
    // window through accept.
    ok->setDefault(true);
    buttons->setCenterButtons(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
    // The window takes its layout's size hint and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

}  // namespace tp::shell::ui
