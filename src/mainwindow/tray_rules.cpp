/*
 * Holds the rules for the tray menu's default item and the filter that turns tray reports into
 * actions, remembering between reports only when a StatusNotifier click last ran the default.
 */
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

TTrayAction TTrayClickFilter::Report(TTrayHost Host, TTrayReport Kind, std::int64_t NowMs)
{
    if (Host == TTrayHost::XEmbed) {
        // A pair left open is closed, so a later StatusNotifier click is not taken as a second
        // click.
        PairOpen = false;
        return Kind == TTrayReport::DoubleClick ? TTrayAction::RunDefault : TTrayAction::None;
    }
    switch (Kind) {
    case TTrayReport::Trigger:
    case TTrayReport::DoubleClick: {
        // A double-click is two clicks, or a click and the double-click
        // itself: the first ran the default item, the second belongs to it.
        const bool SecondOfPair = PairOpen && NowMs - RunMs >= 0 && NowMs - RunMs <= Interval;
        PairOpen = !SecondOfPair;
        if (SecondOfPair)
            return TTrayAction::None;
        RunMs = NowMs;
        return TTrayAction::RunDefault;
    }
    case TTrayReport::Context:
        return TTrayAction::OpenMenu;
    case TTrayReport::Other:
        break;
    }
    return TTrayAction::None;
}
