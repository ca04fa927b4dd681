// The main menu's About command: a new box each time, owned by the window and
// freed whatever its result, its version line from the built program led by
// the language file's word, its product link the help page, and the real
// desktop's box showing this executable.
#include "main_form_fixture.h"

#include "About.h"
#include "LinkLabel.h"

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QUrl>

#include <gtest/gtest.h>

#include <vector>

namespace {

const QString Program = QStringLiteral(NORVELLA_EXECUTABLE);
const QString ProjectVersion = QStringLiteral(NORVELLA_PROJECT_VERSION);

// What the About command showed, one entry per box.
struct TShownBox {
    QPointer<TAboutBox> Box;
    QString Version;
    QWidget* Owner = nullptr;
    QPoint Place;
};

class AboutCommand : public MainFormTest {
protected:
    std::vector<TShownBox> Shown;

    // Plays the user in the About box: notes what it shows, then closes it
    // with Result.
    void AnswerAbout(int Result)
    {
        Desktop.DialogAnswer = [this, Result](QDialog& Dialog) {
            auto* Box = dynamic_cast<TAboutBox*>(&Dialog);
            EXPECT_NE(Box, nullptr) << "the About command runs an About box";
            if (Box)
                Shown.push_back({Box, Box->Version->text(), Box->parentWidget(), Box->pos()});
            return Result;
        };
    }
};

TEST_F(AboutCommand, ANewBoxEachTimeWithTheBuiltProgramsVersion)
{
    Desktop.Executable = Program;
    TMainForm& F = CreateAndShow();
    EXPECT_TRUE(F.About1->isEnabled());

    // OK, then the box closed some other way: each box is freed on return.
    for (const int Result : {int(QDialog::Accepted), int(QDialog::Rejected)}) {
        AnswerAbout(Result);
        F.DragBlocked = true;
        F.About1->trigger();
        ASSERT_FALSE(Shown.empty());
        EXPECT_TRUE(Shown.back().Box.isNull()) << "the box is freed when it closes";
        EXPECT_FALSE(F.DragBlocked);
    }
    ASSERT_EQ(Shown.size(), 2u);
    for (const TShownBox& Box : Shown) {
        EXPECT_EQ(Box.Version, QStringLiteral("Version ") + ProjectVersion)
            << "the second box shows the line once more, not twice the word";
        EXPECT_EQ(Box.Owner, Form.get());
        EXPECT_EQ(Box.Place, QPoint((1920 - 328) / 2, (1040 - 177) / 2)) << "centred on the desktop";
    }
    EXPECT_EQ(ProjectVersion, QStringLiteral("1.0.1.0"));
}

TEST_F(AboutCommand, TheVersionWordComesFromTheLanguageFile)
{
    Desktop.Executable = Program;
    const struct {
        const char* What;
        QByteArray File;
        QString Expected;
    } Cases[] = {
        {"no language file", QByteArray(), QStringLiteral("Version ")},
        {"a replaced word", "[About form]\nVersionAbout=Fassung\n", QStringLiteral("Fassung ")},
        {"an empty word: the line begins with a blank", "[About form]\nVersionAbout=\n",
         QStringLiteral(" ")},
    };
    for (const auto& C : Cases) {
        Form.reset();
        Shown.clear();
        QFile::remove(Desktop.File("language.lng"));
        if (!C.File.isNull()) {
            QFile File(Desktop.File("language.lng"));
            ASSERT_TRUE(File.open(QIODevice::WriteOnly));
            File.write(C.File);
        }
        TMainForm& F = CreateAndShow();
        AnswerAbout(QDialog::Accepted);
        F.About1->trigger();
        ASSERT_EQ(Shown.size(), 1u) << C.What;
        EXPECT_EQ(Shown[0].Version, C.Expected + ProjectVersion) << C.What;
    }
}

TEST_F(AboutCommand, TheProgramsNameOpensTheHelpPage)
{
    TMainForm& F = CreateAndShow();
    Desktop.DialogAnswer = [](QDialog& Dialog) {
        auto* Box = dynamic_cast<TAboutBox*>(&Dialog);
        if (Box)
            Box->RxLabel1Click();
        return int(QDialog::Accepted);
    };
    F.About1->trigger();
    EXPECT_EQ(Desktop.Opened, QStringList{QUrl::fromLocalFile(F.Env.Files.HelpFile).toString()});
}

TEST(DefaultEnvironment, TheAboutBoxShowsThisExecutableAndLinksTheHelpPage)
{
    TProgramFiles Files;
    Files.HelpFile = QStringLiteral("/usr/share/norvella/help.html");
    const TMainEnvironment Env = DefaultEnvironment(Files);
    EXPECT_EQ(Env.About.ExecutablePath, QCoreApplication::applicationFilePath());
    EXPECT_EQ(Env.About.ProductPage, QStringLiteral("file:///usr/share/norvella/help.html"));
    EXPECT_TRUE(Env.About.OpenUrl);
    EXPECT_TRUE(Env.About.DesktopArea);
}

}   // namespace
