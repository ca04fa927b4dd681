#include "About.h"

#include "LinkLabel.h"
#include "app_icon.h"
#include "file_version.h"

#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include <algorithm>

namespace {

constexpr int ClientWidth = 328;
constexpr int ClientHeight = 177;
// Inside Panel1 (313 wide): the right-hand column of the links starts at
// 128 and keeps the panel's 8-pixel margin on the right.
constexpr int PanelWidth = 313;
constexpr int PanelMargin = 8;
constexpr int LinkColumn = 128;
constexpr int LinkMaxWidth = PanelWidth - PanelMargin - LinkColumn;

QFont PixelFont(const QFont& Base, int Pixels, bool Bold = false)
{
    QFont Font = Base;
    Font.setPixelSize(Pixels);
    Font.setBold(Bold);
    return Font;
}

// Puts Text on Label, no wider than MaxWidth: a longer text is cut with an
// ellipsis and shown whole as the label's tooltip.
void FitText(QLabel* Label, const QString& Text, int MaxWidth)
{
    const QString Shown = QFontMetrics(Label->font()).elidedText(Text, Qt::ElideRight, MaxWidth);
    Label->setText(Shown);
    Label->setToolTip(Shown == Text ? QString() : Text);
    Label->resize(std::min(Label->sizeHint().width(), MaxWidth), Label->height());
}

// The look of the maker's and the e-mail links: blue and underlined.
void MakeLinkLook(QLabel* Label)
{
    QFont Font = Label->font();
    Font.setUnderline(true);
    Label->setFont(Font);
    QPalette Palette = Label->palette();
    Palette.setColor(QPalette::WindowText, QColor(0, 0, 255));
    Label->setPalette(Palette);
}

// The maker's or the e-mail link in the right-hand column: Address in the
// link's look, cut to fit; without an address the link is hidden and does
// nothing.
TLinkLabel* NewLink(QWidget* Parent, const QString& Name, const QRect& Bounds,
                    const QString& Address)
{
    const bool HasAddress = !Address.isEmpty();
    auto* Link = new TLinkLabel(Parent);
    Link->setObjectName(Name);
    Link->setGeometry(Bounds);
    MakeLinkLook(Link);
    Link->SetActive(HasAddress);
    FitText(Link, Address, LinkMaxWidth);
    Link->setVisible(HasAddress);
    return Link;
}

}   // namespace

TAboutBox::TAboutBox(TAboutSetup TheSetup, QWidget* Owner)
    : QDialog(Owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint),
      Setup(std::move(TheSetup))
{
    setWindowTitle(QStringLiteral("Quorvane : About"));
    setFont(PixelFont(font(), 11));
    setFixedSize(ClientWidth, ClientHeight);
    CreateControls();
    if (Setup.DesktopArea)
        CentreOn(Setup.DesktopArea());
    FormCreate();
}

