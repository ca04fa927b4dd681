#pragma once
// TAboutBox: the About box. The program's name (a link to its page), its file
// version, a notice line, the maker's web site, a contact e-mail address and
// OK. It knows nothing of the main window: what it shows and how it opens a
// link come in a TAboutSetup.

#include "dialog_runner.h"

#include <QDialog>
#include <QRect>
#include <QString>

#include <functional>

class QFrame;
class QLabel;
class QPushButton;
class TLinkLabel;

struct TAboutSetup {
    // The executable whose file version the box shows.
    QString ExecutablePath;
    // The address the program's name links to; empty: the name is no link.
    QString ProductPage;
    // The maker's web site; empty: its line is left out.
    QString MakerSite;
    // The contact e-mail address, without "mailto:"; empty: its line is left out.
    QString ContactEmail;
    // Opens an address (web page, file: or mailto: URL) with the desktop's
    // handler; whether that works is not reported.
    std::function<void(const QString& Url)> OpenUrl;
    // The area the box is centred on.
    std::function<QRect()> DesktopArea;
};

// The real thing: this executable; the help page installed with the program
// (HelpFile, a local path) as the product page; the maker's site and contact
// address the build was configured with (NORVELLA_MAKER_URL,
// NORVELLA_CONTACT_EMAIL; empty unless a packager sets them); the desktop's
// handler; the primary screen's work area.
TAboutSetup DefaultAboutSetup(const QString& HelpFile);

class TAboutBox : public QDialog {
    Q_OBJECT

public:
    // Builds the box and runs FormCreate. Owner is the parent window.
    explicit TAboutBox(TAboutSetup Setup, QWidget* Owner = nullptr);

    // Fills in the version number: the executable's file version, "0.0.0.0"
    // when it has none.
    void FormCreate();
    // The version line becomes VersionAbout, a blank and the number that
    // FormCreate filled in.
    void PrefixVersion(const QString& VersionAbout);

    // The links.
    void RxLabel1Click();
    void Label1Click();
    void Label2Click();

    QFrame* Panel1 = nullptr;
    QLabel* ProgramIcon = nullptr;
    TLinkLabel* RxLabel1 = nullptr;
    QLabel* Version = nullptr;
    QLabel* Copyright = nullptr;
    TLinkLabel* Label1 = nullptr;
    QLabel* Label3 = nullptr;
    TLinkLabel* Label2 = nullptr;
    QPushButton* OKButton = nullptr;

private:
    void CreateControls();
    void CentreOn(const QRect& Area);

    TAboutSetup Setup;
};

// The About command's box: a new one each time, owned by Owner, its version
// line led by VersionAbout, shown through Run and freed when it closes,
// whatever the result. Returns the dialog's result.
int ShowAboutBox(QWidget* Owner, const QString& VersionAbout, const TAboutSetup& Setup,
                 const TDialogRunner& Run = ExecDialog);
