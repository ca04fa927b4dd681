/*
 * Turns the ini file into a TSettings and back, and keeps a saved window geometry reachable on the
 * screens present now. One table pairs each Boolean option with its section, key and member
 * pointer, so loading and storing walk the same twelve entries in the same order. Loading reads
 * the options before the geometry, because SavePosSize decides whether the geometry keys are read
 * at all, while storing writes the geometry every time. ReachableGeometry works on the loaded
 * geometry and the screens' work areas: it keeps the geometry, shrinks it, or moves it onto the
 * nearest area.
 */
#include "settings.h"

#include <QFile>

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {

const char* const MainSection = "Main";
const char* const WindowSection = "Window";

std::string LocalFileName(const QString& FileName)
{
    // QFile::encodeName gives the name in the file system's local encoding, which the ini class
    // takes as a std::string.
    return QFile::encodeName(FileName).toStdString();
}

// How far apart two ranges [A0, A1) and [B0, B1) lie; 0 when they overlap.
std::int64_t Gap(std::int64_t A0, std::int64_t A1, std::int64_t B0, std::int64_t B1)
{
    // Example: [0, 10) and [15, 20) give max(0, 5, -20) = 5; the overlapping [0, 10) and [5, 20)
    // give max(0, -5, -20) = 0.
    return std::max<std::int64_t>({0, B0 - A1, A0 - B1});
}

// Moves [Start, Start + Length) into [Low, Low + Room), Length <= Room.
int Within(int Start, int Length, int Low, int Room)
{
    // High is the last start that keeps the whole length inside; 64 bits keep Low + Room from
    // overflowing an int.
    const std::int64_t High = std::int64_t{Low} + Room - Length;
    // The max with Low pins a too-long range to Low. Example: Start 1900, Length 800, Low 0, Room
    // 1920 gives High 1120, so 1120.
    return static_cast<int>(std::clamp<std::int64_t>(Start, Low, std::max<std::int64_t>(Low, High)));
}

}   // namespace

// The order here is the order of the keys in the file; the member pointer lets one loop read or
// write each option.
const std::array<TSettingEntry, 12> SettingEntries = {{
    {MainSection, "MinimizeOnLoad", &TSettings::MinimizeOnLoad},
    {MainSection, "ShowOnEventIfMinimized", &TSettings::ShowOnEventIfMinimized},
    {MainSection, "CloseOnlyFromTaskBar", &TSettings::CloseOnlyFromTaskBar},
    {MainSection, "AskBeforeExitFromProgram", &TSettings::AskBeforeExitFromProgram},
    {MainSection, "SavePosSize", &TSettings::SavePosSize},
    {MainSection, "Autostart", &TSettings::Autostart},
    {MainSection, "Ascending", &TSettings::Ascending},
    {MainSection, "Descending", &TSettings::Descending},
    {MainSection, "None", &TSettings::None},
    {MainSection, "ShowAllEvents", &TSettings::ShowAllEvents},
    {MainSection, "AutoResize", &TSettings::AutoResize},
    {MainSection, "AutoHide", &TSettings::AutoHide},
}};

TSettings LoadSettings(const TIniFile& Ini, const TWindowGeometry& Current)
{
    TSettings Settings;
    for (const TSettingEntry& Entry : SettingEntries)
        Settings.*Entry.Member = Ini.ReadBool(Entry.Section, Entry.Key, false);
    // Starting from Current means that without SavePosSize the window keeps its own geometry, and
    // each key read later falls back to Current's value.
    Settings.Window = Current;
    if (Settings.SavePosSize) {
        Settings.Window.X = Ini.ReadInteger(WindowSection, "X", Current.X);
        Settings.Window.Y = Ini.ReadInteger(WindowSection, "Y", Current.Y);
        Settings.Window.Width = Ini.ReadInteger(WindowSection, "Width", Current.Width);
        Settings.Window.Height = Ini.ReadInteger(WindowSection, "Height", Current.Height);
    }
    return Settings;
}

