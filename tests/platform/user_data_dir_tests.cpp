// The user's data directory follows XDG_DATA_HOME, and ~/.local/share where
// that is of no use.
#include "user_data_dir.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

// Sets an environment variable for the test's duration.
class TEnvironmentValue {
public:
    TEnvironmentValue(const char* Name, const char* Value)
        : Name(Name), Had(qEnvironmentVariableIsSet(Name)), Old(qgetenv(Name))
    {
        if (Value)
            qputenv(Name, Value);
        else
            qunsetenv(Name);
    }
    ~TEnvironmentValue()
    {
        if (Had)
            qputenv(Name, Old);
        else
            qunsetenv(Name);
    }
    TEnvironmentValue(const TEnvironmentValue&) = delete;
    TEnvironmentValue& operator=(const TEnvironmentValue&) = delete;

private:
    const char* Name;
    bool Had;
    QByteArray Old;
};

TEST(UserDataDirectory, FollowsXdgDataHomeWhenItIsAnAbsolutePath)
{
    const QString Home = QDir::homePath() + QStringLiteral("/.local/share/norvella/");
    struct TCase {
        const char* XdgDataHome;
        QString Expected;
    };
    const TCase Cases[] = {
        {"/srv/data", QStringLiteral("/srv/data/norvella/")},
        {"/srv/data/", QStringLiteral("/srv/data/norvella/")},
        {nullptr, Home},
        {"", Home},
        {"relative/data", Home},   // relative paths are to be ignored
    };
    for (const TCase& C : Cases) {
        const TEnvironmentValue Value("XDG_DATA_HOME", C.XdgDataHome);
        EXPECT_EQ(UserDataDirectory(), C.Expected) << (C.XdgDataHome ? C.XdgDataHome : "(unset)");
    }
}

}   // namespace
