/*
 * Builds the About dialog's picture, labels and OK button in code and lays them on a grid, with
 * the picture spanning the first four rows of the left column. The list of variants is filled in
 * setVisible each time the box opens, so it follows a language change made while the box was
 * hidden. The two link labels send their events to the dialog's own event filter. That filter
 * underlines a link while the mouse is over it and passes a click to the shell prompts to open.
 */
#include "app/ui/about_box.h"

#include "app/ui/captions.h"
#include "app/ui/jpeg_image.h"
#include "app/ui/shell_prompts.h"
#include "rules/variant_traits.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QStringList>

// The mail link is opened with a mailto: scheme put in front of this text; the web link is opened
// exactly as given.
const char* const AboutMailAddress = "quillan@vantor.example";
const char* const AboutWebAddress = "https://vantor.example/quillan";

TAboutBox::TAboutBox(IShellPrompts& prompts, QWidget* parent) : TModalDialog(parent), m_prompts(prompts) {
    setObjectName("AboutBox");
    setWindowTitle("About");
    ProgramIcon = new QLabel(this);
    ProgramIcon->setObjectName("ProgramIcon");
    ProgramIcon->setFixedSize(120, 120);
    ProgramIcon->setScaledContents(true); // stretched
    ProductName = new QLabel("Vantor Quillan", this);
    ProductName->setObjectName("ProductName");
    Version = new QLabel("Version 2.0", this);
    Version->setObjectName("Version");
    Copyright = new QLabel(this);
    Copyright->setObjectName("Copyright");
    Copyright->setWordWrap(true);
    Label1 = new QLabel(AboutMailAddress, this);
    Label1->setObjectName("Label1");
    Label2 = new QLabel(AboutWebAddress, this);
    Label2->setObjectName("Label2");
    // Each link gets the hand cursor and blue text. Its events go through eventFilter below, which
    // recognises it by pointer.
    for (QLabel* link : {Label1, Label2}) {
        link->setCursor(Qt::PointingHandCursor);
        link->setStyleSheet("color: blue");
        link->installEventFilter(this);
    }
    OKButton = new QPushButton("OK", this);
    OKButton->setObjectName("OKButton");
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, [this] { done(mrOk); });
    auto* g = new QGridLayout(this);
    g->addWidget(ProgramIcon, 0, 0, 4, 1);
    g->addWidget(ProductName, 0, 1);
    g->addWidget(Version, 1, 1);
    // The variants under the picture, across the box: their names are long in some languages.
    g->addWidget(Copyright, 4, 0, 1, 2);
    g->addWidget(Label1, 5, 0, 1, 2);
    g->addWidget(Label2, 6, 0, 1, 2);
    g->addWidget(OKButton, 7, 0, 1, 2, Qt::AlignHCenter);
}

bool TAboutBox::LoadPicture(const QString& jpegFile) {
    const QImage img = LoadJpegFile(jpegFile);
    if (img.isNull()) return false;
    ProgramIcon->setPixmap(QPixmap::fromImage(img));
    return true;
}

void TAboutBox::setVisible(bool visible) {
    // Only when the box goes from hidden to shown: calling setVisible(true) on a box already shown
    // neither rebuilds nor resizes it.
    if (visible && !isVisible()) {
        // The variants as the phrase table names them, in the language of the moment.
        QStringList variants;
        // Variants are numbered from 1 to VariantCount. Each adds its phrase in the current
        // language, so three variants give "A, B, C".
        for (int v = 1; v <= VariantCount; ++v)
            variants << PhraseString(VariantTraits(v).phrase);
        Copyright->setText(variants.join(", "));
        adjustSize(); // the box was sized for the text it had before
    }
    TModalDialog::setVisible(visible);
}

bool TAboutBox::eventFilter(QObject* watched, QEvent* event) {
    auto* link = qobject_cast<QLabel*>(watched);
    // Only the two link labels are handled here; every other object and event goes on to the base
    // filter.
    if (link && (link == Label1 || link == Label2)) {
        if (event->type() == QEvent::Enter || event->type() == QEvent::Leave) {
            QFont f = link->font();
            // Enter sets the underline and Leave clears it. The label's font is copied, changed
            // and set back.
            f.setUnderline(event->type() == QEvent::Enter);
            link->setFont(f);
        } else if (event->type() == QEvent::MouseButtonPress) {
            m_prompts.OpenUrl(link == Label1 ? QString("mailto:") + AboutMailAddress
                                             : QString(AboutWebAddress));
            // The press is consumed, so the label does not also handle it.
            return true;
        }
    }
    return TModalDialog::eventFilter(watched, event);
}