TSettings LoadSettings(const QString& FileName, const TWindowGeometry& Current)
{
    return LoadSettings(TIniFile(LocalFileName(FileName)), Current);
}

void StoreSettings(TIniFile& Ini, const TSettings& Settings, const TWindowGeometry& Window)
{
    for (const TSettingEntry& Entry : SettingEntries)
        Ini.WriteBool(Entry.Section, Entry.Key, Settings.*Entry.Member);
    // The geometry is written even with SavePosSize off; LoadSettings then does not read it.
    Ini.WriteInteger(WindowSection, "X", Window.X);
    Ini.WriteInteger(WindowSection, "Y", Window.Y);
    Ini.WriteInteger(WindowSection, "Width", Window.Width);
    Ini.WriteInteger(WindowSection, "Height", Window.Height);
}

void WriteSettings(const QString& FileName, const TSettings& Settings, const TWindowGeometry& Window)
{
    TIniFile Ini(LocalFileName(FileName));
    StoreSettings(Ini, Settings, Window);
    // The file is written here, once, after every key has been put into Ini.
    Ini.UpdateFile();
}

TWindowGeometry ReachableGeometry(const TWindowGeometry& Saved, const std::vector<QRect>& WorkAreas)
{
    const std::int64_t Left = Saved.X, Top = Saved.Y;
    // A zero or negative size still gives a one-pixel rectangle to measure distance from; 64 bits
    // keep X + Width from overflowing.
    const std::int64_t Right = Left + std::max(Saved.Width, 1);
    const std::int64_t Bottom = Top + std::max(Saved.Height, 1);
    const QRect* Nearest = nullptr;
    double NearestDistance = std::numeric_limits<double>::infinity();
    // A null QRect united with another gives the other, so Desktop ends as the bounding box of
    // every area.
    QRect Desktop;   // all the work areas together
    for (const QRect& Area : WorkAreas)
        Desktop = Desktop.united(Area);
    for (const QRect& Area : WorkAreas) {
        if (Area.isEmpty())
            continue;
        const std::int64_t AreaRight = std::int64_t{Area.x()} + Area.width();
        const std::int64_t AreaBottom = std::int64_t{Area.y()} + Area.height();
        // Overlap test on half-open ranges; a saved size that is not positive never counts as
        // overlapping, so such a geometry goes onto the nearest area.
        if (Saved.Width > 0 && Saved.Height > 0 && Left < AreaRight && Area.x() < Right
            && Top < AreaBottom && Area.y() < Bottom) {
            // Shares a pixel with this work area: kept, only never larger
            // than all the screens together (a size typed into the file).
            TWindowGeometry Kept = Saved;
            Kept.Width = std::min(Saved.Width, Desktop.width());
            Kept.Height = std::min(Saved.Height, Desktop.height());
            return Kept;
        }
        const std::int64_t Dx = Gap(Left, Right, Area.x(), AreaRight);
        const std::int64_t Dy = Gap(Top, Bottom, Area.y(), AreaBottom);
        // Squared distance between the nearest edges, in double so the squares cannot overflow; on
        // a tie the earlier area stays, since only a smaller distance replaces it.
        const double Distance = static_cast<double>(Dx) * Dx + static_cast<double>(Dy) * Dy;
        if (Distance < NearestDistance) {
            NearestDistance = Distance;
            Nearest = &Area;
        }
    }
    // Reached only when WorkAreas is empty or every area in it is empty.
    if (!Nearest)
        return Saved;
    TWindowGeometry Placed = Saved;
    Placed.Width = std::min(Saved.Width, Nearest->width());
    Placed.Height = std::min(Saved.Height, Nearest->height());
    // The position is clamped with the size already cut. Example: X 3000 and width 800 against an
    // area at x 0, width 1920 gives width 800 and X 1120.
    Placed.X = Within(Saved.X, Placed.Width, Nearest->x(), Nearest->width());
    Placed.Y = Within(Saved.Y, Placed.Height, Nearest->y(), Nearest->height());
    return Placed;
}
