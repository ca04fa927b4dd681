// The About box: its design, the version line from the executable, the links
// through the injected opener, the lines a build without addresses leaves
// out, and the About command's new box each time.
#include "About.h"
#include "LinkLabel.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Both come from build-time macros, so the expected version lines follow the build rather than a
// fixed string.
const QString Program = QStringLiteral(NORVELLA_EXECUTABLE);
const QString ProjectVersion = QStringLiteral(NORVELLA_PROJECT_VERSION);

// Each test starts from a fully filled setup. Its opener only records addresses, and its desktop
// is a fixed 1280×1024 area, so centring is predictable.
class AboutBox : public ::testing::Test {
protected:
    AboutBox()
    {
        Setup.ExecutablePath = Program;
        Setup.ProductPage = QStringLiteral("file:///usr/share/norvella/help.html");
        Setup.MakerSite = QStringLiteral("https://maker.test/");
        Setup.ContactEmail = QStringLiteral("someone@maker.test");
        // Appends in call order, so a test can compare the whole sequence of opened addresses at
        // the end.
        Setup.OpenUrl = [this](const QString& Url) { Opened << Url; };
        Setup.DesktopArea = [] { return QRect(0, 0, 1280, 1024); };
    }
    // Each call builds a fresh box from Setup as it is at that moment, which lets the case loops
    // change Setup between boxes.
    std::unique_ptr<TAboutBox> Make() { return std::make_unique<TAboutBox>(Setup); }

    TAboutSetup Setup;
    QStringList Opened;
};

