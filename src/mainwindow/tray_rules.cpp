#include "tray_rules.h"

TTrayDefault TrayDefaultAfter(TWindowPath Path, TTrayDefault Current)
{
    switch (Path) {
    case TWindowPath::MinimizeButton:
    case TWindowPath::TrayHide:
    case TWindowPath::EscKey:
    case TWindowPath::BlockedClose:
    case TWindowPath::MinimizeOnLoad:
        return TTrayDefault::Show1;
    case TWindowPath::TrayShow:
        return TTrayDefault::Hide1;
    case TWindowPath::AlertRestore:
        break;
    }
    return Current;
}

bool TTrayClickFilter::Report(TReport Kind, std::int64_t NowMs)
{
    switch (Kind) {
    case TReport::DoubleClick: {
        // Some hosts report the second click as a trigger and then the
        // double-click as well: the pair has already run the default item.
        const bool AlreadyRun = RanOnTriggers && NowMs - LastRunMs <= Interval;
        HostReportsDoubleClicks = true;
        TriggerPending = false;
        RanOnTriggers = false;
        return !AlreadyRun;
    }
    case TReport::Trigger:
        if (HostReportsDoubleClicks)
            return false;
        if (TriggerPending && NowMs - LastTriggerMs <= Interval) {
            TriggerPending = false;
            RanOnTriggers = true;
            LastRunMs = NowMs;
            return true;
        }
        TriggerPending = true;
        LastTriggerMs = NowMs;
        return false;
    case TReport::Other:
        break;
    }
    return false;
}
