#pragma once
// The program's options and the window's position and size, kept in
// "to-do.ini": twelve Booleans in section "Main" and the geometry in section
// "Window". Read once while the main window is created, written whole once
// when it is destroyed.

#include "ini_file.h"

#include <QRect>
#include <QString>

#include <array>
#include <vector>

// The window's outer rectangle in screen coordinates.
struct TWindowGeometry {
    int X = 0;
    int Y = 0;
    int Width = 219;
    int Height = 379;
    bool operator==(const TWindowGeometry&) const = default;
};

// Named after their keys; all off by default.
struct TSettings {
    bool MinimizeOnLoad = false;
    bool ShowOnEventIfMinimized = false;
    bool CloseOnlyFromTaskBar = false;
    bool AskBeforeExitFromProgram = false;
    bool SavePosSize = false;
    bool Autostart = false;
    bool Ascending = false;
    bool Descending = false;
    bool None = false;
    bool ShowAllEvents = false;
    bool AutoResize = false;
    bool AutoHide = false;
    // The geometry to start with: the saved one with SavePosSize, else the
    // window's own.
    TWindowGeometry Window;
    bool operator==(const TSettings&) const = default;
};

struct TSettingEntry {
    const char* Section;
    const char* Key;
    bool TSettings::*Member;
};

// The twelve options in the order of the file.
extern const std::array<TSettingEntry, 12> SettingEntries;

// Reads the options (a missing file, key or number gives the default). The
// geometry is read only with SavePosSize, each value with Current's as its
// default; without it Window is Current.
TSettings LoadSettings(const TIniFile& Ini, const TWindowGeometry& Current);
TSettings LoadSettings(const QString& FileName, const TWindowGeometry& Current);

// Puts the twelve options in their order and then Window (X, Y, Width,
// Height) into Ini.
void StoreSettings(TIniFile& Ini, const TSettings& Settings, const TWindowGeometry& Window);

// The write at shutdown: the file is read again, so that whatever else it
// holds stays, and written whole and crash-safely with the options and the
// window's geometry at that moment. Throws EIniWriteError, whose text is
// "Unable to write to <full path>"; the old file then stays as it was.
void WriteSettings(const QString& FileName, const TSettings& Settings,
                   const TWindowGeometry& Window);

// A saved geometry lying entirely off every work area (a monitor since
// unplugged) is brought onto the nearest work area: no larger than it, and
// moved the least it takes to lie inside. A geometry that still shares a
// pixel with some work area is kept as saved, no larger than all the work
// areas together; any geometry is kept when there is no work area to go by.
TWindowGeometry ReachableGeometry(const TWindowGeometry& Saved, const std::vector<QRect>& WorkAreas);