void TAboutBox::CreateControls()
{
    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(8, 8, PanelWidth, 121);
    // A groove: a lowered outer and a raised inner bevel.
    Panel1->setFrameStyle(QFrame::Box | QFrame::Sunken);
    Panel1->setLineWidth(1);
    Panel1->setMidLineWidth(0);

    ProgramIcon = new QLabel(Panel1);
    ProgramIcon->setObjectName(QStringLiteral("ProgramIcon"));
    ProgramIcon->setGeometry(8, 8, 65, 57);
    ProgramIcon->setScaledContents(true);
    ProgramIcon->setPixmap(NorvellaIcon().pixmap(QSize(128, 128)));

    RxLabel1 = new TLinkLabel(Panel1);
    RxLabel1->setObjectName(QStringLiteral("RxLabel1"));
    RxLabel1->setFont(PixelFont(font(), 13, true));
    RxLabel1->setGeometry(80, 16, 223, 16);
    RxLabel1->setText(QStringLiteral("Quorvane Norvella"));
    RxLabel1->SetActive(!Setup.ProductPage.isEmpty());
    connect(RxLabel1, &TLinkLabel::Clicked, this, &TAboutBox::RxLabel1Click);

    Version = new QLabel(Panel1);
    Version->setObjectName(QStringLiteral("Version"));
    Version->setFont(PixelFont(font(), 13));
    Version->setGeometry(80, 40, 52, 16);

    const bool HasMaker = !Setup.MakerSite.isEmpty();
    const bool HasEmail = !Setup.ContactEmail.isEmpty();

    Copyright = new QLabel(Panel1);
    Copyright->setObjectName(QStringLiteral("Copyright"));
    Copyright->setGeometry(8, 80, 0, 13);
    // Without the maker's link beside it, the notice may use the whole row.
    FitText(Copyright, QStringLiteral("\u00a9 Norvella authors"),
            (HasMaker ? LinkColumn - 4 : PanelWidth - PanelMargin) - 8);

    Label1 = NewLink(Panel1, QStringLiteral("Label1"), QRect(LinkColumn, 80, 100, 13),
                     Setup.MakerSite);
    connect(Label1, &TLinkLabel::Clicked, this, &TAboutBox::Label1Click);

    Label3 = new QLabel(QStringLiteral("E-Mail:"), Panel1);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setGeometry(8, 96, 0, 13);
    Label3->resize(Label3->sizeHint().width(), 13);
    Label3->setVisible(HasEmail);

    Label2 = NewLink(Panel1, QStringLiteral("Label2"), QRect(LinkColumn, 96, 131, 13),
                     Setup.ContactEmail);
    connect(Label2, &TLinkLabel::Clicked, this, &TAboutBox::Label2Click);

    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setGeometry(119, 140, 75, 25);
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
    // OK has the focus when the box opens, so Enter closes it; Tab reaches
    // the links.
    OKButton->setFocus();
    setTabOrder(OKButton, RxLabel1);
    setTabOrder(RxLabel1, Label1);
    setTabOrder(Label1, Label2);
}

void TAboutBox::CentreOn(const QRect& Area)
{
    move(Area.x() + (Area.width() - width()) / 2, Area.y() + (Area.height() - height()) / 2);
}

void TAboutBox::FormCreate()
{
    int Major = 0, Minor = 0, Release = 0, Build = 0;
    GetFileVersion(Setup.ExecutablePath, Major, Minor, Release, Build);
    Version->setText(QStringLiteral("%1.%2.%3.%4").arg(Major).arg(Minor).arg(Release).arg(Build));
    Version->resize(Version->sizeHint().width(), Version->height());
}

void TAboutBox::PrefixVersion(const QString& VersionAbout)
{
    Version->setText(VersionAbout + QLatin1Char(' ') + Version->text());
    Version->resize(std::min(Version->sizeHint().width(), PanelWidth - PanelMargin - 80),
                    Version->height());
}

void TAboutBox::RxLabel1Click()
{
    if (Setup.ProductPage.isEmpty())
        return;
    if (Setup.OpenUrl)
        Setup.OpenUrl(Setup.ProductPage);
    // From now on the address shows as the name's tooltip.
    RxLabel1->setToolTip(Setup.ProductPage);
}

void TAboutBox::Label1Click()
{
    if (!Setup.MakerSite.isEmpty() && Setup.OpenUrl)
        Setup.OpenUrl(Setup.MakerSite);
}

void TAboutBox::Label2Click()
{
    if (!Setup.ContactEmail.isEmpty() && Setup.OpenUrl)
        Setup.OpenUrl(QStringLiteral("mailto:") + Setup.ContactEmail);
}

int ShowAboutBox(QWidget* Owner, const QString& VersionAbout, const TAboutSetup& Setup,
                 const TDialogRunner& Run)
{
    // A new box each time, freed on return whatever the result (unless its
    // owner went first and took it along).
    const QPointer<TAboutBox> AboutBox = new TAboutBox(Setup, Owner);
    AboutBox->PrefixVersion(VersionAbout);
    const int Result = Run(*AboutBox);
    delete AboutBox.data();
    return Result;
}