TEST_F(AboutBox, Design)
{
    const auto Box = Make();
    EXPECT_EQ(Box->windowTitle(), QStringLiteral("Quorvane : About"));
    EXPECT_EQ(Box->size(), QSize(328, 177));
    EXPECT_EQ(Box->minimumSize(), Box->maximumSize()) << "fixed size";
    // On the 1280×1024 area: x = (1280 − 328) / 2 = 476 and y = (1024 − 177) / 2 = 423.
    EXPECT_EQ(Box->pos(), QPoint((1280 - 328) / 2, (1024 - 177) / 2)) << "centred";

    // Control, place, and the size where the text does not decide it.
    const struct {
        QWidget* Control;
        QRect Expected;
        // False for labels whose width follows their text; for those only the position and height
        // are checked.
        bool SizeToo;
    } Places[] = {
        {Box->Panel1, {8, 8, 313, 121}, true},
        {Box->ProgramIcon, {8, 8, 65, 57}, true},
        {Box->RxLabel1, {80, 16, 223, 16}, true},
        {Box->Version, {80, 40, 0, 16}, false},
        {Box->Copyright, {8, 80, 0, 13}, false},
        {Box->Label1, {128, 80, 0, 13}, false},
        {Box->Label3, {8, 96, 0, 13}, false},
        {Box->Label2, {128, 96, 0, 13}, false},
        {Box->OKButton, {119, 140, 75, 25}, true},
    };
    for (const auto& P : Places) {
        const QString Name = P.Control->objectName();
        EXPECT_EQ(P.Control->pos(), P.Expected.topLeft()) << Name.toStdString();
        if (P.SizeToo)
            EXPECT_EQ(P.Control->size(), P.Expected.size()) << Name.toStdString();
        else
            EXPECT_EQ(P.Control->height(), P.Expected.height()) << Name.toStdString();
        // Everything stays inside the panel (or the box).
        EXPECT_TRUE(P.Control->parentWidget()->rect().contains(P.Control->geometry()))
            << Name.toStdString();
    }
    EXPECT_EQ(Box->RxLabel1->text(), QStringLiteral("Quorvane Norvella"));
    EXPECT_TRUE(Box->RxLabel1->font().bold());
    EXPECT_EQ(Box->RxLabel1->font().pixelSize(), 13);
    EXPECT_EQ(Box->Version->font().pixelSize(), 13);
    EXPECT_EQ(Box->Label3->font().pixelSize(), 11);
    EXPECT_EQ(Box->Label3->text(), QStringLiteral("E-Mail:"));
    EXPECT_EQ(Box->Label1->text(), Setup.MakerSite);
    EXPECT_EQ(Box->Label2->text(), Setup.ContactEmail);
    EXPECT_FALSE(Box->Copyright->text().isEmpty());
    // right() is the last column the notice covers, so the notice may end at most on the column
    // where Label1 starts.
    EXPECT_LE(Box->Copyright->geometry().right(), Box->Label1->x()) << "the notice clears the link";
    // A trailing U+2026 would mean the notice was elided to fit its width.
    EXPECT_FALSE(Box->Copyright->text().endsWith(QChar(0x2026))) << "the notice fits whole";
    EXPECT_TRUE(Box->Label1->font().underline());
    EXPECT_EQ(Box->Label1->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    EXPECT_EQ(Box->RxLabel1->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(Box->Label2->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_FALSE(Box->ProgramIcon->pixmap().isNull());
    EXPECT_TRUE(Box->OKButton->isDefault());
    EXPECT_EQ(Box->OKButton->text(), QStringLiteral("OK"));
}

TEST_F(AboutBox, VersionLine)
{
    struct Case {
        const char* What;
        QString Executable;
        QString VersionAbout;
        QString Expected;
    };
    // The word and the version are joined by one blank, so an empty word leaves a leading space. A
    // file without a version, or no file at all, falls back to 0.0.0.0.
    const Case Cases[] = {
        {"the program", Program, QStringLiteral("Version"), QStringLiteral("Version ") + ProjectVersion},
        {"an empty word starts with a blank", Program, QString(), QStringLiteral(" ") + ProjectVersion},
        {"a replaced word", Program, QStringLiteral("Versión"), QStringLiteral("Versión ") + ProjectVersion},
        {"an executable without a version", QCoreApplication::applicationFilePath(),
         QStringLiteral("Version"), QStringLiteral("Version 0.0.0.0")},
        {"no executable at all", QString(), QStringLiteral("Version"), QStringLiteral("Version 0.0.0.0")},
    };
    for (const Case& C : Cases) {
        // The executable is swapped per case, so the version read from the file and the word put
        // before it vary independently.
        Setup.ExecutablePath = C.Executable;
        const auto Box = Make();
        Box->PrefixVersion(C.VersionAbout);
        EXPECT_EQ(Box->Version->text(), C.Expected) << C.What;
        // The label is at least as wide as it asks to be, so the line is never clipped.
        EXPECT_GE(Box->Version->width(), Box->Version->sizeHint().width()) << C.What << ": not cut";
    }
    // Ties the expected version to one value, so a changed project version must also be confirmed
    // here.
    EXPECT_EQ(ProjectVersion, QStringLiteral("1.0.1.0"));
}

TEST_F(AboutBox, LinksOpenThroughTheOpener)
{
    const auto Box = Make();
    // The tooltip is only set on the first click, and from then on it shows the product page.
    EXPECT_TRUE(Box->RxLabel1->toolTip().isEmpty()) << "no tooltip before the first click";
    QTest::mouseClick(Box->RxLabel1, Qt::LeftButton);
    EXPECT_EQ(Box->RxLabel1->toolTip(), Setup.ProductPage) << "the address from then on";
    QTest::mouseClick(Box->Label1, Qt::LeftButton);
    QTest::mouseClick(Box->Label2, Qt::LeftButton);
    // Other buttons and a press that leaves the label open nothing.
    QTest::mouseClick(Box->Label1, Qt::RightButton);
    QTest::mousePress(Box->Label2, Qt::LeftButton);
    // (−5, −5) lies above and to the left of the label's origin, so the release falls outside it.
    QTest::mouseRelease(Box->Label2, Qt::LeftButton, {}, QPoint(-5, -5));
    // The addresses appear in click order; the e-mail label adds the mailto: scheme to the bare
    // address.
    EXPECT_EQ(Opened, (QStringList{Setup.ProductPage, Setup.MakerSite,
                                   QStringLiteral("mailto:someone@maker.test")}));
}

TEST_F(AboutBox, KeyboardReachesTheLinksAndEnterMeansOK)
{
    const auto Box = Make();
    Box->show();
    // The box must be the active window for focus and key presses to reach it.
    QApplication::setActiveWindow(Box.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(Box.get()));
    // The OK button has the focus first; Tab then moves to the name link and then to the maker
    // link.
    EXPECT_EQ(QApplication::focusWidget(), Box->OKButton);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), Box->RxLabel1);
    // Space on the name link and Return on the maker link each open their address without closing
    // the box.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), Box->Label1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(Opened, (QStringList{Setup.ProductPage, Setup.MakerSite}));
    EXPECT_TRUE(Box->isVisible());

    // Two more Tabs pass the e-mail link and wrap back to OK.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), Box->OKButton);
    // Return on the default OK button accepts the box and hides it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_FALSE(Box->isVisible());
    EXPECT_EQ(Box->result(), QDialog::Accepted);
}

TEST_F(AboutBox, UnsetAddressesLeaveTheirLinesOut)
{
    struct Case {
        const char* What;
        QString Maker, Email;
    };
    const Case Cases[] = {
        {"neither", {}, {}},
        {"no maker's site", {}, QStringLiteral("someone@maker.test")},
        {"no e-mail", QStringLiteral("https://maker.test/"), {}},
    };
    for (const Case& C : Cases) {
        Setup.MakerSite = C.Maker;
        Setup.ContactEmail = C.Email;
        const auto Box = Make();
        // The name, version and notice lines show whatever addresses are set.
        EXPECT_FALSE(Box->RxLabel1->isHidden()) << C.What;
        EXPECT_FALSE(Box->Version->isHidden()) << C.What;
        EXPECT_FALSE(Box->Copyright->isHidden()) << C.What;
        EXPECT_EQ(Box->Label1->isHidden(), C.Maker.isEmpty()) << C.What;
        EXPECT_EQ(Box->Label3->isHidden(), C.Email.isEmpty()) << C.What;
        EXPECT_EQ(Box->Label2->isHidden(), C.Email.isEmpty()) << C.What;
        // A hidden maker link also leaves the tab chain, so it cannot take focus.
        EXPECT_EQ(Box->Label1->focusPolicy() == Qt::NoFocus, C.Maker.isEmpty()) << C.What;
        // Calling the handlers directly shows that an empty address opens nothing. Across the
        // three cases, only the e-mail from the second case and the site from the third are
        // recorded, in that order.
        Box->Label1Click();
        Box->Label2Click();
    }
    EXPECT_EQ(Opened, (QStringList{QStringLiteral("mailto:someone@maker.test"),
                                   QStringLiteral("https://maker.test/")}));

    // Without a product page the name is no link.
    Setup.ProductPage.clear();
    const auto Box = Make();
    // With an empty product page the click adds nothing, so Opened keeps its two entries from the
    // loop.
    QTest::mouseClick(Box->RxLabel1, Qt::LeftButton);
    EXPECT_EQ(Opened.size(), 2);
    EXPECT_TRUE(Box->RxLabel1->toolTip().isEmpty());
    EXPECT_NE(Box->RxLabel1->cursor().shape(), Qt::PointingHandCursor);
}

TEST_F(AboutBox, LongAddressesStayInsideThePanel)
{
    // Both addresses are far wider than the room beside their captions.
    Setup.MakerSite = QStringLiteral("https://a-rather-long-host-name.example-maker.test/products/norvella/");
    Setup.ContactEmail = QStringLiteral("a.very.long.contact.address.for.norvella@example-maker.test");
    const auto Box = Make();
    for (TLinkLabel* Link : {Box->Label1, Box->Label2}) {
        // 313 is the panel's width, so each link ends at least 8 pixels short of the panel's right
        // edge.
        EXPECT_LE(Link->geometry().right(), 313 - 8) << Link->objectName().toStdString();
        // The shown text is elided with a trailing ellipsis, while the tooltip carries the full
        // address.
        EXPECT_TRUE(Link->text().endsWith(QChar(0x2026))) << Link->objectName().toStdString();
    }
    EXPECT_EQ(Box->Label1->toolTip(), Setup.MakerSite);
    EXPECT_EQ(Box->Label2->toolTip(), Setup.ContactEmail);
    // The link still leads to the whole address.
    Box->Label1Click();
    Box->Label2Click();
    EXPECT_EQ(Opened, (QStringList{Setup.MakerSite, QStringLiteral("mailto:") + Setup.ContactEmail}));
}

TEST_F(AboutBox, TheCommandMakesANewBoxEachTimeAndFreesIt)
{
    // The owner lives on the stack past both calls. ShowAboutBox must parent each box to it and
    // delete the box once the runner returns.
    QWidget Owner;
    std::vector<QPointer<QDialog>> Shown;
    QStringList Lines;
    // Stands in for the modal loop. It keeps each dialog in a QPointer, which turns null when the
    // dialog is deleted, and returns Rejected, as closing by the title bar would.
    const TDialogRunner Run = [&](QDialog& Dialog) {
        Shown.emplace_back(&Dialog);
        EXPECT_EQ(Dialog.parentWidget(), &Owner);
        // The cast holds because ShowAboutBox hands the runner the TAboutBox it made.
        Lines << static_cast<TAboutBox&>(Dialog).Version->text();
        // The user clicks a link, then closes the box with its close box.
        static_cast<TAboutBox&>(Dialog).RxLabel1Click();
        return int(QDialog::Rejected);
    };
    // ShowAboutBox passes the runner's result back unchanged.
    EXPECT_EQ(ShowAboutBox(&Owner, QStringLiteral("Version"), Setup, Run), QDialog::Rejected);
    EXPECT_EQ(ShowAboutBox(&Owner, QStringLiteral("Version"), Setup, Run), QDialog::Rejected);
    ASSERT_EQ(Shown.size(), 2u);
    // Both guarded pointers are null, so each box was deleted after its run rather than kept for
    // the next call.
    EXPECT_TRUE(Shown[0].isNull() && Shown[1].isNull()) << "freed when closed";
    // No box is left among the owner's children either.
    EXPECT_TRUE(Owner.findChildren<TAboutBox*>().isEmpty());
    const QString Line = QStringLiteral("Version ") + ProjectVersion;
    // Each new box reads the version again, so both lines are the same.
    EXPECT_EQ(Lines, (QStringList{Line, Line}));
}

TEST(DefaultAboutSetup, ProductPageIsTheInstalledHelpPage)
{
    const TAboutSetup Setup = DefaultAboutSetup(QStringLiteral("/usr/share/norvella/help.html"));
    // A local path becomes a file URL.
    EXPECT_EQ(Setup.ProductPage, QStringLiteral("file:///usr/share/norvella/help.html"));
    EXPECT_EQ(Setup.ExecutablePath, QCoreApplication::applicationFilePath());
    EXPECT_TRUE(Setup.OpenUrl);
    EXPECT_TRUE(Setup.DesktopArea);
    // A name with characters that mean something in a URL stays one file.
    EXPECT_EQ(QUrl(DefaultAboutSetup(QStringLiteral("/opt/a #1/help?.html")).ProductPage).toLocalFile(),
              QStringLiteral("/opt/a #1/help?.html"));
    // An empty help path gives an empty product page, which in turn makes the name no link.
    EXPECT_TRUE(DefaultAboutSetup(QString()).ProductPage.isEmpty());
}

}   // namespace
